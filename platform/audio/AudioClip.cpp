/*
 * Holds samples that are either given up front or rendered on first request. The frame count is
 * set without rendering, so length() stays cheap, while the mutex guards the renderer and the
 * samples it produces.
 */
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

// samples_ is declared before frames_, so it is already filled when the frames are counted;
// reordering the fields would break this. 960 samples on 2 channels make 480 frames.
AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> interleaved, int rate,
                     int channelCount)
    : name(std::move(clipName)),
      sampleRate(rate),
      channels(channelCount),
      samples_(std::move(interleaved)),
      frames_(channelCount > 0 ? samples_.size() / static_cast<std::size_t>(channelCount) : 0),
      id_(NextClipId()) {}

AudioClip::AudioClip(std::string clipName, std::size_t frameCount, Renderer render, int rate,
                     int channelCount)
    : name(std::move(clipName)),
      sampleRate(rate),
      channels(channelCount),
      render_(std::move(render)),
      frames_(frameCount),
      id_(NextClipId()) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    std::lock_guard<std::mutex> lock(renderMutex_);
    if (render_) {
        // Runs under the lock, so concurrent callers wait for a single rendering, and a renderer
        // must not ask this clip for its samples. frames_ keeps the count given at construction.
        samples_ = render_();
        render_ = nullptr;
    }
    return samples_;
}

bool AudioClip::rendered() const {
    std::lock_guard<std::mutex> lock(renderMutex_);
    return !render_;
}

void AudioClip::SetSamples(std::vector<std::int16_t> interleaved) {
    std::lock_guard<std::mutex> lock(renderMutex_);
    render_ = nullptr;
    samples_ = std::move(interleaved);
    frames_ = channels > 0 ? samples_.size() / static_cast<std::size_t>(channels) : 0;
}

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frames()) / static_cast<double>(sampleRate));
}

}  // namespace eng
