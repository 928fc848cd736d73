/*
 * Turns recipes into clips by summing layers on a float track, adding the echo, then scaling to
 * 16-bit stereo. Make looks a name up in the recipes, reuses the cached clips if the recipe is
 * unchanged and otherwise calls Render for each take. Render only wraps the work in a function
 * handed to the clip; the samples are computed when that function runs. Recipes and cache are
 * process-wide and share one mutex, which is released while clips are built. SetRecipes has to
 * come before Make, since a name without a recipe yields an empty list.
 */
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
    // The top 14 bits pick the entry, without interpolation: a quarter turn, 2^30, shifted right
    // by 18 gives 4096, where the table holds 1.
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
    // The added 1 gives seed 0 a non-zero start state.
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits map to -1 up to just below 1: 0 gives -1, 8388608 gives 0.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Stereo float buffer. With `circular`, writes past the end wrap to the start, which makes a
// loop whose end flows into its beginning.
struct Track {
    // l must stay declared before r, because the constructor sizes r from l and members are
    // initialised in declaration order.
    std::vector<float> l, r;
    bool circular = false;
    // Rounds down. Render takes the clip's frame count from here too, so it matches the samples
    // made later.
    static std::size_t FramesOf(float seconds) { return static_cast<std::size_t>(seconds * kRate); }
    explicit Track(float seconds, bool loopTrack = false)
        : l(FramesOf(seconds), 0.0f), r(l.size(), 0.0f), circular(loopTrack) {}
    std::size_t frames() const { return l.size(); }
    void Add(std::int64_t i, float a, float b) {
        auto n = static_cast<std::int64_t>(l.size());
        if (circular) {
            i %= n;
            // % keeps the sign in C++: frame -1 of 100 stays -1 and becomes 99 here.
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        l[static_cast<std::size_t>(i)] += a;
        r[static_cast<std::size_t>(i)] += b;
    }
};

// The envelope's level at t seconds into a note of dur seconds.
float Level(const SoundEnvelope& env, float t, float dur) {
    if (t < 0.0f || t >= dur) return 0.0f;
    // A swell replaces attack, decay and release altogether; it peaks at 1 halfway through the
    // note.
    if (env.swell > 0.0f) return std::pow(std::sin(kPiF * t / dur), env.swell);
    // Half a cosine wave rises from 0 to 1, passing 0.5 at half the attack time; the decay below
    // starts counting only once the attack is over.
    float a =
        env.attack > 0.0f && t < env.attack ? 0.5f - 0.5f * std::cos(kPiF * t / env.attack) : 1.0f;
    float d = env.decay > 0.0f ? std::exp(-std::max(0.0f, t - env.attack) / env.decay) : 1.0f;
    float rel = env.release > 0.0f && dur - t < env.release ? (dur - t) / env.release : 1.0f;
    return a * d * rel;
}

void AddTone(Track& tr, const SoundLayer& t) {
    const SineTable& sine = Sine();
    auto n = static_cast<std::int64_t>(t.dur * kRate);
    if (n <= 0) return;
    auto s0 = static_cast<std::int64_t>(std::lround(t.start * kRate));
    // Equal-power panning: the squares of both gains add up to amp squared. Centre gives each side
    // about 0.707 of amp, and pan 1 silences the left.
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
        // The fundamental (k = 0) is never stretched. With inharmonic 0.02 the third partial lands
        // at 3 * (1 + 0.02 * 4) = 3.24 times the pitch instead of 3.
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
            e = Level(t.env, time, t.dur);
        } else {
            // The same shape as Level, unrolled so that the decay is one multiplication per
            // sample; a change to one has to be made in the other.
            e = i < attackEnd ? 0.5f - 0.5f * std::cos(kPiF * time / t.env.attack) : 1.0f;
            if (i >= attackEnd) decay *= decayStep;
            e *= static_cast<float>(decay);
            float left = t.dur - time;
            if (t.env.release > 0.0f && left < t.env.release) e *= left / t.env.release;
        }
        // Vibrato bends a copy; applied to f itself, it would pile up in the glide.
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
            // Partials above 16000 Hz are left out. Their fade has already moved on, so one that
            // glides back down re-enters at the level its age calls for.
            if (fk > 16000.0) continue;
            // The phase overflows at 2^32, exactly one turn, so wrapping leaves no jump in the
            // wave.
            phaseL[k] += static_cast<std::uint32_t>(fk * kTurn);
            phaseR[k] += static_cast<std::uint32_t>(fk * (1.0 + t.detune) * kTurn);
            a += h * sine(phaseL[k]);
            b += h * sine(phaseR[k]);
        }
        tr.Add(s0 + i, a * e * gl, b * e * gr);
    }
}

