/*
 * Plays clips through SDL_mixer, one mixer channel per voice. Open starts the audio output and
 * records its real format; Play then fetches a chunk in that format from ChunkFor, starts it on a
 * free channel and registers the voice through Assign. Chunks are cached by clip id until the
 * destructor, because channels read their sample memory while they play.
 */
#include "platform/sdl/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

namespace eng::sdl {

namespace {
bool OpenMixer(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        // Undoes the successful init, so that a second attempt starts the subsystem afresh and can
        // pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* error) {
    std::string why;
    bool ok = OpenMixer(why);
    if (!ok) {
        // No sound card: the dummy driver still plays (silently) and keeps time.
        Log::Warning("No sound device (" + why + "), using the dummy driver");
        // Must come before the second OpenMixer, since SDL reads the hint when audio starts.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = OpenMixer(why);
    }
    if (!ok) {
        if (error) *error = "Could not open sound: " + why;
        return nullptr;
    }
    std::shared_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    d->audioStarted_ = true;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than requested, and ChunkFor converts to these.
    Mix_QuerySpec(&freq, &format, &channels);
    d->frequency_ = freq;
    d->format_ = format;
    d->channelsOut_ = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    d->driver_ = driver ? driver : "";
    d->SetChannelCount(static_cast<std::size_t>(Mix_AllocateChannels(32)));
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (!audioStarted_) return;
    // Playback stops first, as channels still read the chunks freed below.
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached chunk or builds one. A failure gives null and is not cached, so the next Play
// of the clip tries again.
Mix_Chunk* MixerAudioDevice::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip->id());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk c;
    // Holding the clip keeps its samples alive, which the chunk may point into directly.
    c.clip = clip;
    const auto& s = clip->samples();
    const bool same =
        clip->sampleRate == frequency_ && clip->channels == channelsOut_ && format_ == AUDIO_S16SYS;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (same) {
        // SDL_mixer only reads the samples.
        data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(s.data()));
        bytes = static_cast<Uint32>(s.size() * sizeof(std::int16_t));
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(std::max(1, clip->channels)),
                              std::max(1, clip->sampleRate), format_,
                              static_cast<Uint8>(channelsOut_), frequency_) < 0) {
            Log::Warning("Sound " + clip->name + " cannot be converted: " + SDL_GetError());
            return nullptr;
        }
        std::size_t in = s.size() * sizeof(std::int16_t);
        // SDL converts in place, so the buffer needs room for the largest intermediate size. One
        // second of 24000 Hz mono is 48000 bytes and becomes 192000 as 48000 Hz stereo, both
        // 16-bit.
        c.converted.resize(in * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c.converted.data(), s.data(), in);
        cvt.buf = c.converted.data();
        cvt.len = static_cast<int>(in);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound " + clip->name + " cannot be converted: " + SDL_GetError());
            return nullptr;
        }
        c.converted.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        data = c.converted.data();
        bytes = static_cast<Uint32>(c.converted.size());
    }
    if (bytes == 0) return nullptr;
    // The chunk borrows the memory without copying it; Mix_FreeChunk leaves the samples alone.
    c.chunk = Mix_QuickLoad_RAW(data, bytes);
    if (!c.chunk) {
        Log::Warning("Sound " + clip->name + " cannot be loaded: " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip->id(), std::move(c));
    return chunk;
}

// Returns 0 when nothing could be started.
VoiceId MixerAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                               const std::string& group) {
    if (!clip || clip->samples().empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Doubling from 32 goes through 64 and 128 to 256, where growth stops and a further sound is
    // dropped.
    if (ch < 0 && channelCount() < 256) {
        // Every channel busy: make room for more voices.
        SetChannelCount(static_cast<std::size_t>(Mix_AllocateChannels(channelCount() * 2)));
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0 || ch >= channelCount()) return 0;
    return Assign(ch, volume, group);
}

void MixerAudioDevice::HaltChannel(int ch) {
    Mix_HaltChannel(ch);
}

bool MixerAudioDevice::ChannelPlaying(int ch) const {
    return Mix_Playing(ch) != 0;
}

void MixerAudioDevice::SetChannelGain(int ch, float gain) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, gain 0.3 gives 38.9, cut to
    // 38.
    Mix_Volume(ch, static_cast<int>(gain * MIX_MAX_VOLUME + 0.5f));
}

float MixerAudioDevice::VoiceGain(VoiceId id) const {
    int ch = ChannelOf(id);
    if (ch < 0 || !Mix_Playing(ch)) return 0.0f;
    // Volume -1 queries without changing anything, so the result is the rounded step: 38 / 128 is
    // about 0.297.
    return static_cast<float>(Mix_Volume(ch, -1)) / static_cast<float>(MIX_MAX_VOLUME);
}

}  // namespace eng::sdl
