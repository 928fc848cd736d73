#pragma once
// Sound in the page through emscripten's OpenAL (the browser's Web Audio underneath). A page
// may not sound before the player's first touch, click or key: the front resumes the audio
// then (Unlock).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/ChannelAudioDevice.h"

namespace eng::web {

class OpenAlAudioDevice : public ChannelAudioDevice {
public:
    // Null (with the reason) when the browser has no audio.
    static std::shared_ptr<OpenAlAudioDevice> Open(std::string* error);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                 const std::string& group) override;

    // A looped sound that would first have to be made, asked for before the page may sound:
    // made and started once the first frame is drawn, one a frame (the music takes a third
    // of a second to make; the first frame does not wait for it).
    void Update(float realDeltaSeconds) override;

    // Resumes the page's audio; call from within a touch, click or key handler.
    static void Unlock();
    // The page has drawn its first frame: sounds waiting to be made may be made now.
    static void FirstFrameDrawn();

private:
    OpenAlAudioDevice() = default;
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void HaltChannel(int channel) override;
    bool ChannelPlaying(int channel) const override;
    void SetChannelGain(int channel, float gain) override;

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<std::uint64_t, unsigned> buffers_;
    std::vector<unsigned> sources_;                    // one a channel
    std::vector<std::shared_ptr<AudioClip>> pending_;  // a channel's sound still to be made
    static constexpr std::size_t kMaxVoices = 32;
};

}  // namespace eng::web
