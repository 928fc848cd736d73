/*
 * Simulates playback by counting down the seconds each voice has left. Play adds a voice with its
 * clip's length, and Update subtracts the frame time, rewinds loops and erases what has ended, so
 * being in the list is what counts as playing. Volumes and group gains are only stored for reading
 * back and do not affect timing.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace eng {

NullAudioDevice::NullAudioDevice() {
    // Avoids early reallocations; it is not a limit on voices.
    voices_.reserve(64);
}

VoiceId NullAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                              const std::string&) {
    if (!clip) return 0;
    float length = clip->length();
    // An empty clip is over before it starts.
    if (!(length > 0.0f)) return 0;
    VoiceId id = nextId_++;
    // 0 means no voice, so the counter skips it when it wraps around.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back({id, length, length, std::max(0.0f, volume), loop});
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

void NullAudioDevice::StopAll() {
    voices_.clear();
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId id) const {
    if (id == 0) return nullptr;
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = std::max(0.0f, volume);
}

float NullAudioDevice::VoiceVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

float NullAudioDevice::VoiceRemaining(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->remaining : 0.0f;
}

void NullAudioDevice::SetGroupGain(const std::string& group, float linear) {
    groupGains_[group] = std::isfinite(linear) ? std::clamp(linear, 0.0f, 10.0f) : 1.0f;
}

float NullAudioDevice::GroupGain(const std::string& group) const {
    auto it = groupGains_.find(group);
    return it == groupGains_.end() ? 1.0f : it->second;
}

void NullAudioDevice::Update(float dt) {
    // Written as a negation so that NaN is turned away too; it would otherwise spoil every
    // remaining time.
    if (!(dt > 0.0f)) return;
    for (Voice& v : voices_) {
        v.remaining -= dt;
        // Carries the overshoot into the next pass, even across several loops: a 2 s loop with 0.5
        // s left and a 5 s step reaches -4.5, and 1.5 s remain. The result is above zero, so the
        // erase below spares looping voices.
        if (v.loop && v.remaining <= 0.0f)
            v.remaining = v.length - std::fmod(-v.remaining, v.length);
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.remaining <= 0.0f; }),
                  voices_.end());
}

}  // namespace eng
