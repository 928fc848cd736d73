/*
 * Follows a particle burst from the pool, through its life, and back to the pool without anyone
 * returning it. The template pairs a short, non-looping particle system with the component that
 * watches it, and the test steps frames until the object goes inactive.
 */
#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "core/RepoolParticles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace {

TEST(RepoolParticles, ABurstGoesBackToThePoolOnceItsLastParticleHasDied) {
    eng::Engine engine;
    eng::GameObject* burst = engine.CreateTemplate("Burst");
    auto* ps = burst->AddComponent<eng::ParticleSystem>();
    ps->main.duration = 0.2f;
    ps->main.loop = false;
    ps->main.startLifetime = eng::MinMaxCurve(0.3f);
    // The steady rate is 0, so all the particles come from the burst below and die at about the
    // same time.
    ps->emission.rateOverTime = eng::MinMaxCurve(0.0f);
    ps->emission.bursts = {eng::ParticleSystem::Burst{0.0f, 12, 1, 0.01f, 1.0f}};
    burst->AddComponent<RepoolParticles>();
    ObjectPool* pool = nullptr;
    engine.Build([&] {
        pool = engine.CreateObject("Pool")->AddComponent<ObjectPool>();
        pool->objectsToPool = {{"Coin Blast", 1, burst}};
    });

    eng::GameObject* taken = pool->GetFromPool("Coin Blast");
    taken->transform().localPosition = {3, 0, 0};
    int frames = 0;
    // The limit of 600 frames, or 10 s, ends the loop if the burst is not returned.
    while (taken->activeSelf() && frames < 600) {
        engine.Step(1.0f / 60);
        ++frames;
        if (frames == 10) {
            EXPECT_GT(taken->GetComponent<eng::ParticleSystem>()->particleCount(), 0);
        }
    }
    EXPECT_FALSE(taken->activeSelf());
    // Not before the particles could have died, and not long after.
    EXPECT_GE(frames, 18);
    // The lifetime of 0.3 s is 18 frames of 1/60 s, the lower bound; 40 frames are about 0.67 s.
    EXPECT_LE(frames, 40);
    EXPECT_EQ(pool->IdleCount("Coin Blast"), 1);
    EXPECT_EQ(taken->transform().parent(), &pool->transform());

    // Handed out again, it plays again.
    EXPECT_EQ(pool->GetFromPool("Coin Blast"), taken);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_GT(taken->GetComponent<eng::ParticleSystem>()->particleCount(), 0);
}

}  // namespace
