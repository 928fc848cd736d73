#pragma once
// What the devices on a real sound output share: a set of output channels (mixer channels,
// OpenAL sources), each carrying one voice with its group and volume, the group gains, and the
// voice ids. A device starts a clip on a channel and stops, queries and sets the gain of one;
// the rest is here.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace eng {

class ChannelAudioDevice : public IAudioDevice {
public:
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGroupGain(const std::string& group, float linear) override;
    float GroupGain(const std::string& group) const override;
    // Channels that finished give their voice id up, so a later voice on the channel is not
    // taken for the old one.
    void Update(float realDeltaSeconds) override;
    int channelCount() const { return static_cast<int>(channels_.size()); }

protected:
    // A new voice on `channel` (just started by the device): its id, with its gain applied.
    VoiceId Assign(int channel, float volume, const std::string& group);
    // The channel playing `voice`, -1 for none.
    int ChannelOf(VoiceId voice) const;
    // The first channel without a voice, -1 for none.
    int FreeChannel() const;
    void SetChannelCount(std::size_t n) { channels_.resize(n); }

    virtual void HaltChannel(int channel) = 0;
    virtual bool ChannelPlaying(int channel) const = 0;
    // `gain` is the voice's volume times its group's, within 0..1.
    virtual void SetChannelGain(int channel, float gain) = 0;

private:
    struct Channel {
        VoiceId id = 0;
        std::string group;
        float volume = 1.0f;
    };
    void ApplyGain(int channel);

    std::vector<Channel> channels_;
    std::unordered_map<std::string, float> gains_;
    // Far from the ids a silent device hands out before this one is installed, so a voice
    // started there can never stop or query one of ours.
    static constexpr VoiceId kFirstId = 1u << 24;
    VoiceId nextId_ = kFirstId;
};

}  // namespace eng