// Noise through a two-pole low-pass whose cut-off glides from f0 to f1 Hz.
void AddNoise(Track& tr, const SoundLayer& layer) {
    Noise noise(layer.seed);
    const float dur = layer.dur, c0 = layer.f0, c1 = layer.f1, amp = layer.amp, pan = layer.pan;
    auto n = static_cast<std::int64_t>(dur * kRate);
    auto s0 = static_cast<std::int64_t>(std::lround(layer.start * kRate));
    float gl = amp * std::sqrt(0.5f * (1.0f - pan)), gr = amp * std::sqrt(0.5f * (1.0f + pan));
    float y1 = 0.0f, y2 = 0.0f;
    for (std::int64_t i = 0; i < n; ++i) {
        float time = static_cast<float>(i) / kRate;
        // Glides by ratio, like the tones: from 400 to 1600 Hz the cut-off is 800 halfway. Both
        // ends must be above zero.
        float cut = c0 * std::pow(c1 / c0, time / dur);
        // The share of the gap to the input that a pole closes per sample: near 0 for a low
        // cut-off, nearer 1 for a high one.
        float k = 1.0f - std::exp(-2.0f * kPiF * cut / kRate);
        // Two poles: softer than raw noise.
        y1 += k * (noise.Next() - y1);
        y2 += k * (y1 - y2);
        float e = Level(layer.env, time, dur);
        tr.Add(s0 + i, y2 * e * gl, y2 * e * gr);
    }
}

// Scales to the given peak and turns into 16-bit samples. The peak stays well below full
// scale, so nothing clips.
std::vector<std::int16_t> Finish(Track& tr, float peak) {
    float top = 0.0f;
    for (std::size_t i = 0; i < tr.frames(); ++i)
        top = std::max({top, std::fabs(tr.l[i]), std::fabs(tr.r[i])});
    // A silent track has no peak to divide by and stays silent with gain 0.
    float gain = top > 0.0f ? peak / top : 0.0f;
    std::vector<std::int16_t> out(tr.frames() * 2);
    for (std::size_t i = 0; i < tr.frames(); ++i) {
        auto conv = [gain](float v) {
            float s = std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f;
            return static_cast<std::int16_t>(std::lround(s));
        };
        // Left and right alternate, hence two samples per frame.
        out[2 * i] = conv(tr.l[i]);
        out[2 * i + 1] = conv(tr.r[i]);
    }
    return out;
}

// The echo: each channel hears the other one `delay` later, fed back into itself.
void AddEcho(Track& tr, const SoundEcho& echo) {
    const auto delay = static_cast<std::size_t>(echo.delay * kRate);
    const std::size_t n = tr.frames();
    if (delay == 0 || n == 0) return;
    // The echo is gathered apart from the track, so the dry signal read below stays unchanged
    // until the final mix.
    std::vector<float> wl(n, 0.0f), wr(n, 0.0f);
    // On a loop, the first frames read echo from the track's end, which is still zero in the first
    // pass; later passes pick it up. Without a loop the first pass already gives the final result.
    for (int pass = 0; pass < echo.passes; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            if (!tr.circular && i < delay) continue;
            // Adding n first keeps the unsigned value from going below zero: frame 10 of 100 with
            // a delay of 30 reads frame 80.
            std::size_t j = (i + n - delay) % n;
            // Feedback crosses over as well, so repeats alternate sides: with cross 0.5 and
            // feedback 0.35, a click on the left returns at 0.5 on the right, then at 0.175 on the
            // left.
            wl[i] = echo.cross * tr.r[j] + echo.feedback * wr[j];
            wr[i] = echo.cross * tr.l[j] + echo.feedback * wl[j];
        }
    for (std::size_t i = 0; i < n; ++i) {
        tr.l[i] += echo.mix * wl[i];
        tr.r[i] += echo.mix * wr[i];
    }
}

