#include "platform/web/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>

#include "platform/Log.h"

namespace eng::web {

std::shared_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "No sound: the browser has no audio output";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "No sound: the browser's audio could not start";
        return nullptr;
    }
    std::shared_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
    d->device_ = device;
    d->context_ = context;
    return d;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    StopAll();
    for (Voice& v : voices_)
        alDeleteSources(1, &v.source);
    for (auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlAudioDevice::Unlock() {
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state !== "running") c.audioCtx.resume();
        }
    });
    // clang-format on
}

unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second;
    const auto& s = clip->samples();
    if (s.empty() || (clip->channels != 1 && clip->channels != 2)) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("Sound " + clip->name + " cannot be loaded");
        return 0;
    }
    buffers_.emplace(clip->id(), buffer);
    return buffer;
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId id) const {
    return const_cast<OpenAlAudioDevice*>(this)->Find(id);
}

void OpenAlAudioDevice::Apply(const Voice& v) {
    alSourcef(v.source, AL_GAIN, std::clamp(v.volume * GroupGain(v.group), 0.0f, 1.0f));
}

VoiceId OpenAlAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                                const std::string& group) {
    if (!clip) return 0;
    const unsigned buffer = BufferFor(clip);
    if (buffer == 0) return 0;
    Update(0.0f);
    Voice* free = nullptr;
    for (Voice& v : voices_)
        if (v.id == 0) {
            free = &v;
            break;
        }
    if (!free) {
        if (voices_.size() >= kMaxVoices) return 0;
        Voice v;
        alGenSources(1, &v.source);
        voices_.push_back(v);
        free = &voices_.back();
    }
    Voice& v = *free;
    v.id = nextId_++;
    if (nextId_ == 0) nextId_ = kFirstId;
    v.group = group;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Apply(v);
    alSourcePlay(v.source);
    return v.id;
}

void OpenAlAudioDevice::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        alSourceStop(v->source);
        v->id = 0;
    }
}

void OpenAlAudioDevice::StopAll() {
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        v.id = 0;
    }
}

bool OpenAlAudioDevice::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return false;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        Apply(*v);
    }
}

void OpenAlAudioDevice::SetGroupGain(const std::string& group, float linear) {
    gains_[group] = std::max(0.0f, linear);
    for (const Voice& v : voices_)
        if (v.id && v.group == group) Apply(v);
}

float OpenAlAudioDevice::GroupGain(const std::string& group) const {
    auto it = gains_.find(group);
    return it == gains_.end() ? 1.0f : it->second;
}

void OpenAlAudioDevice::Update(float) {
    // Finished voices give their id up, so a later voice on the source is not taken for it.
    for (Voice& v : voices_) {
        if (!v.id) continue;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED || state == AL_INITIAL) v.id = 0;
    }
}

}  // namespace eng::web
