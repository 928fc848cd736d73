#pragma once
// Sound through SDL2_mixer. Clips are handed to the mixer as they are (Mix_QuickLoad_RAW),
// converted once when the device's format differs; group gains scale channel volumes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/ChannelAudioDevice.h"

struct Mix_Chunk;

namespace eng::sdl {

class MixerAudioDevice : public ChannelAudioDevice {
public:
    // Opens the sound card (48000 Hz, 16-bit, stereo, 1024-frame buffer); when that fails,
    // SDL's dummy driver. Null (with the reason) when neither opens.
    static std::shared_ptr<MixerAudioDevice> Open(std::string* error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                 const std::string& group) override;

    const std::string& driver() const { return driver_; }
    // The gain a voice is mixed at (its volume times its group's), 0 when it is not playing.
    float VoiceGain(VoiceId voice) const;

private:
    MixerAudioDevice() = default;
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // keeps the samples the chunk points at alive
        std::vector<std::uint8_t> converted;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    void HaltChannel(int channel) override;
    bool ChannelPlaying(int channel) const override;
    void SetChannelGain(int channel, float gain) override;

    std::unordered_map<std::uint64_t, Chunk> chunks_;
    int frequency_ = 48000, channelsOut_ = 2;
    std::uint16_t format_ = 0;
    std::string driver_;
    bool audioStarted_ = false;
};

}  // namespace eng::sdl
