/*
 * Runs a particle effect as a timeline that feeds a flat list of particles. Update, or Simulate on
 * demand, goes through Step, which settles a pending prewarm once and then calls Advance. Advance
 * ages and moves the live particles first, then walks the timeline in pieces through
 * EmitOverInterval, which turns rate and bursts into EmitOne calls. The playback calls mostly flip
 * the playing, emitting and paused flags that Advance reads. All random values come from one
 * generator per system, so adding, removing or reordering a draw changes what a given seed
 * produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/render/RenderRegistry.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;
// Simulate and Prewarm cut their time into steps no longer than this; Update passes its frame time
// on whole.
constexpr float kMaxStep = 1.0f / 30.0f;
constexpr int kParticleLimit = 100000;

// Scrambles a seed so that neighbouring values such as 1 and 2 start the generator in unrelated
// states.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Built on first use and shared by each system that has no material of its own, so editing it
// through one of them changes them all.
const std::shared_ptr<Material>& DefaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto made = Material::Create(Material::kAdditive);
        made->name = "Default-Particle";
        return made;
    }();
    return m;
}

// Brings the setting into 0 to 100000, so a negative maxParticles becomes 0 instead of a huge
// number when callers cast it to size_t.
int Capacity(int maxParticles) {
    return std::clamp(maxParticles, 0, kParticleLimit);
}

}  // namespace

// --- helpers ---------------------------------------------------------------------------------
template <class F>
void ParticleSystem::ForEachChildSystem(F&& f) const {
    // Depth first over active descendants, without building a list.
    struct Walker {
        F& fn;
        void Walk(const Transform& t) {
            for (Transform* child : t.children()) {
                GameObject* go = child->gameObject();
                // Skipping here leaves out the whole subtree, so an active object under an
                // inactive parent is not reached.
                if (!go->activeSelf()) continue;
                for (const auto& c : go->components())
                    if (auto* ps = ComponentAs<ParticleSystem>(c.get())) fn(*ps);
                Walk(*child);
            }
        }
    } walker{f};
    // The walk starts at the children, so the system itself is not visited and callers handle it
    // separately.
    walker.Walk(transform());
}

// A 64-bit linear congruential step. The top 24 bits are kept because they are the better mixed
// ones and fit a float exactly, so the largest result is 16777215/16777216 and 1 is not reached.
float ParticleSystem::Next() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(rng_ >> 40) * (1.0f / 16777216.0f);
}

void ParticleSystem::Reseed(std::uint64_t seed) {
    rng_ = SplitMix(seed);
}

// --- lifecycle -------------------------------------------------------------------------------
void ParticleSystem::Awake() {
    particles_.reserve(static_cast<std::size_t>(Capacity(main.maxParticles)));
    if (!renderer.material) renderer.material = DefaultMaterial();
    Reseed(useAutoRandomSeed ? Random::Engine()() : randomSeed);
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Of(engine()).Remove(this);
    // A pooled effect comes back elsewhere: nothing of its last showing may linger.
    playing_ = emitting_ = paused_ = prewarmPending_ = false;
    particles_.clear();
    time_ = 0.0f;
}

void ParticleSystem::OnDestroy() {
    RenderRegistry::Of(engine()).Remove(this);
}

void ParticleSystem::Update() {
    // A stopped system is still stepped while it has particles, so they can run out; a paused one
    // is frozen entirely.
    if (paused_ || (!playing_ && particles_.empty())) return;
    const FrameTime& ft = engine().time();
    float dt = (main.useUnscaledTime ? ft.unscaledDeltaTime : ft.deltaTime) *
               std::max(0.0f, main.simulationSpeed);
    Step(dt);
}

// --- playback --------------------------------------------------------------------------------
void ParticleSystem::PlaySelf() {
    // Resuming a paused timeline keeps its time and particles. A system paused while it was not
    // playing falls through and starts from the beginning.
    if (paused_) {
        paused_ = false;
        if (playing_) return;
    }
    if (playing_) return;
    // The fixed seed is applied again only from rest; with particles still alive the generator
    // simply carries on.
    if (particles_.empty() && !useAutoRandomSeed) Reseed(randomSeed);
    auto cap = static_cast<std::size_t>(Capacity(main.maxParticles));
    if (particles_.capacity() < cap) particles_.reserve(cap);
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    // Whether to prewarm is read at the first step, so a prewarm switched on by game code in
    // its Start (after playOnAwake began) still counts.
    prewarmPending_ = true;
    // Next() is evaluated whatever the delay's mode, so a constant delay uses up one draw as well.
    delayRemaining_ = std::max(0.0f, main.startDelay.Evaluate(0.0f, Next()));
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachChildSystem([](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    // Clearing the paused flag matters here: Update returns early on it, and the remaining
    // particles would hang in place instead of running out.
    auto stop = [behavior](ParticleSystem& ps) {
        ps.playing_ = ps.emitting_ = ps.paused_ = ps.prewarmPending_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
    };
    stop(*this);
    if (withChildren) ForEachChildSystem(stop);
}

void ParticleSystem::Pause(bool withChildren) {
    // Set even when nothing is playing; PlaySelf, Stop and OnDisable lift it again.
    paused_ = true;
    if (withChildren) ForEachChildSystem([](ParticleSystem& ps) { ps.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) ForEachChildSystem([](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Uses the current timeline position for the curves. The lower limit keeps the division valid
    // for a zero duration. Neither the emission switch nor the pause flag is consulted, but
    // EmitOne still stops at the capacity.
    float duration = std::max(main.duration, 0.001f);
    for (int i = 0; i < count; ++i)
        EmitOne(time_ / duration);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    auto run = [t, restart](ParticleSystem& ps) {
        if (restart) {
            ps.particles_.clear();
            // PlaySelf returns early for a playing system, so the flags must be dropped first; the
            // particles are cleared before that so a fixed seed takes effect again.
            ps.playing_ = ps.paused_ = false;
            ps.PlaySelf();
        }
        float left = std::max(0.0f, t);
        // With t = 0.05 this runs one step of 1/30 s and one of about 0.0167 s. simulationSpeed is
        // not applied here. A system that is still paused ages its particles but emits none.
        while (left > 0.0f) {
            float step = std::min(left, kMaxStep);
            ps.Step(step);
            left -= step;
        }
    };
    run(*this);
    if (withChildren) ForEachChildSystem(run);
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
    if (playing_ && !paused_) return true;
    if (!withChildren) return false;
    bool any = false;
    ForEachChildSystem([&any](ParticleSystem& ps) { any = any || (ps.playing_ && !ps.paused_); });
    return any;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    bool any = false;
    ForEachChildSystem(
        [&any](ParticleSystem& ps) { any = any || ps.playing_ || !ps.particles_.empty(); });
    return any;
}

// --- particles -------------------------------------------------------------------------------
int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(particles_.begin(), particles_.end());
    return static_cast<int>(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    // A negative count takes all of the input and a count beyond its end is cut to its size: 10
    // asked from 4 gives 4.
    std::size_t n = count < 0 ? in.size() : std::min(in.size(), static_cast<std::size_t>(count));
    n = std::min(n, static_cast<std::size_t>(Capacity(main.maxParticles)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

// In local space the particles follow the object as it moves; in world space they already hold
// final coordinates.
mat4 ParticleSystem::simulationToWorld() const {
    return main.simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix()
                                                          : mat4(1.0f);
}

float ParticleSystem::sizeScale() const {
    vec3 s = glm::abs(transform().lossyScale());
    // Particles have a single size, so the largest axis decides: a scale of (-2, 1, 1) gives 2.
    return std::max({s.x, s.y, s.z});
}

// --- simulation ------------------------------------------------------------------------------
void ParticleSystem::Prewarm() {
    float left = std::max(main.duration, 0.0f);
    while (left > 0.0f) {
        float step = std::min(left, kMaxStep);
        Advance(step);
        left -= step;
    }
}

void ParticleSystem::Step(float dt) {
    if (prewarmPending_) {
        // Cleared even when prewarm is off, so switching prewarm on after the first step has no
        // effect until the next fresh Play.
        prewarmPending_ = false;
        if (main.prewarm && main.loop) {
            // Any start delay is dropped, as it would otherwise use up part of the prewarmed time.
            delayRemaining_ = 0.0f;
            Prewarm();
        }
    }
    Advance(dt);
}

void ParticleSystem::Advance(float dt) {
    // Age and move what is alive; the dead are dropped keeping the order of the rest.
    vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Gravity points down in the world, while local particles store velocities in the object's
    // axes, so it is turned into those axes.
    if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    // The exponential makes the loss independent of step length: at drag 1, two steps of 0.5 s
    // multiply to exp(-1), the same as one step of 1 s.
    float drag = damping.enabled ? std::exp(-std::max(0.0f, damping.drag) * dt) : 1.0f;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        // Velocity changes before position, so the move already uses this step's gravity and drag.
        p.velocity = (p.velocity + gravity * dt) * drag;
        p.position += p.velocity * dt;
        float age = p.normalizedAge();
        // Size and colour are worked out from the start values each time, so the factors do not
        // pile up from step to step.
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(age)
                                          : p.startSize;
        p.color = colorOverLifetime.enabled ? p.startColor * Lerp(colorOverLifetime.startColor,
                                                                  colorOverLifetime.endColor, age)
                                            : p.startColor;
        // kept never passes i, so a slot is overwritten only after it has been read. If the second
        // of four dies, the others end up in slots 0, 1 and 2.
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (playing_ && emitting_ && !paused_) {
        float left = dt;
        // The delay uses only its share of the step: with 0.01 s left and a step of 0.03 s,
        // emission still gets 0.02 s.
        if (delayRemaining_ > 0.0f) {
            float wait = std::min(delayRemaining_, left);
            delayRemaining_ -= wait;
            left -= wait;
        }
        float duration = std::max(main.duration, 0.001f);
        // A step that crosses the end is split there. With duration 1, time 0.98 and a step of
        // 0.05, a looping system emits for 0.98 to 1 and then for 0 to 0.03, so bursts at the
        // start of the loop are not missed.
        while (left > 0.0f && emitting_) {
            float span = std::min(left, duration - time_);
            EmitOverInterval(time_, time_ + span);
            time_ += span;
            left -= span;
            if (time_ >= duration) {
                if (main.loop) {
                    time_ = 0.0f;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    // A one-shot system is over once it has nothing left to emit or show.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Covers t0 up to but not including t1, so a burst lying exactly on a boundary belongs to the next
// interval and does not fire twice.
void ParticleSystem::EmitOverInterval(float t0, float t1) {
    if (!emission.enabled || t1 <= t0) return;
    float duration = std::max(main.duration, 0.001f);
    float nt = t0 / duration;
    float rate = std::max(0.0f, emission.rateOverTime.Evaluate(nt, Next()));
    // Fractions carry over between steps: 10 per second at 1/30 s adds about 0.33, giving a
    // particle roughly every third step.
    emitAccumulator_ += rate * (t1 - t0);
    if (emitAccumulator_ >= 1.0f) {
        auto n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        for (int i = 0; i < n; ++i)
            EmitOne(nt);
    }
    for (const Burst& b : emission.bursts) {
        // The lower limit avoids a division by zero and lets an endless burst move forward to t1.
        float interval = std::max(b.interval, 0.0001f);
        // Jumps straight to the first repeat not before t0. With time 0, interval 0.5 and t0 =
        // 1.2, ceil(2.4) gives k = 3, which is 1.5 s.
        int k = t0 > b.time ? static_cast<int>(std::ceil((t0 - b.time) / interval)) : 0;
        // ceil may land one short when t0 sits on a repeat exactly.
        if (k > 0 && b.time + static_cast<float>(k - 1) * interval >= t0) --k;
        for (;; ++k) {
            if (b.cycles > 0 && k >= b.cycles) break;
            float at = b.time + static_cast<float>(k) * interval;
            if (at >= t1) break;
            if (at < t0) continue;
            // Each repeat is rolled on its own, and a failed roll skips only that one. A certain
            // burst uses no draw.
            if (b.probability < 1.0f && Next() >= b.probability) continue;
            for (int i = 0; i < b.count; ++i)
                EmitOne(at / duration);
        }
    }
}

void ParticleSystem::EmitOne(float nt) {
    // A full system drops the newcomer before any draw is made, so live particles are not
    // replaced.
    if (particles_.size() >= static_cast<std::size_t>(Capacity(main.maxParticles))) return;
    // Every draw happens in a fixed order, so a seed always gives the same particles.
    auto randomUnit = [this] {
        // Height and angle drawn evenly give directions spread evenly over the sphere; r is the
        // radius of the slice at that height, for example 0.8 at z = 0.6.
        float z = Next() * 2.0f - 1.0f;
        float a = Next() * 2.0f * kPi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return vec3(r * std::cos(a), r * std::sin(a), z);
    };
    // Without a shape, particles start at the origin and move along +z; the box keeps this
    // direction too.
    vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        float radius = std::max(0.0f, shape.radius);
        float arc = std::clamp(shape.arc, 0.0f, 360.0f) * Deg2Rad;
        switch (shape.shapeType) {
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                dir = randomUnit();
                if (shape.shapeType == ShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root fills the ball evenly, since volume grows with the cube of the
                // radius: a draw of 0.125 lands at half the radius.
                float r = shape.emitFromShell ? radius : radius * std::cbrt(Next());
                pos = dir * r;
                break;
            }
            case ShapeType::Circle: {
                float a = Next() * arc;
                // In a disc, area grows with the square, so the square root does the same job:
                // 0.25 lands at half the radius.
                float r = shape.emitFromShell ? radius : radius * std::sqrt(Next());
                dir = vec3(std::cos(a), std::sin(a), 0.0f);
                pos = dir * r;
                break;
            }
            case ShapeType::Cone: {
                float a = Next() * arc;
                float f = shape.emitFromShell ? 1.0f : std::sqrt(Next());
                vec3 around(std::cos(a), std::sin(a), 0.0f);
                pos = around * radius * f;
                // The tilt grows with the distance from the axis: at an angle of 30, a particle
                // halfway out leans 15 degrees.
                float tilt = std::clamp(shape.angle, 0.0f, 90.0f) * Deg2Rad * f;
                dir = vec3(around.x * std::sin(tilt), around.y * std::sin(tilt), std::cos(tilt));
                break;
            }
            case ShapeType::Box: {
                vec3 u(Next() - 0.5f, Next() - 0.5f, Next() - 0.5f);
                pos = u * shape.boxSize;
                break;
            }
        }
        if (shape.randomizeDirection > 0.0f) {
            vec3 mixed = glm::mix(dir, randomUnit(), Clamp01(shape.randomizeDirection));
            float len = glm::length(mixed);
            // Mixing two opposite directions can cancel to almost nothing, which cannot be
            // normalised, so the shape's own direction stays.
            dir = len > 1e-6f ? mixed / len : dir;
        }
        quat rot = Euler(shape.rotation);
        // Scale comes first, then rotation, then the offset. The direction is only rotated, so an
        // uneven scale does not bend it.
        pos = shape.position + rot * (pos * shape.scale);
        dir = rot * dir;
    }
    // World particles take the object's placement once, at birth, and do not follow it afterwards.
    // Normalising leaves the speed to startSpeed alone.
    if (main.simulationSpace == SimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        dir = glm::normalize(transform().TransformDirection(dir));
    }
    Particle p;
    p.position = pos;
    // From here each setting takes its draw even when it is constant, so changing one between a
    // constant and a range does not shift the values of the others.
    p.velocity = dir * main.startSpeed.Evaluate(nt, Next());
    p.startLifetime = main.startLifetime.Evaluate(nt, Next());
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Evaluate(nt, Next());
    p.size = p.startSize;
    p.startColor = main.startColor.Evaluate(Next());
    p.rotation = main.startRotation.Evaluate(nt, Next());
    // Taken from the generator's current state without advancing it.
    p.randomSeed = static_cast<std::uint32_t>(rng_ >> 32);
    // A newborn is first aged in the next step, so its size and colour at age 0 must be set here.
    if (sizeOverLifetime.enabled) p.size = p.startSize * sizeOverLifetime.size.Evaluate(0.0f);
    p.color =
        colorOverLifetime.enabled ? p.startColor * colorOverLifetime.startColor : p.startColor;
    // A particle without a life would never be seen.
    if (!(p.startLifetime > 0.0f)) return;
    particles_.push_back(p);
}

}  // namespace eng