// Guards both Recipes() and Cache(). It is not recursive, so no function may call another that
// locks it while holding it.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
SoundRecipes& Recipes() {
    static SoundRecipes r;
    return r;
}
// The recipe is kept beside its clips so that Make can tell whether they are still current.
struct Made {
    SoundRecipe recipe;
    SoundBank::ClipList clips;
};
// By name; a name whose recipe changed is made again.
std::map<std::string, Made, std::less<>>& Cache() {
    static std::map<std::string, Made, std::less<>> c;
    return c;
}

}  // namespace

SoundLayer SoundSynth::Bell(float start, float freq, float amp, float decay, float pan) {
    SoundLayer t;
    t.start = start;
    // After 4.5 time constants the level is down to about 1%, so little is cut off. A decay of 0.2
    // lasts 0.92 s; long ones stop at 3 s.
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

std::shared_ptr<AudioClip> SoundSynth::Render(const std::string& name, const SoundTake& take) {
    // The samples wait until something plays the clip on a real device; the silent one needs
    // only the length.
    const std::size_t frames = Track::FramesOf(take.length);
    // The take is captured by copy, because the function may run long after the caller's take is
    // gone.
    return std::make_shared<AudioClip>(name, frames, [take] {
        Track tr(take.length, take.loop);
        for (const SoundLayer& layer : take.layers) {
            if (layer.kind == SoundLayer::Kind::Noise)
                AddNoise(tr, layer);
            else
                AddTone(tr, layer);
        }
        // The echo comes before the scaling, so the peak holds for the sum of both.
        AddEcho(tr, take.echo);
        return Finish(tr, take.peak);
    });
}

// Leaves cached clips alone; Make compares recipes and replaces outdated ones. A bank that has
// already looked a name up keeps its old list.
void SoundSynth::SetRecipes(SoundRecipes recipes) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Recipes() = std::move(recipes);
}

std::vector<std::string> SoundSynth::Names() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Recipes())
        names.push_back(name);
    return names;
}

SoundBank::ClipList SoundSynth::Make(const std::string& name) {
    SoundRecipe recipe;
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        auto r = Recipes().find(name);
        if (r == Recipes().end()) {
            Log::Warning("No sound named " + name);
            return {};
        }
        auto it = Cache().find(name);
        if (it != Cache().end() && it->second.recipe == r->second) return it->second.clips;
        // Copied so that rendering can go on unlocked even if SetRecipes swaps the map meanwhile.
        recipe = r->second;
    }
    SoundBank::ClipList made;
    for (const SoundTake& take : recipe)
        made.push_back(Render(name, take));
    std::lock_guard<std::mutex> lock(CacheMutex());
    // Two threads may both get here for one name; the later one replaces the entry, and the
    // earlier caller's clips live on through their shared pointers.
    Made& slot = Cache()[name];
    slot.recipe = std::move(recipe);
    slot.clips = std::move(made);
    return slot.clips;
}

SoundBank::Provider SoundSynth::Provider() {
    return [](const std::string& name) { return Make(name); };
}

void SoundSynth::AddAll(SoundBank& bank) {
    // Names() returns a copy and lets go of the mutex, which Make then takes itself. Add appends,
    // so a second call on the same bank doubles the variants.
    for (const std::string& name : Names())
        for (const auto& clip : Make(name))
            bank.Add(name, clip);
}

}  // namespace eng
