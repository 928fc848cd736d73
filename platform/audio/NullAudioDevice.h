#pragma once
// Plays nothing, but keeps time: a voice counts as playing for its clip's length of real time
// as advanced by Update (looping voices until stopped), so emitters that wait for the end of
// their sound behave as with a sound card.
#include <map>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace eng {

class NullAudioDevice : public IAudioDevice {
public:
    NullAudioDevice();

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                 const std::string& group) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGroupGain(const std::string& group, float linear) override;
    float GroupGain(const std::string& group) const override;
    void Update(float realDeltaSeconds) override;
    bool audible() const override { return false; }

    int activeVoices() const { return static_cast<int>(voices_.size()); }
    // Volume of a voice (0 when it is not playing), for tests.
    float VoiceVolume(VoiceId voice) const;
    // Seconds a voice has left (0 when over; looping voices report their clip length).
    float VoiceRemaining(VoiceId voice) const;

private:
    struct Voice {
        VoiceId id;
        float remaining;
        float length;
        float volume;
        bool loop;
    };
    const Voice* Find(VoiceId id) const;
    std::vector<Voice> voices_;
    std::map<std::string, float, std::less<>> groupGains_;
    VoiceId nextId_ = 1;
};

}  // namespace eng
