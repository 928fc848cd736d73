/*
 * Checks the text a ResourceDisplay writes for a ledger: the compact amount and, when asked for,
 * the income per second. The displays listen to OnResourceUpdate, and their texts are read
 * straight after a ledger call with no engine step between, so the refresh has to happen inside
 * that call.
 */
#include <gtest/gtest.h>

#include "economy/ResourceDisplay.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace {

class ResourceDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Build([&] {
            ledger = engine.CreateObject("Ledger")->AddComponent<ResourceManager>();
            ledger->startingResources = {12345.0, 3.0, 0.0};
            ledger->baseResourceGeneration = 1.0;
            matter = MakeDisplay(Resource::Matter, true);
            antimatter = MakeDisplay(Resource::Antimatter, false);
        });
        engine.Step(1.0f / 60);
    }

    eng::Text* MakeDisplay(Resource type, bool withRate) {
        eng::GameObject* go = engine.CreateObject("Display");
        auto* display = go->AddComponent<ResourceDisplay>();
        display->resourceDisplay = go->AddComponent<eng::Text>();
        display->toDisplay = type;
        display->displayGenerationRate = withRate;
        return display->resourceDisplay;
    }

    eng::Engine engine;
    ResourceManager* ledger = nullptr;
    eng::Text* matter = nullptr;
    eng::Text* antimatter = nullptr;
};

TEST_F(ResourceDisplayTest, ShowsTheAmountAndOptionallyTheIncome) {
    EXPECT_EQ(antimatter->text(), "3");
    EXPECT_EQ(matter->text(), "12.3k (0/sec)");
}

TEST_F(ResourceDisplayTest, RefreshesOnEveryLedgerChangeWithAllFourFactors) {
    ledger->AddToResourceGenerationRate(4, 10.0f);  // 160 per second before multipliers
    EXPECT_EQ(matter->text(), "12.3k (160/sec)");
    ledger->ModifyResourceGenerationMultiplier(1.0f);
    ledger->ModifyTemporaryGenerationMultiplier(1.0f);
    ledger->SetPrestigeGenerationMultiplier(2.0f);
    // Setting the prestige factor also rescales the stored rate, here 160 / (2 x 1) x (2 x 2) =
    // 320. The income is then 320 x 2 x 2 x 2 = 2560, the last three being the generation,
    // temporary and prestige factors.
    EXPECT_EQ(matter->text(), "12.3k (2.56k/sec)");
    ledger->AddResource(1000000.0, Resource::Antimatter);
    EXPECT_EQ(antimatter->text(), "1m");
    EXPECT_TRUE(ledger->RemoveResource(12345.0, Resource::Matter));
    EXPECT_EQ(matter->text(), "0 (2.56k/sec)");
}

TEST_F(ResourceDisplayTest, ADestroyedDisplayStopsListening) {
    engine.Destroy(antimatter->gameObject());
    engine.Step(1.0f / 60);
    // The one handler left is the matter display's, so the change below must not reach the
    // destroyed text.
    EXPECT_EQ(ledger->OnResourceUpdate.Count(), 1u);
    ledger->AddResource(1.0, Resource::Antimatter);
}

}  // namespace
