// The debug panel's trigger and operations in the game frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/InputField.h"
#include "scenes/DebugBehaviour.h"
#include "tests/core/CoreFixture.h"

namespace {

// Counts scene builds and activations, so the tests can tell how often each happened and not just
// that it did.
class DebugBehaviourTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The builder runs again when the scene is reloaded, so the count goes up and both
        // pointers are set to the new scene's objects.
        BuildScene([this](eng::Engine& e) {
            ++builds;
            debug = e.CreateObject("Debug")->AddComponent<DebugBehaviour>();
            ledger = e.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
            debug->resourceManager = ledger;
        });
        Frames(1);
        // Subscribed outside the builder, so only the first scene's panel is counted; after a
        // reload the new one is not.
        debug->onActivate.SubscribeForever([this] { ++raised; });
    }
    // Clears the count first, so the result covers these frames alone: raised every frame, 5
    // frames give 5.
    int RaisedOver(int frames) {
        raised = 0;
        Frames(frames);
        return raised;
    }

    DebugBehaviour* debug = nullptr;
    ResourceManager* ledger = nullptr;
    int builds = 0;
    int raised = 0;
};

// Three fingers are not enough and the fourth starts it. Lifting any one, here the second, leaves
// three and stops it.
TEST_F(DebugBehaviourTest, MoreThanThreeFingersRaiseItEveryFrameUntilOneLifts) {
    eng::InputSystem& input = engine->input();
    for (int id = 1; id <= 3; ++id)
        input.PushPointer(eng::PointerPhase::Down, id, {100.0f * id, 300});
    EXPECT_EQ(RaisedOver(5), 0);
    input.PushPointer(eng::PointerPhase::Down, 4, {400, 300});
    EXPECT_EQ(RaisedOver(5), 5);
    input.PushPointer(eng::PointerPhase::Up, 2, {200, 300});
    EXPECT_EQ(RaisedOver(5), 0);
}

TEST_F(DebugBehaviourTest, TheOKeyRaisesItWhileHeldButNotWhileTypingInAField) {
    eng::InputSystem& input = engine->input();
    input.PushKey("O", true);
    EXPECT_EQ(RaisedOver(4), 4);
    input.PushKey("O", false);
    EXPECT_EQ(RaisedOver(3), 0);
    eng::GameObject* field = engine->CreateObject("CodeField");
    field->AddComponent<eng::InputField>();
    // Selecting the field is what silences the key, which goes down again just as before.
    input.SetSelected(field);
    input.PushKey("O", true);
    EXPECT_EQ(RaisedOver(3), 0);
}

TEST_F(DebugBehaviourTest, SpeedUpAddsOneToTheTimeScaleAndResetGoesBackToOne) {
    debug->SpeedUpTime();
    debug->SpeedUpTime();
    EXPECT_EQ(eng::Time::timeScale(), 3.0f);
    const double before = engine->time().time;
    Frames(60);
    // 60 frames make one second of real time, so at scale 3 the game's time moves on by 3.
    EXPECT_NEAR(engine->time().time - before, 3.0, 1e-4);
    debug->ResetTimeScale();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    debug->SpeedUpTime();
    EXPECT_EQ(eng::Time::timeScale(), 2.0f);
}

TEST_F(DebugBehaviourTest, AddResourcesAddsMatterOnly) {
    // The starting amount is read and not assumed to be zero. 1e6 is exact as a float, so the sums
    // can be compared exactly.
    const double matter = ledger->GetResourceAmount(Resource::Matter);
    debug->AddResources(1e6f);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), matter + 1e6);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Antimatter), 0.0);
}

TEST_F(DebugBehaviourTest, ReloadBuildsThePlaySceneAfreshWithoutTheSceneChangeSave) {
    int unloads = 0;
    GameManager::Instance()->OnSceneUnload.SubscribeForever([&] { ++unloads; });
    debug->ReloadScene();
    Frames(2);
    // One build from SetUp and one from the reload.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_EQ(unloads, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Pellion" / "saveData.txt"));
}

}  // namespace
