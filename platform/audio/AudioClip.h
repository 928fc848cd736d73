#pragma once
// A sound held in memory: interleaved signed 16-bit samples. Shared (std::shared_ptr).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    AudioClip();
    AudioClip(std::string clipName, std::vector<std::int16_t> interleaved, int rate = kSampleRate,
              int channelCount = kChannels);

    std::string name;
    int sampleRate = kSampleRate;
    int channels = kChannels;

    const std::vector<std::int16_t>& samples() const { return samples_; }
    void SetSamples(std::vector<std::int16_t> interleaved);
    // Sample frames (one sample per channel each).
    std::size_t frames() const {
        return channels > 0 ? samples_.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds.
    float length() const;
    // Unique for the process, so a device can keep its own copy keyed by it.
    std::uint64_t id() const { return id_; }

private:
    std::vector<std::int16_t> samples_;
    std::uint64_t id_;
};

}  // namespace eng
