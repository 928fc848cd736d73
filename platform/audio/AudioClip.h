#pragma once
// A sound held in memory: interleaved signed 16-bit samples. Shared (std::shared_ptr).
// A clip may be made before its samples: its length is known, and the samples are rendered
// the first time anything asks for them (a synthesised sound on a silent device never is).
#include <cstdint>
#include <functional>
#include <mutex>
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
    using Renderer = std::function<std::vector<std::int16_t>()>;
    AudioClip(std::string clipName, std::size_t frameCount, Renderer render, int rate = kSampleRate,
              int channelCount = kChannels);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int sampleRate = kSampleRate;
    int channels = kChannels;

    // Renders them first if they are still to be made (safe from any thread).
    const std::vector<std::int16_t>& samples() const;
    void SetSamples(std::vector<std::int16_t> interleaved);
    bool rendered() const;
    // Sample frames (one sample per channel each).
    std::size_t frames() const { return frames_; }
    // Seconds.
    float length() const;
    // Unique for the process, so a device can keep its own copy keyed by it.
    std::uint64_t id() const { return id_; }

private:
    mutable std::mutex renderMutex_;
    mutable Renderer render_;
    mutable std::vector<std::int16_t> samples_;
    std::size_t frames_ = 0;
    std::uint64_t id_;
};

}  // namespace eng
