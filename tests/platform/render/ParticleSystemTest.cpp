/*
 * Runs particle systems inside a real Engine and checks emission, lifetime, play state, shapes,
 * seeding, simulation space and the optional modules. The fixture builds each effect with quiet
 * defaults, then a test advances it in fixed frames or calls Emit to get particles at once.
 * Expected counts follow from rate, burst times and lifetime, with a tolerance of one where rate
 * emission meets the frame grid. Time scale and the game's random sequence are reached through
 * static calls, so the tests that depend on them set them first.
 */
#include "platform/render/ParticleSystem.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace eng {
namespace {

// One frame at 60 a second; the timings in the tests are rounded to whole frames of this length.
constexpr float kDt = 1.0f / 60.0f;

// One particle system on its own object; `setup` tunes it before its hooks run.
class ParticleFixture : public ::testing::Test {
protected:
    // The defaults are set before `setup` runs, so a test may override them. Without overrides
    // nothing is emitted by rate, particles stand still and they live 10 seconds, long enough that
    // none die by accident in the short runs. The pointer is to be used only while the object
    // exists.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup,
                         Transform* parent = nullptr) {
        ParticleSystem* ps = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Effect", parent);
            ps = go->AddComponent<ParticleSystem>();
            ps->emission.rateOverTime = 0.0f;
            ps->main.startLifetime = 10.0f;
            ps->main.startSpeed = 0.0f;
            setup(*ps);
        });
        return ps;
    }
    // Adding 0.5 rounds to the nearest frame. Without it, a quotient such as 0.5 / kDt that came
    // out just under 30 would be cut to 29 frames.
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Step(kDt);
    }
    // Static, so that setup lambdas which capture nothing can still call it.
    static ParticleSystem::Burst BurstAt(float time, int count, int cycles = 1,
                                         float interval = 0.01f) {
        ParticleSystem::Burst b;
        b.time = time;
        b.count = count;
        b.cycles = cycles;
        b.interval = interval;
        return b;
    }

    Engine engine;
};

TEST_F(ParticleFixture, EmitsBurstsAndRateOverTime) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        float runFor;
        int expected;
    };
    // The cycles case fires at 0, 0.25 and 0.5 s, giving 3 * 5 = 15. Rate and burst together give
    // 20 * 0.5 + 3 = 13.
    const Case cases[] = {
        {"one burst at the start", 0.0f, {BurstAt(0.0f, 10)}, kDt, 10},
        {"a burst later on waits for its time", 0.0f, {BurstAt(0.5f, 7)}, 0.4f, 0},
        {"... and then fires once", 0.0f, {BurstAt(0.5f, 7)}, 1.0f, 7},
        {"three cycles of a burst", 0.0f, {BurstAt(0.0f, 5, 3, 0.25f)}, 1.0f, 15},
        {"two bursts", 0.0f, {BurstAt(0.0f, 4), BurstAt(0.3f, 6)}, 0.5f, 10},
        {"rate over one second", 30.0f, {}, 1.0f, 30},
        {"rate and burst together", 20.0f, {BurstAt(0.0f, 3)}, 0.5f, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.emission.rateOverTime = c.rate;
            p.emission.bursts = c.bursts;
            // With looping off, no burst can come round a second time and upset the count.
            p.main.loop = false;
        });
        Run(c.runFor);
        // Rate emission may be a particle short or over where the frame grid cuts a second.
        EXPECT_NEAR(ps->particleCount(), c.expected, c.rate > 0 ? 1 : 0);
        // The engine is shared by all cases, so each effect is removed before the next one is
        // made.
        engine.DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleFixture, LoopingRepeatsItsBurstsEachDuration) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.duration = 1.0f;
        p.main.loop = true;
        p.emission.bursts = {BurstAt(0.0f, 4)};
    });
    // Ends half way between two loops, so a frame more or less cannot add or lose a burst. The 10
    // second lifetime keeps all four bursts alive, 4 * 4 = 16.
    Run(3.5f);
    EXPECT_EQ(ps->particleCount(), 16);  // at 0, 1, 2 and 3 seconds
}

