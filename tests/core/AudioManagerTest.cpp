/*
 * Plays named effects through an audio manager that borrows its emitters from an object pool, with
 * a null device in place of real sound output. The fixture builds a camera, a pool holding a
 * single emitter and a manager with two effects, one of three clips and one of a single clip. A
 * test calls Play, finds the borrowed emitter among the scene roots and checks its source. The
 * pool's idle count then shows whether the emitter is out (0) or back (1), and stepping the engine
 * at 60 frames a second lets a sound run out.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/ObjectPool.h"
#include "core/PoolableAudio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"

namespace {

std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
    // The buffer holds two samples for each frame, all zero, so 0.1 seconds gives a silent clip of
    // that playing time.
    const auto frames = static_cast<std::size_t>(seconds * eng::AudioClip::kSampleRate);
    return std::make_shared<eng::AudioClip>(name, std::vector<std::int16_t>(frames * 2, 0));
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_shared<eng::NullAudioDevice>();
        eng::AudioSystem::Install(engine, device);
        eng::GameObject* emitter = engine.CreateTemplate("Emitter");
        emitter->AddComponent<eng::AudioSource>();
        emitter->AddComponent<PoolableAudio>();
        clips = {Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)};
        engine.Build([&] {
            eng::GameObject* cam = engine.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<eng::Camera>();
            // Away from the origin, so that a sound placed at the camera can be told from one left
            // at a default position.
            cam->transform().localPosition = {0, 5, -30};
            pool = engine.CreateObject("Pool")->AddComponent<ObjectPool>();
            // With a single pooled emitter, one sound in play empties the pool.
            pool->objectsToPool = {{"Audio Source", 1, emitter}};
            audio = engine.CreateObject("Audio")->AddComponent<AudioManager>();
            audio->Effects = {{"Coin", clips}, {"Pop", {Clip("pop", 0.1f)}}};
        });
        engine.Step(1.0f / 60);
    }

    // The emitter that is out of the pool (pooled emitters are detached while they play).
    eng::AudioSource* Playing() {
        // Returns the first root with the pool's name, so the answer is unambiguous only while one
        // emitter is out. Null means that none is playing.
        for (eng::GameObject* root : engine.SceneRoots())
            if (root->name == "Audio Source") return root->GetComponent<eng::AudioSource>();
        return nullptr;
    }

    eng::Engine engine;
    std::shared_ptr<eng::NullAudioDevice> device;
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    ObjectPool* pool = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, PlaysAtAPositionWithAVolumeThroughAPooledEmitter) {
    audio->Play("Pop", {1, 2, 3}, 0.75f);
    eng::AudioSource* source = Playing();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip->name, "pop");
    EXPECT_FLOAT_EQ(source->volume, 0.75f);
    EXPECT_EQ(source->transform().position(), eng::vec3(1, 2, 3));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(pool->IdleCount("Audio Source"), 0);
}

TEST_F(AudioManagerTest, WithoutAPositionItPlaysAtTheCameraAtFullVolume) {
    audio->Play("Pop");
    eng::AudioSource* source = Playing();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->transform().position(), eng::vec3(0, 5, -30));
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(AudioManagerTest, TheEmitterReturnsToThePoolWhenItsSoundEnds) {
    audio->Play("Pop");
    // Three frames are 0.05 seconds, half of the clip, so the emitter must still be out. The ten
    // frames after that bring the total to about 0.22 seconds, well past the end.
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0f / 60);
    EXPECT_EQ(pool->IdleCount("Audio Source"), 0);
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 60);
    EXPECT_EQ(pool->IdleCount("Audio Source"), 1);
    EXPECT_EQ(Playing(), nullptr);
}

TEST_F(AudioManagerTest, AnUnknownNamePlaysNothing) {
    audio->Play("Nope", {0, 0, 0}, 1.0f);
    // The name is looked up without cost to the pool: a failed lookup must not leave an emitter
    // borrowed.
    EXPECT_EQ(pool->IdleCount("Audio Source"), 1);
    EXPECT_EQ(device->activeVoices(), 0);
}

TEST_F(AudioManagerTest, ThreeRecordingsAreEachUsedAboutAThirdOfTheTime) {
    // A fixed seed makes the counts below the same on each run.
    eng::Random::Seed(1234);
    std::map<std::string, int> uses;
    const int plays = 3000;
    for (int i = 0; i < plays; ++i) {
        audio->Play("Coin");
        eng::AudioSource* source = Playing();
        ASSERT_NE(source, nullptr);
        ++uses[source->clip->name];
        // No frames pass in this loop, so the emitter would not come back by itself. It is stopped
        // and returned by hand to be free for the next Play.
        source->Stop();
        pool->ReturnToPool(source->gameObject());
    }
    ASSERT_EQ(uses.size(), 3u);
    for (auto& [name, count] : uses) {
        // An even share is 1000 of 3000 plays; the bounds allow 840 to 1170.
        EXPECT_GT(count, plays * 0.28) << name;
        EXPECT_LT(count, plays * 0.39) << name;
    }
}

}  // namespace
