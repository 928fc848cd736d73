#pragma once
// Named volumes in decibels and the groups they drive. "MusicVolume" drives the group "Music"
// and "SFXVolume" the group "SFX"; more can be exposed. -80 dB is silence; 0 dB plays a group
// as recorded; gain = 10^(dB / 20).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    AudioMixer();

    // False (with a log line) for a name that is not exposed or a value that is not a number;
    // values are held to [-80, 20].
    bool SetFloat(const std::string& name, float db);
    // False, and `db` untouched, for a name that is not exposed.
    bool GetFloat(const std::string& name, float& db) const;
    // Makes a new named volume (keeps the value of one that exists).
    void ExposeParameter(const std::string& name, float db = 0.0f);
    // The group is driven by that volume from now on.
    void MapGroup(const std::string& group, const std::string& parameter);

    // Linear gain of a group (1 for a group that no volume drives).
    float GroupGain(std::string_view group) const;
    const std::map<std::string, std::string, std::less<>>& groups() const { return groups_; }
    // Grows on every change, so the device is told only when something changed.
    std::uint64_t version() const { return version_; }

    static float DbToLinear(float db);
    // -80 for a gain of zero or less.
    static float LinearToDb(float linear);

private:
    std::map<std::string, float, std::less<>> params_;
    std::map<std::string, std::string, std::less<>> groups_;
    std::uint64_t version_ = 1;
};

}  // namespace eng
