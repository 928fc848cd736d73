/*
 * Plays clips through OpenAL, with one source per channel and one buffer per clip id. A play
 * request finds or uploads the clip's buffer, takes a free channel or adds one, and starts its
 * source. A looped clip asked for too early is parked on its channel instead, and the frame update
 * uploads and starts it later. Sources and parked clips share the channel number as index, so both
 * lists must grow together.
 */
#include "platform/web/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include "platform/Log.h"

namespace eng::web {

std::shared_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "No sound: the browser has no audio output";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A failure here undoes what was opened, context before device; the object is built only once
    // both exist.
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
    // Called here, while virtual calls still reach this class's channel overrides; in the base
    // destructor they no longer would.
    StopAll();
    // Sources go before buffers, as OpenAL refuses to delete a buffer still attached to a source.
    // Both need the context current, so it is released afterwards.
    for (unsigned& source : sources_)
        alDeleteSources(1, &source);
    for (auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

namespace {
// Shared by the whole page rather than held per device; once set, neither flag goes back to false.
bool gUnlocked = false;
bool gDrawn = false;
}  // namespace

void OpenAlAudioDevice::FirstFrameDrawn() {
    gDrawn = true;
}

void OpenAlAudioDevice::Unlock() {
    gUnlocked = true;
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

// Returns 0 when the clip is empty, is neither mono nor stereo, or fails to upload. Failures are
// not stored, so the next request tries again. The size is in bytes: 2000 samples of 16 bits give
// 4000.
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

VoiceId OpenAlAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                                const std::string& group) {
    if (!clip) return 0;
    // Before the first touch nothing sounds: a sound that would first have to be made waits
    // (looped) or is let go (a short one, stale by the time anything could be heard).
    const bool later = !gUnlocked && !clip->rendered() && buffers_.count(clip->id()) == 0;
    if (later && !loop) return 0;
    const unsigned buffer = later ? 0 : BufferFor(clip);
    if (!later && buffer == 0) return 0;
    // Names the base's version with no time passing, so parked clips are not made here.
    ChannelAudioDevice::Update(0.0f);
    int ch = FreeChannel();
    if (ch < 0) {
        // With 32 sources and none free, the sound is dropped and the caller gets 0.
        if (sources_.size() >= kMaxVoices) return 0;
        ALuint source = 0;
        alGenSources(1, &source);
        sources_.push_back(source);
        pending_.resize(sources_.size());
        SetChannelCount(sources_.size());
        ch = static_cast<int>(sources_.size()) - 1;
    }
    const ALuint source = sources_[static_cast<std::size_t>(ch)];
    pending_[static_cast<std::size_t>(ch)] = later ? clip : nullptr;
    // The voice gets its id now although its source has not been started.
    if (later) return Assign(ch, volume, group);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    const VoiceId id = Assign(ch, volume, group);
    alSourcePlay(source);
    return id;
}

void OpenAlAudioDevice::Update(float realDeltaSeconds) {
    // Needs a drawn frame and time passing.
    if (gDrawn && realDeltaSeconds > 0.0f)
        for (std::size_t ch = 0; ch < pending_.size(); ++ch) {
            if (!pending_[ch]) continue;
            const std::shared_ptr<AudioClip> clip = std::move(pending_[ch]);
            // The slot is emptied before the upload, so a clip that fails is not retried every
            // frame.
            pending_[ch].reset();
            if (const unsigned buffer = BufferFor(clip)) {
                alSourcei(sources_[ch], AL_BUFFER, static_cast<ALint>(buffer));
                // Only looped clips are ever parked, so looping needs no stored flag.
                alSourcei(sources_[ch], AL_LOOPING, AL_TRUE);
                alSourcePlay(sources_[ch]);
            }
            // One clip per call, made or failed: with channels 0 and 3 waiting, 0 is handled now
            // and 3 on the next call.
            break;
        }
    ChannelAudioDevice::Update(realDeltaSeconds);
}

void OpenAlAudioDevice::HaltChannel(int ch) {
    // Without this, a voice stopped while parked would still start later.
    pending_[static_cast<std::size_t>(ch)].reset();
    alSourceStop(sources_[static_cast<std::size_t>(ch)]);
}

bool OpenAlAudioDevice::ChannelPlaying(int ch) const {
    // A parked clip counts as playing, or its voice would look finished before it began.
    if (pending_[static_cast<std::size_t>(ch)]) return true;
    ALint state = 0;
    alGetSourcei(sources_[static_cast<std::size_t>(ch)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::SetChannelGain(int ch, float gain) {
    // Gain belongs to the source, so a level set while a clip is parked still holds when it
    // starts.
    alSourcef(sources_[static_cast<std::size_t>(ch)], AL_GAIN, gain);
}

}  // namespace eng::web