TEST_F(ParticleFixture, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.maxParticles = 25;
        p.emission.rateOverTime = 1000.0f;
        // The burst alone asks for four times the limit, so the cap has to hold within a single
        // emission as well as over time.
        p.emission.bursts = {BurstAt(0.0f, 100)};
    });
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 25);
    // Emitting by hand obeys the same limit: with no room left, the request adds nothing.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleFixture, OneShotFinishesWhenItsLastParticleDies) {
    // The burst comes at 0 s, emission ends at 0.5 s and the particles die at 1 s. The checks fall
    // between those moments, to tell "no longer emitting" from "no longer alive".
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.duration = 0.5f;
        p.main.loop = false;
        p.main.startLifetime = 1.0f;
        p.emission.bursts = {BurstAt(0.0f, 8)};
    });
    Run(0.75f);  // duration over, particles still alive
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Run(0.2f);  // 0.95 s: not yet
    EXPECT_EQ(ps->particleCount(), 8);
    Run(0.1f);  // past 1 s of life
    EXPECT_EQ(ps->particleCount(), 0);
    // Once the last particle is gone the system stops by itself, without a call to Stop.
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleFixture, LoopingSystemStaysAliveWithoutParticles) {
    // The fixture's rate is 0 and there are no bursts, so only the looping keeps this system
    // alive.
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.main.loop = true; });
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleFixture, StartDelayHoldsEmissionBack) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.startDelay = 0.5f;
        // Burst times count from the end of the delay: a burst at 0 with a delay of 0.5 s is still
        // missing at 0.4 s and there by 0.6 s.
        p.emission.bursts = {BurstAt(0.0f, 5)};
    });
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    // Waiting out the delay already counts as playing.
    EXPECT_TRUE(ps->IsPlaying());
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 5);
}

// Both systems settle at rate times lifetime, 20 * 1 = 20 particles. The warm one must be there
// after its first frame, while the cold one has had time for only 20 / 60 of a particle.
TEST_F(ParticleFixture, PrewarmStartsAsIfItHadBeenRunning) {
    auto make = [&](bool prewarm) {
        return Make([prewarm](ParticleSystem& p) {
            p.main.duration = 2.0f;
            p.main.loop = true;
            p.main.startLifetime = 1.0f;
            p.main.prewarm = prewarm;
            p.emission.rateOverTime = 20.0f;
        });
    };
    ParticleSystem* cold = make(false);
    ParticleSystem* warm = make(true);
    engine.Step(kDt);
    EXPECT_LE(cold->particleCount(), 1);
    // A full second of lifetime at 20 a second.
    EXPECT_NEAR(warm->particleCount(), 20, 1);
    // Prewarm only makes a difference once.
    Run(2.0f);
    EXPECT_NEAR(warm->particleCount(), cold->particleCount(), 1);
}

