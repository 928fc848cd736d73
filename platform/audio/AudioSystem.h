#pragma once
// Mixer, sound bank and device together, installed as engine services by the fronts:
//   AudioSystem::Install(engine, device)   (a NullAudioDevice when device is null)
// puts the AudioSystem, the IAudioDevice, the AudioMixer and the SoundBank in the engine's
// services, and from then on, once a frame (the engine's render hook), hands the mixer's group
// gains to the device when they changed and advances the device by the frame's real time.
// The bank synthesises the game's sounds on first use (SoundSynth).
#include <memory>
#include <string>

#include "platform/Event.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/audio/SoundBank.h"

namespace eng {

class Engine;

class AudioSystem {
public:
    explicit AudioSystem(std::shared_ptr<IAudioDevice> device = nullptr,
                         std::shared_ptr<SoundBank> bank = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Install(Engine& engine, std::shared_ptr<IAudioDevice> device = nullptr);

    AudioMixer& mixer() { return *mixer_; }
    SoundBank& bank() { return *bank_; }
    IAudioDevice& device() { return *device_; }
    const std::shared_ptr<IAudioDevice>& devicePtr() const { return device_; }

    // Plays a named sound once; variant < 0 picks one of its recordings with eng::Random.
    // 0 for a name without recordings.
    VoiceId PlaySound(const std::string& name, float volume = 1.0f, int variant = -1,
                      const std::string& group = "SFX");
    // Loops a named sound in the "Music" group.
    VoiceId PlayMusic(const std::string& name = "Music", float volume = 1.0f);

    // Group gains to the device (when the mixer changed), then device time.
    void Update(float realDeltaSeconds);

private:
    void PushGains();
    std::shared_ptr<AudioMixer> mixer_;
    std::shared_ptr<SoundBank> bank_;
    std::shared_ptr<IAudioDevice> device_;
    std::uint64_t pushedVersion_ = 0;
    Connection hook_;
};

}  // namespace eng
