#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/Log.h"

namespace eng {

namespace {

constexpr float kPiF = 3.14159265358979f;
constexpr int kRate = AudioClip::kSampleRate;

// Sine through a table indexed by a 32-bit phase (one turn = 2^32): the music alone needs
// tens of millions of samples, and this stays quick even in unoptimised builds.
struct SineTable {
    static constexpr int kBits = 14;
    static constexpr int kSize = 1 << kBits;
    float v[kSize];
    SineTable() {
        for (int i = 0; i < kSize; ++i)
            v[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
    }
    float operator()(std::uint32_t phase) const { return v[phase >> (32 - kBits)]; }
    // phase in turns
    float operator()(double turns) const {
        double f = turns - std::floor(turns);
        return (*this)(static_cast<std::uint32_t>(f * 4294967296.0));
    }
};
const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Deterministic noise.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Stereo float buffer. With `circular`, writes past the end wrap to the start, which makes a
// loop whose end flows into its beginning.
struct Track {
    std::vector<float> l, r;
    bool circular = false;
    explicit Track(float seconds, bool loopTrack = false)
        : l(static_cast<std::size_t>(seconds * kRate), 0.0f),
          r(l.size(), 0.0f),
          circular(loopTrack) {}
    std::size_t frames() const { return l.size(); }
    void Add(std::int64_t i, float a, float b) {
        auto n = static_cast<std::int64_t>(l.size());
        if (circular) {
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        l[static_cast<std::size_t>(i)] += a;
        r[static_cast<std::size_t>(i)] += b;
    }
};

// Amplitude shape over a note: smooth attack, exponential decay, and a short fade that brings
// it to exactly zero at its end (no clicks).
struct Env {
    float attack = 0.005f;
    float decay = 0.2f;     // time constant in seconds; <= 0 holds the level
    float release = 0.01f;  // fade at the end
    float swell = 0.0f;     // > 0: a sin^swell hump over the whole note instead
    float operator()(float t, float dur) const {
        if (t < 0.0f || t >= dur) return 0.0f;
        if (swell > 0.0f) return std::pow(std::sin(kPiF * t / dur), swell);
        float a = attack > 0.0f && t < attack ? 0.5f - 0.5f * std::cos(kPiF * t / attack) : 1.0f;
        float d = decay > 0.0f ? std::exp(-std::max(0.0f, t - attack) / decay) : 1.0f;
        float rel = release > 0.0f && dur - t < release ? (dur - t) / release : 1.0f;
        return a * d * rel;
    }
};

struct Tone {
    float start = 0.0f;
    float dur = 0.3f;
    float f0 = 440.0f;
    float f1 = 440.0f;  // exponential glide from f0 to f1
    float amp = 0.5f;
    float pan = 0.0f;  // -1 left .. 1 right
    Env env;
    std::vector<float> harmonics{1.0f};  // amplitude of partial k+1
    float inharmonic = 0.0f;             // stretches the partials (bell-like when > 0)
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float detune = 0.0f;        // right channel runs this fraction higher
};

void AddTone(Track& tr, const Tone& t) {
    const SineTable& sine = Sine();
    auto n = static_cast<std::int64_t>(t.dur * kRate);
    if (n <= 0) return;
    auto s0 = static_cast<std::int64_t>(std::lround(t.start * kRate));
    float gl = t.amp * std::sqrt(0.5f * (1.0f - t.pan)),
          gr = t.amp * std::sqrt(0.5f * (1.0f + t.pan));
    // Running products instead of pow / exp per sample: the music is long.
    const double glide = std::pow(static_cast<double>(t.f1) / t.f0, 1.0 / static_cast<double>(n));
    const double decayStep = t.env.decay > 0.0f ? std::exp(-1.0 / (t.env.decay * kRate)) : 1.0;
    constexpr std::size_t kMaxPartials = 8;
    const std::size_t partials = std::min(t.harmonics.size(), kMaxPartials);
    double fadeStep[kMaxPartials], fade[kMaxPartials], mult[kMaxPartials];
    std::uint32_t phaseL[kMaxPartials] = {}, phaseR[kMaxPartials] = {};
    for (std::size_t k = 0; k < partials; ++k) {
        mult[k] = static_cast<double>(k + 1) * (1.0 + t.inharmonic * static_cast<double>(k * k));
        // Upper partials of struck things die away faster.
        fadeStep[k] = t.inharmonic > 0.0f ? std::exp(-6.0 * static_cast<double>(k) / kRate) : 1.0;
        fade[k] = t.harmonics[k];
    }
    constexpr double kTurn = 4294967296.0 / kRate;  // phase step per Hz
    const auto attackEnd = static_cast<std::int64_t>(t.env.attack * kRate);
    const std::uint32_t vibratoStep = static_cast<std::uint32_t>(t.vibratoRate * kTurn);
    std::uint32_t vibratoPhase = 0;
    double f = t.f0, decay = 1.0;
    for (std::int64_t i = 0; i < n; ++i) {
        float time = static_cast<float>(i) / kRate;
        float e;
        if (t.env.swell > 0.0f) {
            e = t.env(time, t.dur);
        } else {
            e = i < attackEnd ? 0.5f - 0.5f * std::cos(kPiF * time / t.env.attack) : 1.0f;
            if (i >= attackEnd) decay *= decayStep;
            e *= static_cast<float>(decay);
            float left = t.dur - time;
            if (t.env.release > 0.0f && left < t.env.release) e *= left / t.env.release;
        }
        double fi = f;
        if (t.vibratoDepth > 0.0f) {
            fi *= 1.0 + t.vibratoDepth * sine(vibratoPhase);
            vibratoPhase += vibratoStep;
        }
        f *= glide;
        float a = 0.0f, b = 0.0f;
        for (std::size_t k = 0; k < partials; ++k) {
            double fk = fi * mult[k];
            float h = static_cast<float>(fade[k]);
            fade[k] *= fadeStep[k];
            if (fk > 16000.0) continue;
            phaseL[k] += static_cast<std::uint32_t>(fk * kTurn);
            phaseR[k] += static_cast<std::uint32_t>(fk * (1.0 + t.detune) * kTurn);
            a += h * sine(phaseL[k]);
            b += h * sine(phaseR[k]);
        }
        tr.Add(s0 + i, a * e * gl, b * e * gr);
    }
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 Hz.
void AddNoise(Track& tr, float start, float dur, float amp, float c0, float c1, Env env,
              std::uint32_t seed, float pan = 0.0f) {
    Noise noise(seed);
    auto n = static_cast<std::int64_t>(dur * kRate);
    auto s0 = static_cast<std::int64_t>(std::lround(start * kRate));
    float gl = amp * std::sqrt(0.5f * (1.0f - pan)), gr = amp * std::sqrt(0.5f * (1.0f + pan));
    float y1 = 0.0f, y2 = 0.0f;
    for (std::int64_t i = 0; i < n; ++i) {
        float time = static_cast<float>(i) / kRate;
        float cut = c0 * std::pow(c1 / c0, time / dur);
        float k = 1.0f - std::exp(-2.0f * kPiF * cut / kRate);
        // Two poles: softer than raw noise.
        y1 += k * (noise.Next() - y1);
        y2 += k * (y1 - y2);
        float e = env(time, dur);
        tr.Add(s0 + i, y2 * e * gl, y2 * e * gr);
    }
}

// A struck, bell-like note.
Tone Bell(float start, float freq, float amp, float decay, float pan = 0.0f) {
    Tone t;
    t.start = start;
    t.dur = std::min(3.0f, decay * 4.5f + 0.02f);
    t.f0 = t.f1 = freq;
    t.amp = amp;
    t.pan = pan;
    t.env.attack = 0.002f;
    t.env.decay = decay;
    t.env.release = 0.02f;
    t.harmonics = {1.0f, 0.35f, 0.12f};
    t.inharmonic = 0.02f;
    return t;
}

// Scales to the given peak and turns into 16-bit samples. The peak stays well below full
// scale, so nothing clips.
std::shared_ptr<AudioClip> Finish(const std::string& name, Track& tr, float peak) {
    float top = 0.0f;
    for (std::size_t i = 0; i < tr.frames(); ++i)
        top = std::max({top, std::fabs(tr.l[i]), std::fabs(tr.r[i])});
    float gain = top > 0.0f ? peak / top : 0.0f;
    std::vector<std::int16_t> out(tr.frames() * 2);
    for (std::size_t i = 0; i < tr.frames(); ++i) {
        auto conv = [gain](float v) {
            float s = std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f;
            return static_cast<std::int16_t>(std::lround(s));
        };
        out[2 * i] = conv(tr.l[i]);
        out[2 * i + 1] = conv(tr.r[i]);
    }
    return std::make_shared<AudioClip>(name, std::move(out));
}

// --- the effects ----------------------------------------------------------------------------
std::shared_ptr<AudioClip> Click() {
    Track tr(0.06f);
    Tone t;
    t.dur = 0.05f;
    t.f0 = 1900.0f;
    t.f1 = 1300.0f;
    t.amp = 0.6f;
    t.env = {0.001f, 0.012f, 0.01f, 0.0f};
    t.harmonics = {1.0f, 0.15f};
    AddTone(tr, t);
    Tone body = t;
    body.f0 = 620.0f;
    body.f1 = 480.0f;
    body.amp = 0.3f;
    body.env.decay = 0.01f;
    AddTone(tr, body);
    return Finish("Click", tr, 0.35f);
}

std::shared_ptr<AudioClip> Coin(int variant) {
    // Two quick chime notes a fifth apart; each variant a step higher.
    const float pairs[3][2] = {{1046.5f, 1568.0f}, {1174.7f, 1760.0f}, {1318.5f, 1975.5f}};
    Track tr(0.7f);
    AddTone(tr, Bell(0.0f, pairs[variant][0], 0.55f, 0.09f, -0.15f));
    AddTone(tr, Bell(0.055f, pairs[variant][1], 0.5f, 0.12f, 0.15f));
    // A short glint on top.
    Tone glint = Bell(0.055f, pairs[variant][1] * 2.76f, 0.08f, 0.03f);
    AddTone(tr, glint);
    return Finish("ResourceGenerated", tr, 0.42f);
}

std::shared_ptr<AudioClip> PlanetPickup() {
    Track tr(0.25f);
    Tone t;
    t.dur = 0.22f;
    t.f0 = 320.0f;
    t.f1 = 720.0f;
    t.amp = 0.6f;
    t.env.swell = 1.2f;
    t.harmonics = {1.0f, 0.25f};
    AddTone(tr, t);
    AddNoise(tr, 0.0f, 0.22f, 0.25f, 600.0f, 2500.0f, Env{0, 0, 0, 1.5f}, 11);
    return Finish("PlanetPickup", tr, 0.45f);
}

std::shared_ptr<AudioClip> PlanetDrop() {
    Track tr(0.3f);
    Tone t;
    t.dur = 0.26f;
    t.f0 = 540.0f;
    t.f1 = 230.0f;
    t.amp = 0.45f;
    t.env = {0.004f, 0.07f, 0.03f, 0.0f};
    t.harmonics = {1.0f, 0.2f};
    AddTone(tr, t);
    Tone thump = t;
    thump.f0 = 120.0f;
    thump.f1 = 60.0f;
    thump.amp = 0.7f;
    thump.env.decay = 0.06f;
    thump.harmonics = {1.0f};
    AddTone(tr, thump);
    return Finish("PlanetDrop", tr, 0.5f);
}

std::shared_ptr<AudioClip> Merge(int variant) {
    const float notes[2][4] = {{523.25f, 659.25f, 783.99f, 1046.5f},
                               {587.33f, 739.99f, 880.0f, 1174.66f}};
    Track tr(1.2f);
    for (int i = 0; i < 4; ++i)
        AddTone(tr, Bell(0.07f * static_cast<float>(i), notes[variant][i], 0.45f, 0.18f,
                         -0.3f + 0.2f * static_cast<float>(i)));
    AddNoise(tr, 0.2f, 0.6f, 0.06f, 5000.0f, 9000.0f, Env{0.05f, 0.15f, 0.05f, 0.0f},
             21 + static_cast<std::uint32_t>(variant));
    return Finish("MergePlanets", tr, 0.5f);
}

std::shared_ptr<AudioClip> DestroyPlanet() {
    Track tr(0.7f);
    AddNoise(tr, 0.0f, 0.65f, 0.9f, 3000.0f, 250.0f, Env{0.003f, 0.15f, 0.05f, 0.0f}, 31);
    Tone low;
    low.dur = 0.6f;
    low.f0 = 180.0f;
    low.f1 = 45.0f;
    low.amp = 0.7f;
    low.env = {0.003f, 0.2f, 0.05f, 0.0f};
    AddTone(tr, low);
    return Finish("DestroyPlanet", tr, 0.5f);
}

std::shared_ptr<AudioClip> HighlightOrbit() {
    Track tr(0.4f);
    Tone a;
    a.dur = 0.36f;
    a.f0 = a.f1 = 880.0f;
    a.amp = 0.5f;
    a.env = {0.012f, 0.1f, 0.03f, 0.0f};
    a.harmonics = {1.0f, 0.1f};
    AddTone(tr, a);
    Tone b = a;
    b.f0 = b.f1 = 1318.5f;
    b.amp = 0.3f;
    b.start = 0.02f;
    b.dur = 0.34f;
    AddTone(tr, b);
    return Finish("HighlightOrbit", tr, 0.4f);
}

std::shared_ptr<AudioClip> Warp() {
    Track tr(2.3f);
    Tone t;
    t.dur = 2.2f;
    t.f0 = 110.0f;
    t.f1 = 880.0f;
    t.amp = 0.5f;
    t.env.swell = 1.5f;
    t.harmonics = {1.0f, 0.3f, 0.1f};
    t.vibratoRate = 5.0f;
    t.vibratoDepth = 0.01f;
    t.detune = 0.004f;
    AddTone(tr, t);
    Tone fifth = t;
    fifth.f0 = 165.0f;
    fifth.f1 = 1320.0f;
    fifth.amp = 0.25f;
    AddTone(tr, fifth);
    AddNoise(tr, 0.0f, 2.2f, 0.35f, 300.0f, 5000.0f, Env{0, 0, 0, 2.0f}, 41);
    return Finish("Warp", tr, 0.5f);
}

std::shared_ptr<AudioClip> WormholeSpawn() {
    Track tr(1.4f);
    Tone t;
    t.dur = 1.3f;
    t.f0 = 900.0f;
    t.f1 = 180.0f;
    t.amp = 0.45f;
    t.env = {0.08f, 0.5f, 0.2f, 0.0f};
    t.harmonics = {1.0f, 0.2f};
    t.vibratoRate = 7.0f;
    t.vibratoDepth = 0.03f;
    t.detune = 0.006f;
    AddTone(tr, t);
    Tone hum;
    hum.dur = 1.3f;
    hum.f0 = 70.0f;
    hum.f1 = 60.0f;
    hum.amp = 0.4f;
    hum.env.swell = 1.0f;
    hum.harmonics = {1.0f, 0.4f};
    AddTone(tr, hum);
    return Finish("WormholeSpawn", tr, 0.45f);
}

std::shared_ptr<AudioClip> PortalSpawn() {
    Track tr(1.1f);
    const float offsets[5] = {0.0f, 0.012f, -0.009f, 0.5f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        Tone t;
        t.dur = 1.0f;
        t.f0 = 400.0f * (1.0f + offsets[i]);
        t.f1 = 1200.0f * (1.0f + offsets[i]);
        t.amp = i < 3 ? 0.3f : 0.12f;
        t.pan = -0.4f + 0.2f * static_cast<float>(i);
        t.env.swell = 1.3f;
        t.harmonics = {1.0f};
        AddTone(tr, t);
    }
    AddNoise(tr, 0.0f, 1.0f, 0.12f, 2000.0f, 8000.0f, Env{0, 0, 0, 2.0f}, 51);
    return Finish("PortalSpawn", tr, 0.45f);
}

std::shared_ptr<AudioClip> Hum(const std::string& name, float f0, float f1, float attack,
                               float decay) {
    Track tr(1.0f);
    Tone t;
    t.dur = 0.9f;
    t.f0 = f0;
    t.f1 = f1;
    t.amp = 0.5f;
    t.env = {attack, decay, 0.15f, 0.0f};
    t.harmonics = {1.0f, 0.5f, 0.33f, 0.2f};
    t.detune = 0.008f;
    AddTone(tr, t);
    AddNoise(tr, 0.0f, 0.9f, 0.15f, 400.0f, 900.0f, Env{attack, decay, 0.15f, 0.0f}, 61);
    return Finish(name, tr, 0.45f);
}

std::shared_ptr<AudioClip> MessageShow() {
    Track tr(0.4f);
    AddTone(tr, Bell(0.0f, 659.25f, 0.45f, 0.07f, -0.1f));
    AddTone(tr, Bell(0.07f, 987.77f, 0.45f, 0.08f, 0.1f));
    return Finish("MessageShow", tr, 0.38f);
}

std::shared_ptr<AudioClip> OrbitWarmup() {
    Track tr(1.7f);
    for (float mult : {1.0f, 1.5f}) {
        Tone t;
        t.dur = 1.6f;
        t.f0 = 220.0f * mult;
        t.f1 = 660.0f * mult;
        t.amp = mult == 1.0f ? 0.5f : 0.25f;
        // Rises to the end, then a quick fade.
        t.env = {1.45f, 0.0f, 0.15f, 0.0f};
        t.harmonics = {1.0f, 0.25f};
        t.vibratoRate = 6.0f;
        t.vibratoDepth = 0.006f;
        AddTone(tr, t);
    }
    return Finish("OrbitWarmup", tr, 0.45f);
}

std::shared_ptr<AudioClip> OrbitPop() {
    Track tr(0.9f);
    AddNoise(tr, 0.0f, 0.05f, 0.5f, 6000.0f, 1500.0f, Env{0.001f, 0.012f, 0.01f, 0.0f}, 71);
    AddTone(tr, Bell(0.0f, 1046.5f, 0.4f, 0.16f, -0.2f));
    AddTone(tr, Bell(0.01f, 1318.5f, 0.35f, 0.16f, 0.0f));
    AddTone(tr, Bell(0.02f, 1568.0f, 0.3f, 0.16f, 0.2f));
    return Finish("OrbitPop", tr, 0.5f);
}

// --- music ------------------------------------------------------------------------------------
std::shared_ptr<AudioClip> Music() {
    // 24 s: eight bars at 80 beats a minute, four chords of two bars each. Everything is written
    // around the loop, so the tails of the last bars sound over the first.
    constexpr float kLength = 24.0f;
    constexpr float kBeat = 0.75f;
    Track tr(kLength, true);
    auto hz = [](int midi) {
        return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    };
    // Cmaj7, Am7, Fmaj7, G6.
    const int chords[4][4] = {
        {48, 52, 55, 59}, {45, 48, 52, 55}, {41, 45, 48, 52}, {43, 47, 50, 52}};
    const int roots[4] = {36, 33, 29, 31};
    for (int c = 0; c < 4; ++c) {
        float start = static_cast<float>(c) * 8.0f * kBeat;
        for (int k = 0; k < 4; ++k) {
            Tone pad;
            pad.start = start - 0.6f;
            pad.dur = 8.0f * kBeat + 2.6f;
            pad.f0 = pad.f1 = hz(chords[c][k]);
            pad.amp = 0.11f;
            pad.pan = -0.3f + 0.2f * static_cast<float>(k);
            pad.env = {1.6f, 0.0f, 2.4f, 0.0f};
            pad.harmonics = {1.0f, 0.28f};
            pad.detune = 0.0015f;
            pad.vibratoRate = 0.3f + 0.07f * static_cast<float>(k);
            pad.vibratoDepth = 0.0012f;
            AddTone(tr, pad);
        }
        Tone bass;
        bass.start = start;
        bass.dur = 8.0f * kBeat;
        bass.f0 = bass.f1 = hz(roots[c]);
        bass.amp = 0.16f;
        bass.env = {0.08f, 2.5f, 0.8f, 0.0f};
        bass.harmonics = {1.0f, 0.15f};
        AddTone(tr, bass);
    }
    // Sparse bell notes on the eighths, from the pentatonic scale over the chords.
    const int scale[6] = {72, 74, 76, 79, 81, 84};
    Noise pick(7);
    for (int e = 0; e < 64; ++e) {
        float r = (pick.Next() + 1.0f) * 0.5f;
        float which = (pick.Next() + 1.0f) * 0.5f;
        if (r > 0.38f) continue;
        int note = scale[std::min(5, static_cast<int>(which * 6.0f))];
        float pan = (e % 2 == 0) ? -0.45f : 0.45f;
        Tone b = Bell(static_cast<float>(e) * kBeat * 0.5f, hz(note), 0.07f, 0.5f, pan);
        b.harmonics = {1.0f, 0.2f, 0.05f};
        AddTone(tr, b);
    }
    // A soft echo across the channels, also around the loop: two passes settle its feedback.
    const auto delay = static_cast<std::size_t>(kBeat * 0.5f * kRate * 3.0f / 2.0f);
    const std::size_t n = tr.frames();
    std::vector<float> wl(n, 0.0f), wr(n, 0.0f);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = (i + n - delay) % n;
            wl[i] = 0.5f * tr.r[j] + 0.35f * wr[j];
            wr[i] = 0.5f * tr.l[j] + 0.35f * wl[j];
        }
    for (std::size_t i = 0; i < n; ++i) {
        tr.l[i] += 0.35f * wl[i];
        tr.r[i] += 0.35f * wr[i];
    }
    return Finish("Music", tr, 0.3f);
}

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, SoundBank::ClipList>& Cache() {
    static std::map<std::string, SoundBank::ClipList> c;
    return c;
}

SoundBank::ClipList Synthesize(const std::string& name) {
    if (name == "Click") return {Click()};
    if (name == "ResourceGenerated") return {Coin(0), Coin(1), Coin(2)};
    if (name == "PlanetPickup") return {PlanetPickup()};
    if (name == "PlanetDrop") return {PlanetDrop()};
    if (name == "MergePlanets") return {Merge(0), Merge(1)};
    if (name == "DestroyPlanet") return {DestroyPlanet()};
    if (name == "HighlightOrbit") return {HighlightOrbit()};
    if (name == "Warp") return {Warp()};
    if (name == "WormholeSpawn") return {WormholeSpawn()};
    if (name == "PortalSpawn") return {PortalSpawn()};
    if (name == "SpaceshipSpawn") return {Hum("SpaceshipSpawn", 90.0f, 190.0f, 0.2f, 0.0f)};
    if (name == "SpaceshipDespawn") return {Hum("SpaceshipDespawn", 190.0f, 70.0f, 0.02f, 0.35f)};
    if (name == "MessageShow") return {MessageShow()};
    if (name == "OrbitWarmup") return {OrbitWarmup()};
    if (name == "OrbitPop") return {OrbitPop()};
    if (name == "Music") return {Music()};
    return {};
}

}  // namespace

const std::vector<std::string>& SoundSynth::Names() {
    static const std::vector<std::string> names = {
        "Click",         "ResourceGenerated", "PlanetPickup",   "PlanetDrop",
        "MergePlanets",  "DestroyPlanet",     "HighlightOrbit", "Warp",
        "WormholeSpawn", "PortalSpawn",       "SpaceshipSpawn", "SpaceshipDespawn",
        "MessageShow",   "OrbitWarmup",       "OrbitPop",       "Music"};
    return names;
}

SoundBank::ClipList SoundSynth::Make(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        auto it = Cache().find(name);
        if (it != Cache().end()) return it->second;
    }
    SoundBank::ClipList made = Synthesize(name);
    if (made.empty()) {
        Log::Warning("No sound named " + name);
        return made;
    }
    std::lock_guard<std::mutex> lock(CacheMutex());
    return Cache().try_emplace(name, std::move(made)).first->second;
}

SoundBank::Provider SoundSynth::Provider() {
    return [](const std::string& name) { return Make(name); };
}

void SoundSynth::AddAll(SoundBank& bank) {
    for (const std::string& name : Names())
        for (const auto& clip : Make(name))
            bank.Add(name, clip);
}

}  // namespace eng
