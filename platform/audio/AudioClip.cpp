#include "platform/audio/AudioClip.h"

#include <atomic>

namespace eng {

namespace {
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

AudioClip::AudioClip() : id_(NextClipId()) {}

AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> interleaved, int rate,
                     int channelCount)
    : name(std::move(clipName)),
      sampleRate(rate),
      channels(channelCount),
      samples_(std::move(interleaved)),
      id_(NextClipId()) {}

void AudioClip::SetSamples(std::vector<std::int16_t> interleaved) {
    samples_ = std::move(interleaved);
}

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frames()) / static_cast<double>(sampleRate));
}

}  // namespace eng