TEST_F(ParticleFixture, PrewarmSetBeforeTheFirstUpdateStillCounts) {
    // Game code turns prewarm on in its Start, after the effect began playing on awake.
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.loop = true;
        p.main.startLifetime = 1.0f;
        p.emission.rateOverTime = 10.0f;
    });
    // Play on awake has already happened while Make built the object, before any frame was
    // stepped. Prewarm therefore has to be looked at on the first update, not when play begins.
    ASSERT_TRUE(ps->IsPlaying());
    ps->main.prewarm = true;
    engine.Step(kDt);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticleFixture, StopEmittingLetsParticlesRunOutAndClearRemovesThem) {
    auto make = [&] {
        return Make([](ParticleSystem& p) {
            p.main.startLifetime = 1.0f;
            p.emission.rateOverTime = 50.0f;
        });
    };
    ParticleSystem* soft = make();
    ParticleSystem* hard = make();
    // Fifty a second for half a second makes about 25 particles, none of which has yet reached its
    // 1 second of life.
    Run(0.5f);
    int before = soft->particleCount();
    ASSERT_GT(before, 0);
    // A soft stop ends emission but leaves living particles to age, so the system is alive though
    // not playing. The hard stop removes them on the spot, without waiting for a frame.
    soft->Stop(true, StopBehavior::StopEmitting);
    hard->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(soft->IsPlaying());
    EXPECT_TRUE(soft->IsAlive());
    EXPECT_EQ(hard->particleCount(), 0);
    EXPECT_FALSE(hard->IsAlive());

    // Now 1.2 s in: particles born before 0.2 s are gone and those born from 0.2 to 0.5 s remain,
    // so the count is lower but not zero.
    Run(0.7f);
    EXPECT_GT(soft->particleCount(), 0);
    EXPECT_LT(soft->particleCount(), before);
    EXPECT_EQ(hard->particleCount(), 0);
    // At 1.8 s even the particles born last, at about 0.5 s, are past their second of life.
    Run(0.6f);
    EXPECT_EQ(soft->particleCount(), 0);
    EXPECT_FALSE(soft->IsAlive());

    // Playing again starts afresh.
    soft->Play();
    Run(0.2f);
    EXPECT_GT(soft->particleCount(), 0);
}

TEST_F(ParticleFixture, PlayAndStopReachChildSystemsUnlessTold) {
    auto setup = [](ParticleSystem& p) {
        // Keeps all three silent after Make, so that whatever plays later was started by the calls
        // below.
        p.main.playOnAwake = false;
        p.emission.rateOverTime = 30.0f;
    };
    ParticleSystem* parent = Make(setup);
    ParticleSystem* child = Make(setup, &parent->transform());
    ParticleSystem* grandchild = Make(setup, &child->transform());

    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());

    // The parent is playing already, yet the call must still be passed on to the child and from
    // there to the grandchild.
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    Run(0.5f);
    EXPECT_GT(grandchild->particleCount(), 0);

    // With false as first argument only the parent stops. It is then dead on its own, but alive
    // when its children are counted in.
    parent->Stop(false, StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive(true));
    EXPECT_FALSE(parent->IsAlive(false));

    parent->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(grandchild->IsPlaying());
    EXPECT_EQ(grandchild->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(true));
}

// A pause freezes the ages of particles as well as their movement, and Play goes on from there
// rather than starting over.
TEST_F(ParticleFixture, PausedSystemHoldsStillUntilPlayed) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 1.0f;
        p.main.startSpeed = 1.0f;
        p.emission.bursts = {BurstAt(0.0f, 3)};
    });
    // One frame is needed for the burst to appear before the pause.
    engine.Step(kDt);
    ps->Pause();
    std::vector<Particle> before, after;
    ps->GetParticles(before);
    // Twice the particles' lifetime, so they would all be gone if the pause let them age.
    Run(2.0f);
    ps->GetParticles(after);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].remainingLifetime, before[0].remainingLifetime);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Play();
    // More than the 1 second of life they had left at most, so all three have died.
    Run(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, SimulatesWithGameTime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.emission.rateOverTime = 60.0f; });
    // At scale 0 the frames still run but bring no game time, so nothing may be emitted.
    Time::SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    Time::SetTimeScale(2.0f);
    // Half a second of frames at double speed is one second of game time, hence 60 particles.
    Run(0.5f);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
}

