#pragma once
// Sounds made in code from recipes (no sound files): enveloped tones and filtered noise laid
// on a track, an optional echo, scaled to a peak. The recipes are data handed over at start;
// the synthesiser knows no sound by name. Deterministic: the same recipe always gives the same
// samples. Made clips are kept for the whole process, so several engines share them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace eng {

// Amplitude shape over a note: smooth attack, exponential decay, and a short fade that brings
// it to exactly zero at its end (no clicks).
struct SoundEnvelope {
    float attack = 0.005f;
    float decay = 0.2f;     // time constant in seconds; <= 0 holds the level
    float release = 0.01f;  // fade at the end
    float swell = 0.0f;     // > 0: a sin^swell hump over the whole note instead
    bool operator==(const SoundEnvelope&) const = default;
};

// One voice on the track: a tone (partials of f0 gliding to f1) or noise through a low-pass
// whose cut-off glides from f0 to f1.
struct SoundLayer {
    enum class Kind { Tone, Noise };
    Kind kind = Kind::Tone;
    float start = 0.0f;
    float dur = 0.3f;
    float f0 = 440.0f;
    float f1 = 440.0f;  // exponential glide from f0 to f1
    float amp = 0.5f;
    float pan = 0.0f;  // -1 left .. 1 right
    SoundEnvelope env;
    std::vector<float> harmonics{1.0f};  // tone: amplitude of partial k+1
    float inharmonic = 0.0f;             // tone: stretches the partials (bell-like when > 0)
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float detune = 0.0f;        // tone: the right channel runs this fraction higher
    std::uint32_t seed = 0;     // noise
    bool operator==(const SoundLayer&) const = default;
};

// A cross-channel echo over the whole track (around the loop for a looping one).
struct SoundEcho {
    float delay = 0.0f;  // seconds; 0: no echo
    float cross = 0.5f;  // the other channel's share in the echo
    float feedback = 0.35f;
    float mix = 0.35f;  // the echo's share in the result
    int passes = 2;     // passes over the track that settle the feedback
    bool operator==(const SoundEcho&) const = default;
};

// One recording: layers on a track of `length` seconds, scaled to `peak`. A looping track
// wraps what runs past its end to its start, so its end flows into its beginning.
struct SoundTake {
    float length = 0.0f;
    bool loop = false;
    float peak = 0.0f;
    std::vector<SoundLayer> layers;
    SoundEcho echo;
    bool operator==(const SoundTake&) const = default;
};

// A named sound's variants.
using SoundRecipe = std::vector<SoundTake>;
using SoundRecipes = std::map<std::string, SoundRecipe, std::less<>>;

class SoundSynth {
public:
    // A struck, bell-like note.
    static SoundLayer Bell(float start, float freq, float amp, float decay, float pan = 0.0f);
    // The recording of one take.
    static std::shared_ptr<AudioClip> Render(const std::string& name, const SoundTake& take);

    // The recipes Make draws on; replaces the ones before.
    static void SetRecipes(SoundRecipes recipes);
    // Every name the recipes define.
    static std::vector<std::string> Names();
    // All variants of a sound (empty for a name without a recipe).
    static SoundBank::ClipList Make(const std::string& name);
    // A bank provider that makes sounds on first use.
    static SoundBank::Provider Provider();
    // Puts every sound into the bank now.
    static void AddAll(SoundBank& bank);
};

}  // namespace eng
