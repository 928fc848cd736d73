/*
 * Drives the ledger of three amounts directly: adding and removing, rates and multipliers, saving
 * and loading, and reset. The fixture writes every event into one list as text, so a test can
 * check the order of events as well as which were raised. Rates start from the base generation,
 * doubled per planet level and scaled by multipliers, of which the temporary one is left out of
 * some results. The last two tests build their own engine, one to follow a solar system's events
 * and one to read the reported state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveDataWrapper.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/save/TaggedStore.h"
#include "progression/MilestoneUpgradeManager.h"
#include "solar/SolarSystemManager.h"

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::Clear();
        engine.Build([&] {
            ledger = engine.CreateObject("Ledger")->AddComponent<ResourceManager>();
            ledger->startingResources = {50.0, 0.0, 0.0};
            ledger->baseResourceGeneration = 1.0;
        });
        // The handlers below are attached after this first step, so nothing raised while the
        // ledger starts gets into the list.
        engine.Step(1.0f / 60);
        ledger->OnResourceUpdate.SubscribeForever([this] { events.push_back("update"); });
        ledger->OnResourceAdded.SubscribeForever([this](double amount, Resource type) {
            events.push_back(Describe("added", amount, type));
        });
        ledger->OnResourceRemoved.SubscribeForever([this](double amount, Resource type) {
            events.push_back(Describe("removed", amount, type));
        });
    }

    // Multiplying by 100 before the cut to int keeps two decimals without printing a
    // floating-point number: 2.5 of Plasma added reads "added 250 2".
    static std::string Describe(const char* what, double amount, Resource type) {
        return std::string(what) + " " + std::to_string(static_cast<int>(amount * 100)) + " " +
               std::to_string(static_cast<int>(type));
    }

    // Loads through a store held in memory, under the same tag that Save writes.
    void LoadText(const std::string& text) {
        eng::TaggedStore store;
        store.Set("resources", text);
        ledger->Load(LoadDataWrapper(store));
    }

    eng::Engine engine;
    ResourceManager* ledger = nullptr;
    std::vector<std::string> events;
};

TEST_F(ResourceManagerTest, CreationCopiesTheStartingAmounts) {
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 50.0);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Antimatter), 0.0);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Plasma), 0.0);
    EXPECT_EQ(ResourceManager::Instance(), ledger);
}

// The whole amount may be spent: having exactly the price is enough. The event text shows 10.00 as
// 1000.
TEST_F(ResourceManagerTest, RemovingExactlyTheWholeAmountLeavesZero) {
    ledger->resourceAmount[0] = 10.0;
    EXPECT_TRUE(ledger->RemoveResource(10.0, Resource::Matter));
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "removed 1000 0"}));
}

// A removal is all or nothing. With 9.99 against a price of 10, the amount stays and no listener
// hears of the attempt.
TEST_F(ResourceManagerTest, RemovingMoreThanThereIsChangesNothingAndRaisesNothing) {
    ledger->resourceAmount[0] = 9.99;
    EXPECT_FALSE(ledger->RemoveResource(10.0, Resource::Matter));
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 9.99);
    EXPECT_TRUE(events.empty());
}

TEST_F(ResourceManagerTest, AddingRaisesUpdateThenAdded) {
    ledger->AddResource(2.5, Resource::Plasma);
    // Without a resource named, the amount goes to Matter, which is type 0 in the event text.
    ledger->AddResource(1.25f);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Plasma), 2.5);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 51.25);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "added 250 2", "update", "added 125 0"}));
}

TEST_F(ResourceManagerTest, GenerateResourceAppliesEveryMultiplier) {
    // The argument is added to the multiplier's starting 1, making 2. A level 3 planet then yields
    // 1 x 8 x 2 = 16, taking 50 to 66.
    ledger->ModifyTemporaryGenerationMultiplier(1.0f);
    // Changing the multiplier raised an update of its own, which would otherwise head the list
    // checked below.
    events.clear();
    ledger->GenerateResource(3);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 66.0);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "added 1600 0"}));

    ledger->ModifyResourceGenerationMultiplier(0.5f);
    ledger->SetPrestigeGenerationMultiplier(3.0f);
    EXPECT_DOUBLE_EQ(ledger->GetResourceRateForLevel(2), 4.0 * 1.5 * 3.0);  // without the boost
    // The boost of 2 does count here: 4 x 1.5 x 3 x 2 = 36, so the amount goes from 66 to 102.
    ledger->GenerateResource(2);
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Matter), 66.0 + 4.0 * 1.5 * 3.0 * 2.0);
}

TEST_F(ResourceManagerTest, OutputForSecondsIsCutToWholeMatterWithoutTheBoost) {
    struct Row {
        double rate;
        double seconds;
        double expected;
    };
    // The products are 90, 0.6 and about 6.67, and the fraction is dropped, not rounded.
    for (Row r : {Row{1.5, 60, 90}, Row{0.01, 60, 0}, Row{2.0 / 3.0, 10, 6}}) {
        ledger->resourceGenerationRate = r.rate;
        // Set only to show that it is ignored; were it counted, the first row would give 360.
        ledger->temporaryRateMultiplier = 4.0f;
        EXPECT_EQ(ledger->GetOutputForSeconds(r.seconds), r.expected) << r.rate;
    }
}

TEST_F(ResourceManagerTest, RateFollowsPlanetsAndMultipliers) {
    ledger->AddToResourceGenerationRate(2, 0.5f);   // 1 x 4 x 0.5
    ledger->AddToResourceGenerationRate(0, 0.25f);  // 1 x 1 x 0.25
    EXPECT_DOUBLE_EQ(ledger->resourceGenerationRate, 2.25);
    // Removal subtracts what the same level and fraction would add, so a caller must pass the pair
    // it added with for the rate to come out even.
    ledger->RemoveFromResourceGenerationRate(0, 0.25f);
    EXPECT_DOUBLE_EQ(ledger->resourceGenerationRate, 2.0);

    ledger->ModifyResourceGenerationMultiplier(1.0f);   // 2
    ledger->ModifyTemporaryGenerationMultiplier(2.0f);  // 3
    // The two multipliers are applied when the rate is read, giving 12, while the stored rate is
    // still 2.
    EXPECT_DOUBLE_EQ(ledger->GetGenerationRate(), 2.0 * 2.0 * 3.0);
    EXPECT_FLOAT_EQ(ledger->GetMultiplier(), 2.0f);

    // The prestige multiplier rescales the stored rate from the old factor to the new one.
    ledger->SetPrestigeGenerationMultiplier(1.5f);
    // The generation multiplier of 2 is in both the old and the new factor and cancels out, so the
    // stored rate grows by 1.5 alone, from 2 to 3.
    EXPECT_DOUBLE_EQ(ledger->resourceGenerationRate, 2.0 / (2.0 * 1.0) * (2.0 * 1.5));
    // 2 x 1.5, without the temporary 3.
    EXPECT_FLOAT_EQ(ledger->GetMultiplier(), 3.0f);

    ledger->ResetGenerationRate();
    EXPECT_EQ(ledger->resourceGenerationRate, 0.0);
    // Two additions, one removal, two multiplier changes and the prestige change make six.
    EXPECT_EQ(std::count(events.begin(), events.end(), "update"), 6);  // not for the reset
}

TEST_F(ResourceManagerTest, SavesTheThreeAmountsAsInvariantNumberText) {
    // All three are exact in binary, so the text can be compared whole and must load back to equal
    // values. The decimal sign has to be a point, as the comma separates the amounts.
    ledger->resourceAmount = {1234.5, 3.0, 0.125};
    eng::TaggedStore store;
    SaveDataWrapper wrapper(store);
    ledger->Save(wrapper);
    EXPECT_EQ(store.Get<std::string>("resources", ""), "1234.5,3,0.125");

    // Overwritten first, so that the values checked below can only have come from the store.
    ledger->resourceAmount = {1.0, 1.0, 1.0};
    ledger->Load(LoadDataWrapper(store));
    EXPECT_EQ(ledger->resourceAmount, (std::array<double, 3>{1234.5, 3.0, 0.125}));
}

TEST_F(ResourceManagerTest, BadPartsOfTheSavedTextFallBackPerPosition) {
    // Different for each position, so a fallback taken from the wrong one shows up.
    ledger->startingResources = {50.0, 7.0, 9.0};
    struct Row {
        const char* text;
        std::array<double, 3> expected;
    };
    // Text is split at commas and each part judged alone. A missing, empty or unreadable part
    // takes its own starting amount, and a fourth part is ignored. 1e400 is too large for a
    // double, and NaN and negative amounts are refused too. "1,5;2,3" splits into 1, "5;2" and 3,
    // so only the middle one falls back.
    const Row rows[] = {
        {"1200.5,3", {1200.5, 3.0, 9.0}},    {"abc,5,6", {50.0, 5.0, 6.0}},
        {"1,,2", {1.0, 7.0, 2.0}},           {"", {50.0, 7.0, 9.0}},
        {"1,2,3,4", {1.0, 2.0, 3.0}},        {"1e400,NaN,-5", {50.0, 7.0, 9.0}},
        {"1.5E+20,1,2", {1.5e20, 1.0, 2.0}}, {"1,5;2,3", {1.0, 7.0, 3.0}},
    };
    for (const Row& r : rows) {
        // No row expects -1, so a position that Load failed to write would be noticed.
        ledger->resourceAmount = {-1.0, -1.0, -1.0};
        events.clear();
        LoadText(r.text);
        EXPECT_EQ(ledger->resourceAmount, r.expected) << '"' << r.text << '"';
        EXPECT_EQ(events, std::vector<std::string>{"update"});
    }
    EXPECT_TRUE(eng::Log::Contains(
        "Saved resources 0 value \"abc\" is not valid; the starting amount is used."));
    EXPECT_TRUE(eng::Log::Contains(
        "Saved resources 2 value \"-5\" is not valid; the starting amount is used."));
}

// Minus zero compares equal to zero, so checking the amounts could not tell them apart. The text
// written by Save can.
TEST_F(ResourceManagerTest, MinusZeroLoadsAsZeroAndIsNeverWrittenBack) {
    LoadText("-0,-0,5");
    eng::TaggedStore store;
    SaveDataWrapper wrapper(store);
    ledger->Save(wrapper);
    EXPECT_EQ(store.Get<std::string>("resources", ""), "0,0,5");
}

TEST_F(ResourceManagerTest, LoadingWithoutTheTagOrWithAnotherKindOfValue) {
    ledger->resourceAmount = {5.0, 6.0, 7.0};
    eng::TaggedStore store;
    // An absent tag is not an error: the current amounts stay and no update is raised.
    ledger->Load(LoadDataWrapper(store));
    EXPECT_EQ(ledger->resourceAmount, (std::array<double, 3>{5.0, 6.0, 7.0}));
    EXPECT_TRUE(events.empty());

    // A tag that is present but holds a number is different: all three amounts go back to their
    // starting values.
    store.Set("resources", 12.0);
    ledger->Load(LoadDataWrapper(store));
    EXPECT_EQ(ledger->resourceAmount, ledger->startingResources);
    EXPECT_TRUE(eng::Log::Contains("Saved resources is not a text; its value was not used."));
}

TEST_F(ResourceManagerTest, ResetScalesStartingMatterByFiveToTheStartingLevel) {
    MilestoneUpgradeManager* upgrades = nullptr;
    engine.Build([&] {
        upgrades = engine.CreateObject("Upgrades")->AddComponent<MilestoneUpgradeManager>();
        upgrades->resourceManager = ledger;
    });
    eng::TaggedStore store;
    store.Set("startingPlanetLevel", std::int32_t{2});
    upgrades->Load(LoadDataWrapper(store));
    // Stops the test here if the level did not load, since the 1250 below depends on it: 50 x 5 x
    // 5.
    ASSERT_EQ(MilestoneUpgradeManager::CurrentStartingPlanetLevel(), 2);

    ledger->resourceAmount = {3.0, 42.0, 8.0};
    // Clears whatever building and loading raised, so the final check is about Reset alone.
    events.clear();
    ledger->Reset();
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 1250.0);
    // Reset touches Matter only, so the other two keep what they had.
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Antimatter), 42.0);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Plasma), 8.0);
    EXPECT_TRUE(events.empty());
}

// With no upgrade manager in the engine the factor is 1, so Matter returns to its plain 50.
TEST_F(ResourceManagerTest, ResetWithoutUpgradesRestoresTheStartingMatter) {
    ledger->resourceAmount[0] = 1e9;
    ledger->Reset();
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 50.0);
}

TEST(ResourceManagerSolar, FollowsPlanetsEnteringAndLeavingRingsUntilDestroyed) {
    eng::Engine engine;
    SolarSystemManager* solar = nullptr;
    ResourceManager* ledger = nullptr;
    engine.Build([&] {
        solar = engine.CreateObject("Solar")->AddComponent<SolarSystemManager>();
        ledger = engine.CreateObject("Ledger")->AddComponent<ResourceManager>();
        ledger->baseResourceGeneration = 2.0;
    });
    engine.Step(1.0f / 60);
    // Level 3 doubles the base three times: 2 x 8 x 0.5 = 8. The matching removal must bring the
    // rate back to 0.
    solar->PlanetAdded.Invoke(3, 0.5f);
    EXPECT_DOUBLE_EQ(ledger->resourceGenerationRate, 2.0 * 8.0 * 0.5);
    solar->PlanetRemoved.Invoke(3, 0.5f);
    EXPECT_DOUBLE_EQ(ledger->resourceGenerationRate, 0.0);

    // The solar system outlives the ledger here. A handler still attached would run on a destroyed
    // object when PlanetAdded is raised again below.
    engine.Destroy(ledger->gameObject());
    engine.Step(1.0f / 60);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    solar->PlanetAdded.Invoke(1, 1.0f);  // no handler left behind
}

TEST(ResourceManagerState, ReportsAmountsRateAndMultiplier) {
    eng::Engine engine;
    ResourceManager* ledger = nullptr;
    engine.Build([&] { ledger = engine.CreateObject("Ledger")->AddComponent<ResourceManager>(); });
    ledger->resourceAmount = {12.5, 3.0, 1.0};
    ledger->resourceGenerationRate = 4.0;
    ledger->temporaryRateMultiplier = 2.0f;
    ledger->resourceGenerationMultiplier = 1.5f;
    nlohmann::json state = nlohmann::json::object();
    ledger->ReportState(state);
    EXPECT_EQ(state["resources"]["matter"], 12.5);
    EXPECT_EQ(state["resources"]["antimatter"], 3.0);
    EXPECT_EQ(state["resources"]["plasma"], 1.0);
    // The reported rate includes both multipliers, 4 x 2 x 1.5, whereas the reported multiplier
    // leaves out the temporary 2.
    EXPECT_EQ(state["rate"], 12.0);
    EXPECT_EQ(state["multiplier"], 1.5);
}

}  // namespace