// Uses Emit without stepping, so each check sees particles exactly where they were born.
TEST_F(ParticleFixture, ShapesKeepParticlesWithinTheirRadius) {
    struct Case {
        const char* what;
        ShapeType type;
        bool shell;
        std::function<void(const Particle&)> check;
    };
    // The lambdas below hold this by reference, so it must outlive the case table.
    const float r = 2.5f;
    const Case cases[] = {
        {"sphere volume", ShapeType::Sphere, false,
         [&](const Particle& p) {
             EXPECT_LE(glm::length(p.position), r + 1e-4f);
             // Moving outwards from the centre.
             EXPECT_GE(glm::dot(p.position, p.velocity), -1e-4f);
         }},
        {"sphere shell", ShapeType::Sphere, true,
         [&](const Particle& p) { EXPECT_NEAR(glm::length(p.position), r, 1e-3f); }},
        {"hemisphere", ShapeType::Hemisphere, false,
         [&](const Particle& p) {
             EXPECT_LE(glm::length(p.position), r + 1e-4f);
             EXPECT_GE(p.position.z, -1e-5f);
         }},
        {"circle", ShapeType::Circle, false,
         [&](const Particle& p) {
             EXPECT_LE(glm::length(p.position), r + 1e-4f);
             EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
             EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
         }},
        {"circle rim", ShapeType::Circle, true,
         [&](const Particle& p) { EXPECT_NEAR(glm::length(p.position), r, 1e-3f); }},
        {"cone base", ShapeType::Cone, false,
         [&](const Particle& p) {
             EXPECT_LE(glm::length(vec2(p.position)), r + 1e-4f);
             EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
             // Within 30 degrees of +z.
             EXPECT_GE(glm::normalize(p.velocity).z, std::cos(30.0f * Deg2Rad) - 1e-4f);
         }},
        {"box", ShapeType::Box, false,
         [&](const Particle& p) {
             EXPECT_LE(std::fabs(p.position.x), 1.0f + 1e-5f);
             EXPECT_LE(std::fabs(p.position.y), 0.5f + 1e-5f);
             EXPECT_LE(std::fabs(p.position.z), 1.5f + 1e-5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.main.startSpeed = 1.0f;
            p.shape.shapeType = c.type;
            p.shape.radius = r;
            p.shape.angle = 30.0f;
            p.shape.emitFromShell = c.shell;
            // Full side lengths, centred on the object: the box check allows half of each, which
            // is 1, 0.5 and 1.5.
            p.shape.boxSize = vec3(2.0f, 1.0f, 3.0f);
        });
        ps->Emit(400);
        ASSERT_EQ(ps->particleCount(), 400);
        // Round shapes must reach 0.8 * 2.5 = 2.0 from the centre. A box corner lies only about
        // 1.87 away, so the box is held to 1.0 instead.
        float farthest = 0.0f;
        for (const Particle& p : ps->particles()) {
            c.check(p);
            farthest = std::max(farthest, glm::length(p.position));
        }
        // They also use the room they have, not just the centre.
        EXPECT_GT(farthest, c.type == ShapeType::Box ? 1.0f : 0.8f * r);
        engine.DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleFixture, ShapeRadiusChangesTakeEffectForNewParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.shape.shapeType = ShapeType::Sphere;
        p.shape.emitFromShell = true;
        p.shape.radius = 1.0f;
    });
    ps->Emit(10);
    ps->shape.radius = 4.0f;
    ps->Emit(10);
    // New particles go on the end and no frame runs in between, so 0 to 9 were born with radius 1
    // and 10 to 19 with radius 4.
    const auto& parts = ps->particles();
    EXPECT_NEAR(glm::length(parts[0].position), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(parts[15].position), 4.0f, 1e-4f);
}

