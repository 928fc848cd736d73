#pragma once
// Sound in the page through emscripten's OpenAL (the browser's Web Audio underneath). A page
// may not sound before the player's first touch, click or key: the front resumes the audio
// then (Unlock).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace eng::web {

class OpenAlAudioDevice : public IAudioDevice {
public:
    // Null (with the reason) when the browser has no audio.
    static std::shared_ptr<OpenAlAudioDevice> Open(std::string* error);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                 const std::string& group) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGroupGain(const std::string& group, float linear) override;
    float GroupGain(const std::string& group) const override;
    void Update(float realDeltaSeconds) override;

    // Resumes the page's audio; call from within a touch, click or key handler.
    static void Unlock();

private:
    OpenAlAudioDevice() = default;
    struct Voice {
        unsigned source = 0;
        VoiceId id = 0;
        std::string group;
        float volume = 1.0f;
    };
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Apply(const Voice& v);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<std::uint64_t, unsigned> buffers_;
    std::vector<Voice> voices_;
    std::unordered_map<std::string, float> gains_;
    static constexpr VoiceId kFirstId = 1u << 24;  // apart from a silent device's ids
    static constexpr std::size_t kMaxVoices = 32;
    VoiceId nextId_ = kFirstId;
};

}  // namespace eng::web
