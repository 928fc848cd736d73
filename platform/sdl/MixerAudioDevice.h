#pragma once
// Sound through SDL2_mixer. Clips are handed to the mixer as they are (Mix_QuickLoad_RAW),
// converted once when the device's format differs; group gains scale channel volumes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioDevice.h"

struct Mix_Chunk;

namespace eng::sdl {

class MixerAudioDevice : public IAudioDevice {
public:
    // Opens the sound card (48000 Hz, 16-bit, stereo, 1024-frame buffer); when that fails,
    // SDL's dummy driver. Null (with the reason) when neither opens.
    static std::shared_ptr<MixerAudioDevice> Open(std::string* error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                 const std::string& group) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGroupGain(const std::string& group, float linear) override;
    float GroupGain(const std::string& group) const override;
    void Update(float realDeltaSeconds) override;

    const std::string& driver() const { return driver_; }
    // The gain a voice is mixed at (its volume times its group's), 0 when it is not playing.
    float VoiceGain(VoiceId voice) const;
    int channelCount() const { return static_cast<int>(channels_.size()); }

private:
    MixerAudioDevice() = default;
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // keeps the samples the chunk points at alive
        std::vector<std::uint8_t> converted;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        VoiceId id = 0;
        std::string group;
        float volume = 1.0f;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int ChannelOf(VoiceId id) const;
    void ApplyVolume(int channel);

    std::unordered_map<std::uint64_t, Chunk> chunks_;
    std::vector<Channel> channels_;
    std::unordered_map<std::string, float> gains_;
    // Far from the ids a silent device hands out before this one is installed, so a voice
    // started there can never stop or query one of ours.
    static constexpr VoiceId kFirstId = 1u << 24;
    VoiceId nextId_ = kFirstId;
    int frequency_ = 48000, channelsOut_ = 2;
    std::uint16_t format_ = 0;
    std::string driver_;
    bool audioStarted_ = false;
};

}  // namespace eng::sdl