TEST_F(ParticleFixture, SameSeedGivesTheSameParticles) {
    auto setup = [](std::uint32_t seed) {
        return [seed](ParticleSystem& p) {
            // The fixed seed is used only with the automatic one off. It is set during setup,
            // before the hooks run.
            p.useAutoRandomSeed = false;
            p.randomSeed = seed;
            p.shape.shapeType = ShapeType::Sphere;
            p.main.startSpeed = MinMaxCurve(1.0f, 3.0f);
            p.main.startSize = MinMaxCurve(0.1f, 0.5f);
            p.emission.rateOverTime = 40.0f;
        };
    };
    ParticleSystem* a = Make(setup(7));
    ParticleSystem* b = Make(setup(7));
    ParticleSystem* c = Make(setup(8));
    Run(1.0f);
    // Keeps the loop below from passing on nothing, since allSame starts out true.
    ASSERT_GT(a->particleCount(), 10);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Every particle of a and b has to match, while one differing position is enough to tell seed
    // 8 from seed 7. Rate and lifetime are plain numbers here, so c holds as many particles as a
    // and can share the index.
    bool allSame = true, anyDifferentFromC = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        const Particle& pa = a->particles()[static_cast<std::size_t>(i)];
        const Particle& pb = b->particles()[static_cast<std::size_t>(i)];
        const Particle& pc = c->particles()[static_cast<std::size_t>(i)];
        allSame = allSame && pa.position == pb.position && pa.velocity == pb.velocity &&
                  pa.startSize == pb.startSize;
        anyDifferentFromC = anyDifferentFromC || pa.position != pc.position;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferentFromC);
}

TEST_F(ParticleFixture, AutoSeedFollowsTheGameSeedWithoutDisturbingIt) {
    // Seeds the game, makes an effect, emits `count` and reports the positions and the game's
    // next random value.
    auto run = [](std::uint64_t gameSeed, int count, float& nextGameValue) {
        // Must come before the effect is made, because the effect's own seed follows from the
        // game's random state.
        Random::Seed(gameSeed);
        Engine e;
        ParticleSystem* ps = nullptr;
        e.Build([&] {
            ps = e.CreateObject("Effect")->AddComponent<ParticleSystem>();
            ps->shape.shapeType = ShapeType::Sphere;
        });
        ps->Emit(count);
        // Read after the emission, so any draw that emitting took from the game's sequence would
        // show up here.
        nextGameValue = Random::Value();
        std::vector<vec3> out;
        for (const Particle& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    float n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    auto a = run(42, 5, n1);
    auto b = run(42, 5, n2);
    auto c = run(43, 5, n3);
    // Emits 200 instead of 5; only the game's next value matters, so the positions are dropped.
    run(42, 200, n4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // However many particles it makes, the game's own sequence goes on the same.
    EXPECT_EQ(n1, n2);
    EXPECT_EQ(n1, n4);
}

TEST_F(ParticleFixture, WorldSpaceParticlesStayWhereTheyWereBorn) {
    auto make = [&](SimulationSpace space) {
        return Make([space](ParticleSystem& p) {
            p.main.simulationSpace = space;
            // With no shape, particles are born exactly at the object's position, which gives the
            // checks below exact points.
            p.shape.enabled = false;
        });
    };
    ParticleSystem* world = make(SimulationSpace::World);
    ParticleSystem* local = make(SimulationSpace::Local);
    world->transform().SetPosition(vec3(5, 0, 0));
    local->transform().SetPosition(vec3(5, 0, 0));
    // Both are emitted at x = 5 before the objects move to x = -3. The world particle must stay at
    // 5, while the local one is carried along.
    world->Emit(1);
    local->Emit(1);
    world->transform().SetPosition(vec3(-3, 0, 0));
    local->transform().SetPosition(vec3(-3, 0, 0));
    engine.Step(kDt);
    // Stored positions mean different things in the two spaces. This matrix brings either kind to
    // world space, so they can be compared by the same rule.
    vec3 worldDrawn = vec3(world->simulationToWorld() * vec4(world->particles()[0].position, 1));
    vec3 localDrawn = vec3(local->simulationToWorld() * vec4(local->particles()[0].position, 1));
    EXPECT_TRUE(Equal(worldDrawn, vec3(5, 0, 0)));
    EXPECT_TRUE(Equal(localDrawn, vec3(-3, 0, 0)));
}

TEST_F(ParticleFixture, WrittenParticlesAreSimulatedOnAndDieAtZeroLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.shape.enabled = false; });
    ps->Emit(3);
    std::vector<Particle> buffer;
    buffer.reserve(16);
    ASSERT_EQ(ps->GetParticles(buffer), 3);
    // A lifetime of zero does not remove the particle when it is written back, but on the next
    // step.
    buffer[0].remainingLifetime = 0.0f;
    buffer[1].velocity = vec3(0, 0, -6);
    ps->SetParticles(buffer);
    engine.Step(0.5f);
    // Removal keeps the order, so index 0 is now what was buffer[1]. It moved -6 * 0.5 = -3 along
    // z, and its life went from 10 to 9.5.
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_NEAR(ps->particles()[0].position.z, -3.0f, 1e-4f);
    EXPECT_NEAR(ps->particles()[0].remainingLifetime, 9.5f, 1e-4f);
}

TEST_F(ParticleFixture, GravityDampingAndLifetimeModules) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.shape.enabled = false;
        p.main.startLifetime = 2.0f;
        p.main.startSize = 2.0f;
        p.main.startColor = MinMaxGradient(vec4(1, 0.5f, 0, 1));
        p.main.gravityModifier = 1.0f;
        p.sizeOverLifetime.enabled = true;  // 1 -> 0 over the life
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.startColor = vec4(1);
        p.colorOverLifetime.endColor = vec4(1, 1, 1, 0);
    });
    ps->Emit(1);
    // One step of a second is half of the 2 second life. Gravity gives -9.81 * 1, size is 2 * 0.5
    // = 1, and alpha fades to 0.5. Green stays at 0.5, because the colour over lifetime multiplies
    // the start colour instead of replacing it.
    engine.Step(1.0f);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);  // half way through its life
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);

    ps->damping.enabled = true;
    ps->damping.drag = 2.0f;
    // Gravity is switched off so that only drag changes the speed from here on.
    ps->main.gravityModifier = 0.0f;
    float vy = ps->particles()[0].velocity.y;
    // Drag decays the speed exponentially: 2 * 0.5 s gives a factor of exp(-1), about 0.37. At 1.5
    // s the particle is still within its life.
    engine.Step(0.5f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, vy * std::exp(-1.0f), 1e-3f);
}

