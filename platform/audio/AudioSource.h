#pragma once
// A sound emitter on an object. It plays through the engine's IAudioDevice service; without
// one it stays silent and never counts as playing. Switching the object off stops the sound.
// Sounds are not placed in space: the position only matters to game code.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioDevice.h"

namespace eng {

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // linear, 0..1
    bool loop = false;
    std::string group = "SFX";  // mixer group: "SFX" or "Music"
    bool playOnAwake = false;   // plays whenever the object is switched on

    // Starts the clip from the beginning (stopping what it was playing).
    void Play();
    // Plays another clip once at a volume, in place of what it was playing (the source's clip
    // is left as it is).
    void PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCloned() override;

private:
    IAudioDevice* Device() const;
    VoiceId voice_ = 0;
    float sentVolume_ = -1.0f;
};

}  // namespace eng
