/*
 * Keeps named decibel volumes and the groups that follow them. GroupGain goes from group to
 * parameter to linear gain, and changes raise a version that AudioSystem compares before pushing
 * gains to the device. Stored values stay finite and within the limits.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace eng {

AudioMixer::AudioMixer() {
    ExposeParameter("MusicVolume");
    ExposeParameter("SFXVolume");
    MapGroup("Music", "MusicVolume");
    MapGroup("SFX", "SFXVolume");
}

bool AudioMixer::SetFloat(const std::string& name, float db) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        Log::Warning("Audio mixer has no volume named " + name);
        return false;
    }
    // Clamping would let a NaN through, so it is refused first; infinities are refused too.
    if (!std::isfinite(db)) {
        Log::Warning("Audio mixer: volume " + name + " is not a number, kept as it was");
        return false;
    }
    it->second = std::clamp(db, kSilentDb, kMaxDb);
    ++version_;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& db) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    db = it->second;
    return true;
}

void AudioMixer::ExposeParameter(const std::string& name, float db) {
    if (params_.count(name)) return;
    params_[name] = std::isfinite(db) ? std::clamp(db, kSilentDb, kMaxDb) : 0.0f;
    ++version_;
}

void AudioMixer::MapGroup(const std::string& group, const std::string& parameter) {
    groups_[group] = parameter;
    // An existing volume keeps its value, so remapping a group does not reset it.
    ExposeParameter(parameter);
    ++version_;
}

float AudioMixer::GroupGain(std::string_view group) const {
    auto g = groups_.find(group);
    if (g == groups_.end()) return 1.0f;
    auto p = params_.find(g->second);
    return p == params_.end() ? 1.0f : DbToLinear(p->second);
}

float AudioMixer::DbToLinear(float db) {
    // The negated test also turns NaN into silence. -80 gives exactly 0 instead of 0.0001, and -20
    // gives 0.1.
    if (!(db > kSilentDb)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    if (!(linear > 0.0f)) return kSilentDb;
    return std::max(kSilentDb, 20.0f * std::log10(linear));
}

}  // namespace eng