TEST_F(ParticleFixture, SwitchedOffClearsAndPlayOnAwakePlaysAgain) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.loop = false;
        p.main.duration = 0.2f;
        p.main.startLifetime = 0.5f;
        p.emission.bursts = {BurstAt(0.0f, 6)};
    });
    engine.Step(kDt);
    EXPECT_EQ(ps->particleCount(), 6);
    // The particles go at once, with no frame in between.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    // Play on awake restarts the clock, so the burst at 0 fires again and gives 6 new particles,
    // not 12.
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleFixture, SteadyPlayKeepsItsParticleBuffer) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.maxParticles = 200;
        p.main.startLifetime = 0.5f;
        p.emission.rateOverTime = 300.0f;
    });
    // By now about 300 * 0.2 = 60 particles are alive, while the steady state is 300 * 0.5 = 150.
    // The buffer must already have room for that growth, or its address would change during the
    // longer run.
    Run(0.2f);
    const Particle* data = ps->particles().data();
    std::size_t capacity = ps->particles().capacity();
    Run(2.0f);
    EXPECT_EQ(ps->particles().data(), data);
    EXPECT_EQ(ps->particles().capacity(), capacity);
}

TEST_F(ParticleFixture, SimulateAdvancesAtOnce) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.emission.rateOverTime = 10.0f;
    });
    // Advances the system a whole second inside the call, with no engine step, so 10 particles
    // exist when it returns. The system is left playing, though it was not set to play on awake.
    ps->Simulate(1.0f, true, true);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_TRUE(ps->IsPlaying());
}

}  // namespace
}  // namespace eng
