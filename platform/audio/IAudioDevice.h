#pragma once
// Where sounds are played. The windowed front plays through the sound card; the headless one
// (and any machine without sound) uses NullAudioDevice.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace eng {

using VoiceId = std::uint32_t;  // 0 = no voice

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts a clip at a linear volume in a mixer group ("Music", "SFX"); 0 when it cannot.
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                         const std::string& group) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Linear gain applied to every voice of a group (1 = as recorded, 0 = silent).
    virtual void SetGroupGain(const std::string& group, float linear) = 0;
    virtual float GroupGain(const std::string& group) const = 0;
    // Once a frame with the real time that passed.
    virtual void Update(float realDeltaSeconds) = 0;
    // False for a device that only keeps time: what a clip sounds like does not matter to it,
    // so long recordings (the music) need not be made for it.
    virtual bool audible() const { return true; }
};

}  // namespace eng
