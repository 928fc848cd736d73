/*
 * Runs the registered scenes on the fixture's engine and looks at what the economy needs there:
 * the ledger, its displays, the pools, sounds, toasts and tracked statistics. A test that needs a
 * broken save or different content puts it in place first and then calls Launch, which loads scene
 * 0. From there the tests reach the live objects through their static Instance accessors and read
 * display text by scene path. Content overrides are set through static calls, so they would
 * outlive a test if the fixture did not clear them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/AudioManager.h"
#include "core/MessageHandler.h"
#include "core/NumberFormat.h"
#include "core/ObjectPool.h"
#include "core/RepoolParticles.h"
#include "core/StatTracking.h"
#include "economy/FloatingText.h"
#include "economy/ResourceManager.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "scenes/PlaySceneContext.h"
#include "scenes/Scenes.h"
#include "core/GameStateManager.h"
#include "platform/Input.h"
#include "tests/core/CoreFixture.h"

namespace {

// The play scene as the game builds it, looked at for what the economy module put in.
class EconomyModuleTest : public CoreFixture {
protected:
    // Without the clearing, amounts such as the 80, 1, 2 of the last test could become the start
    // of whichever test runs next in the same process.
    void TearDown() override {
        eng::Content::ClearOverrides();
        CoreFixture::TearDown();
    }
    // Save files and overrides must be ready before this call, since the scene is loaded inside
    // it. The two frames let the new objects run before anything is checked.
    void Launch() {
        scenes::RegisterAll(*engine);
        engine->LoadSceneNow(0);
        Frames(2);
    }
    std::string DisplayText(const char* name) {
        eng::GameObject* go = engine->FindByPath(std::string("HUD/ResourceBar/") + name);
        eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
};

TEST_F(EconomyModuleTest, TheLedgerStartsFromContentAndTheBarShowsIt) {
    Launch();
    ResourceManager* ledger = ResourceManager::Instance();
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->startingResources, (std::array<double, 3>{50.0, 0.0, 0.0}));
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 50.0);
    EXPECT_EQ(DisplayText("MatterDisplay"), "50 (0/sec)");
    EXPECT_EQ(DisplayText("AntimatterDisplay"), "0");
    EXPECT_EQ(DisplayText("PlasmaDisplay"), "0");

    // No frame runs between these calls and the checks below, so the displays have to follow the
    // ledger's events at once rather than on the next update.
    ledger->AddResource(1234.0, Resource::Antimatter);
    ledger->AddToResourceGenerationRate(0, 0.5f);
    EXPECT_EQ(DisplayText("AntimatterDisplay"), "1.23k");
    // The expected rate is formatted from the ledger's own value, so this holds for whatever base
    // generation the content sets.
    EXPECT_EQ(DisplayText("MatterDisplay"),
              "50 (" + NumberFormat::CurrencyToString(ledger->GetGenerationRate()) + "/sec)");
    ASSERT_NE(StatTracking::Instance(), nullptr);
    EXPECT_EQ(StatTracking::Instance()->TrackedStats,
              (std::vector<std::string>{"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"}));
}

TEST_F(EconomyModuleTest, EveryPoolIsFilledWithWorkingCopies) {
    Launch();
    ObjectPool* pool = ObjectPool::Instance();
    ASSERT_NE(pool, nullptr);
    for (const char* id :
         {"Audio Source", "Floating Text", "Mass Text", "Coin Blast", "Spawn Particles"})
        EXPECT_GT(pool->IdleCount(id), 0) << id;

    for (const char* id : {"Floating Text", "Mass Text"}) {
        eng::GameObject* go = pool->GetFromPool(id);
        auto* floating = go->GetComponent<FloatingText>();
        ASSERT_NE(floating, nullptr) << id;
        ASSERT_NE(floating->text, nullptr) << id;
        // The text must belong to this very copy. A copy still pointing at another object's text
        // would pass the null check but write its words elsewhere.
        EXPECT_TRUE(floating->text->gameObject()->transform().IsChildOf(&go->transform())) << id;
        floating->UpdateText("+5 Mass");
        EXPECT_EQ(floating->text->text(), "+5 Mass");
        // A curve whose last key is at time 0 would finish inside UpdateText and never be seen.
        // Ending at value 0 means the text has shrunk to nothing when it leaves.
        EXPECT_GT(floating->displayAnim.LastKeyTime(), 0.0f);
        EXPECT_EQ(floating->displayAnim.Evaluate(floating->displayAnim.LastKeyTime()), 0.0f) << id;
    }
    for (const char* id : {"Coin Blast", "Spawn Particles"}) {
        eng::GameObject* go = pool->GetFromPool(id);
        ASSERT_NE(go->GetComponent<eng::ParticleSystem>(), nullptr) << id;
        EXPECT_NE(go->GetComponent<RepoolParticles>(), nullptr) << id;
        // Counted after the object was taken, so its return must raise the count by exactly one.
        const int idle = pool->IdleCount(id);
        // Stops as soon as the effect switches itself off; 180 frames is the limit that keeps an
        // endless effect from hanging the test.
        for (int i = 0; i < 180 && go->activeSelf(); ++i)
            Frames(1);
        EXPECT_FALSE(go->activeSelf()) << id << " never finished";
        EXPECT_EQ(pool->IdleCount(id), idle + 1) << id;
    }
}

TEST_F(EconomyModuleTest, EveryNamedSoundHasRecordings) {
    Launch();
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    for (const char* name :
         {"Click", "ResourceGenerated", "PlanetPickup", "PlanetDrop", "MergePlanets",
          "DestroyPlanet", "HighlightOrbit", "Warp", "WormholeSpawn", "PortalSpawn",
          "SpaceshipSpawn", "SpaceshipDespawn", "MessageShow"}) {
        // Looked up with find because operator[] would insert an empty entry for a missing name.
        auto it = audio->sfxLookup.find(name);
        ASSERT_NE(it, audio->sfxLookup.end()) << name;
        EXPECT_FALSE(it->second.empty()) << name;
    }
    EXPECT_GT(audio->sfxLookup["ResourceGenerated"].size(), 1u);
}

TEST_F(EconomyModuleTest, FiveToastsAndABrokenSaveIsToldAsOne) {
    // The folder has to exist first, as opening an ofstream does not create it.
    std::filesystem::create_directories(saveFile->Path().parent_path());
    std::ofstream(saveFile->Path()) << "this is not a save file";
    Launch();
    MessageHandler* messages = MessageHandler::Instance();
    ASSERT_NE(messages, nullptr);
    // The title card covers the first start: the toast waits for it, so the player sees it.
    ASSERT_EQ(GameStateManager::Instance()->CurrentState(), GameState::SplashScreen);
    Frames(60);
    EXPECT_TRUE(messages->ShownMessages().empty());
    const eng::vec2 middle(engine->screenWidth / 2.0f, engine->screenHeight / 2.0f);
    // Press and release go into separate frames, so the game sees a complete tap, which ends the
    // title card.
    engine->input().PushPointer(eng::PointerPhase::Down, 0, middle);
    Frames(1);
    engine->input().PushPointer(eng::PointerPhase::Up, 0, middle);
    Frames(2);
    ASSERT_NE(GameStateManager::Instance()->CurrentState(), GameState::SplashScreen);
    ASSERT_EQ(messages->ShownMessages().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and the message may go on after it.
    EXPECT_EQ(messages->ShownMessages()[0].rfind(
                  "Your save could not be read, so a new game was started.", 0),
              0u);
    // One toast is already up, so six more would make seven; the count below shows that five is
    // the limit.
    for (int i = 0; i < 6; ++i)
        messages->ShowMessage("Orbit already occupied...");
    EXPECT_EQ(messages->ShownMessages().size(), 5u);
}

TEST_F(EconomyModuleTest, ContentDecidesTheStartAndTheTrackedStatistics) {
    // Every value differs from the usual start of 50, 0, 0, so a ledger that ignored the override
    // would be noticed.
    eng::Content::Override("economy", {{"startingResources", {80, 1, 2}},
                                       {"baseResourceGeneration", 3},
                                       {"trackedStats", {"MergesCompleted", "MaxPlanetLevel"}}});
    Launch();
    ResourceManager* ledger = ResourceManager::Instance();
    EXPECT_EQ(ledger->resourceAmount, (std::array<double, 3>{80.0, 1.0, 2.0}));
    EXPECT_EQ(ledger->baseResourceGeneration, 3.0);
    // A list without a statistic the game writes gets it added.
    EXPECT_EQ(StatTracking::Instance()->TrackedStats,
              (std::vector<std::string>{"MergesCompleted", "MaxPlanetLevel", "PlanetsSpawned"}));
    EXPECT_TRUE(eng::Log::Contains("Tracked statistics lack PlanetsSpawned; it is added."));
}

}  // namespace
