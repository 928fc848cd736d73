#pragma once
// Particle effect simulated on the CPU every Update with game time, so its state is testable
// and the same in the windowed and the headless game.
//
// Playing: Play starts the timeline (after startDelay); it emits rateOverTime per second and
// its bursts, for `duration` seconds, again and again when looping. Stop ends emission (and
// optionally clears); the live particles then run out. A system that is not looping "has
// finished playing" once its duration is over and its last particle has died: IsAlive() turns
// false then. Switching the object off stops and clears the system; playOnAwake plays it again
// whenever it is switched on.
//
// Children: Play / Stop / Pause / Clear / IsAlive act on the particle systems of the child
// objects too unless told otherwise.
//
// Randomness: each system draws from its own generator, seeded from eng::Random when it is
// created (useAutoRandomSeed) or from randomSeed at every Play from rest; a seeded game is
// reproducible and particles never disturb the game's own random sequence.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MinMaxCurve.h"
#include "platform/render/MinMaxGradient.h"
#include "platform/render/Particle.h"

namespace eng {

enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };
enum class ShapeType { Sphere, Hemisphere, Circle, Cone, Box };
enum class ParticleRenderMode { Billboard, HorizontalBillboard, StretchedBillboard };

class ParticleSystem final : public Component {
    ENG_COMPONENT(ParticleSystem)
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay{0.0f};
        // Curves are read at the system's normalised playback time.
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxCurve startRotation{0.0f};  // degrees
        MinMaxGradient startColor{vec4(1.0f)};
        float gravityModifier = 0.0f;  // times 9.81 units/s^2 down the world y axis
        SimulationSpace simulationSpace = SimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        bool playOnAwake = true;
        // A looping system starts as if it had already run one full duration.
        bool prewarm = false;
    };

    struct Burst {
        float time = 0.0f;  // seconds into the duration
        int count = 10;
        int cycles = 1;  // how many times it repeats (0 = every interval for ever)
        float interval = 0.01f;
        float probability = 1.0f;
    };

    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};  // particles per second
        std::vector<Burst> bursts;
    };

    // Where particles are born and which way they start moving, in the system's local space
    // moved by position / rotation (Euler degrees) / scale.
    //   Sphere / Hemisphere: inside the ball of `radius` (on its surface with emitFromShell),
    //     moving outwards; the hemisphere is the +z half.
    //   Circle: in the xy plane within `radius` (on the rim with emitFromShell), over `arc`
    //     degrees from +x, moving outwards.
    //   Cone: on the disc of `radius` in the xy plane, moving along +z and tilted outwards by up
    //     to `angle` degrees at the rim.
    //   Box: inside the box of `boxSize`, moving along +z.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;
        float arc = 360.0f;
        bool emitFromShell = false;
        vec3 boxSize{1.0f};
        vec3 position{0.0f};
        vec3 rotation{0.0f};
        vec3 scale{1.0f};
        // 0 keeps the shape's direction, 1 makes it fully random.
        float randomizeDirection = 0.0f;
    };

    struct ColorOverLifetimeModule {
        bool enabled = false;
        vec4 startColor{1.0f};                  // multiplies the start colour at birth ...
        vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // ... blending to this at death
    };

    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size = AnimationCurve::Linear(0, 1, 1, 0);  // over normalised age
    };

    // Speed lost over time: velocity x exp(-drag x seconds).
    struct DampingModule {
        bool enabled = false;
        float drag = 1.0f;
    };

    struct RendererModule {
        ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
        std::shared_ptr<Material> material;  // "Additive" by default (set by Awake when null)
        int sortingOrder = 0;
        float lengthScale = 2.0f;  // stretched billboards
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    DampingModule damping;
    RendererModule renderer;
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // --- playback ------------------------------------------------------------------------------
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits n particles now, whether playing or not.
    void Emit(int count);
    // Runs the simulation on by t seconds now (in steps of at most 1/30 s); `restart` first
    // clears it and plays it from the start.
    void Simulate(float t, bool withChildren = true, bool restart = false);

    // The timeline is running (possibly still waiting for its start delay).
    bool IsPlaying(bool withChildren = false) const;
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const { return playing_ && !paused_ && emitting_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    // Still emitting or with live particles (here or, by default, in a child system).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current loop of the duration.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies the live particles into `out` (resized to the count) and returns the count.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `count` of `in` (all when negative), at most
    // maxParticles; ones whose remaining lifetime is 0 or less die at the next step.
    void SetParticles(const std::vector<Particle>& in, int count = -1);
    const std::vector<Particle>& particles() const { return particles_; }

    // World matrix to draw particles with (identity in world space).
    mat4 simulationToWorld() const;
    // How much the object's scale enlarges particle sizes.
    float sizeScale() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    template <class F>
    void ForEachChildSystem(F&& f) const;
    void PlaySelf();
    void Step(float dt);
    void Advance(float dt);
    void EmitOne(float normalizedTime);
    void EmitOverInterval(float t0, float t1);
    void Prewarm();
    float Next();  // uniform in [0, 1)
    void Reseed(std::uint64_t seed);

    std::vector<Particle> particles_;
    std::uint64_t rng_ = 0x9e3779b97f4a7c15ull;
    float time_ = 0.0f;
    float delayRemaining_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool prewarmPending_ = false;
};

}  // namespace eng
