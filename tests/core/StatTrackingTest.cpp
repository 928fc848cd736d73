/*
 * Checks how named statistics are set, changed, announced to subscribers and turned into the saved
 * "Stats" text, a list of name,value entries joined by semicolons. Most tests talk to one
 * StatTracking component directly and pass text through a temporary store, so that a save or load
 * can be compared as a plain string. The last test instead commits a store to the save file before
 * the scene is built and lets a frame load it, with a ResourceManager alongside to show that the
 * damage stays local.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/SaveDataWrapper.h"
#include "core/StatTracking.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/save/TaggedStore.h"
#include "tests/core/CoreFixture.h"

namespace {

// The order matters: the saved text follows this list, so reordering it changes the expected
// strings below.
const std::vector<std::string> kGameStats = {"MaxPlanetLevel", "PlanetsSpawned", "MergesCompleted"};

class StatTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::Clear();
        engine.Build([&] {
            stats = engine.CreateObject("Stats")->AddComponent<StatTracking>();
            stats->TrackedStats = kGameStats;
        });
    }

    std::string SavedText() {
        eng::TaggedStore store;
        SaveDataWrapper wrapper(store);
        stats->Save(wrapper);
        return store.Get<std::string>("Stats", "<none>");
    }

    void LoadText(const std::string& text) {
        eng::TaggedStore store;
        store.Set("Stats", text);
        stats->Load(LoadDataWrapper(store));
    }

    eng::Engine engine;
    StatTracking* stats = nullptr;
};

TEST_F(StatTrackingTest, AFreshStartSavesEveryTrackedNameWithZero) {
    EXPECT_EQ(SavedText(), "MaxPlanetLevel,0;PlanetsSpawned,0;MergesCompleted,0");
}

TEST_F(StatTrackingTest, SavesInTheOrderOfTheTrackedList) {
    stats->SetStat("MaxPlanetLevel", 12);
    stats->ModifyStat("PlanetsSpawned", 340);
    stats->ModifyStat("MergesCompleted", 160);
    stats->ModifyStat("MergesCompleted", 1);
    EXPECT_EQ(SavedText(), "MaxPlanetLevel,12;PlanetsSpawned,340;MergesCompleted,161");
    stats->SetStat("PlanetsSpawned", 0.5);
    EXPECT_EQ(SavedText(), "MaxPlanetLevel,12;PlanetsSpawned,0.5;MergesCompleted,161");
}

TEST_F(StatTrackingTest, LoadingRaisesTheChangeEventOfEachLoadedStatistic) {
    std::vector<std::pair<std::string, double>> heard;
    // Holds the connections through both loads, because resetting one ends its subscription.
    std::vector<eng::Connection> kept;
    for (const std::string& name : kGameStats)
        kept.push_back(stats->SubscribeToStatChangeEvent(
            name, [&heard, name](double v) { heard.emplace_back(name, v); }));
    // Only one name is in the text, so only its event may be raised; the other two stay at zero
    // silently.
    LoadText("MaxPlanetLevel,5");
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, double>>{{"MaxPlanetLevel", 5.0}}));
    EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 5.0);
    EXPECT_EQ(stats->GetStat("PlanetsSpawned"), 0.0);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 0.0);

    heard.clear();
    // The text runs against the tracked order, which shows that events follow the order of the
    // loaded entries and not the list.
    LoadText("MergesCompleted,3;MaxPlanetLevel,7");
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, double>>{{"MergesCompleted", 3.0},
                                                                  {"MaxPlanetLevel", 7.0}}));
}

TEST_F(StatTrackingTest, LoadingNothingOrAnEmptyTextChangesNothing) {
    stats->SetStat("MaxPlanetLevel", 4);
    eng::TaggedStore empty;
    // Two different cases: here the tag is absent, and on the next line it is present but holds no
    // entries. Both must leave the 4 alone.
    stats->Load(LoadDataWrapper(empty));
    LoadText("");
    EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 4.0);
}

TEST_F(StatTrackingTest, ABadEntryIsSkippedWithALogLineAndTheOthersLoad) {
    // The middle entry of "MaxPlanetLevel,3;<bad>;MergesCompleted,2" in every damaged form.
    for (const char* bad :
         {"PlanetsSpawned,x", "PlanetsSpawned", "PlanetsSpawned,1,2", "PlanetsSpawned,NaN",
          "PlanetsSpawned,Infinity", "PlanetsSpawned,-4", ",5", "PlanetsSpawned,"}) {
        // Without this, a message from the previous round could satisfy the log check.
        eng::Log::Clear();
        stats->SetStat("MaxPlanetLevel", 0);
        // A nonzero start tells a skipped entry from one read as zero or read in part:
        // "PlanetsSpawned,1,2" must leave 9, not 1.
        stats->SetStat("PlanetsSpawned", 9);
        stats->SetStat("MergesCompleted", 0);
        LoadText(std::string("MaxPlanetLevel,3;") + bad + ";MergesCompleted,2");
        EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 3.0) << bad;
        EXPECT_EQ(stats->GetStat("PlanetsSpawned"), 9.0) << bad;
        EXPECT_EQ(stats->GetStat("MergesCompleted"), 2.0) << bad;
        EXPECT_TRUE(eng::Log::Contains(std::string("Saved Stats value \"") + bad +
                                       "\" is not valid; that entry was skipped."))
            << bad;
        // Saving again shows that the bad entry left no trace, such as a nameless statistic from
        // ",5".
        EXPECT_EQ(SavedText(), "MaxPlanetLevel,3;PlanetsSpawned,9;MergesCompleted,2") << bad;
    }
}

TEST_F(StatTrackingTest, EmptyEntriesAndMinusZeroLoadAsNothingAndZero) {
    LoadText(";MaxPlanetLevel,-0;;PlanetsSpawned,4;");
    // The text is compared because -0.0 == 0.0 holds for doubles, so a value check would miss a
    // saved "-0".
    EXPECT_EQ(SavedText(), "MaxPlanetLevel,0;PlanetsSpawned,4;MergesCompleted,0");
}

TEST_F(StatTrackingTest, SetStatWithTheSameValueStillRaisesTheEvent) {
    int raised = 0;
    eng::Connection c =
        stats->SubscribeToStatChangeEvent("MaxPlanetLevel", [&](double) { ++raised; });
    // The statistic is already zero after a fresh start, so neither call changes the value, yet
    // both must be heard.
    stats->SetStat("MaxPlanetLevel", 0);
    stats->SetStat("MaxPlanetLevel", 0);
    EXPECT_EQ(raised, 2);
}

TEST_F(StatTrackingTest, SubscribersHearChangesInOrderUntilTheyUnsubscribe) {
    std::vector<std::string> heard;
    eng::Connection first = stats->SubscribeToStatChangeEvent("MergesCompleted", [&](double v) {
        heard.push_back("first " + std::to_string(static_cast<int>(v)));
    });
    eng::Connection second = stats->SubscribeToStatChangeEvent("MergesCompleted", [&](double v) {
        heard.push_back("second " + std::to_string(static_cast<int>(v)));
    });
    stats->ModifyStat("MergesCompleted", 2);
    // Ends the first subscription between two changes. The handlers receive the new total and not
    // the amount added: 0 + 2 gives 2 for both, then 2 + 1 gives 3 for the second alone.
    first.Reset();
    stats->ModifyStat("MergesCompleted", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "second 2", "second 3"}));
}

TEST_F(StatTrackingTest, UntrackedNamesAreReportedAndIgnored) {
    EXPECT_EQ(stats->GetStat("Nope"), 0.0);
    EXPECT_TRUE(eng::Log::Contains("Stat not tracked."));
    // Clears the line logged by GetStat, so the later check needs a new one from the calls that
    // follow.
    eng::Log::Clear();
    stats->SetStat("Nope", 3);
    stats->ModifyStat("Nope", 3);
    // An unknown name yields an unconnected handle instead of a subscription.
    EXPECT_FALSE(stats->SubscribeToStatChangeEvent("Nope", [](double) {}).connected());
    EXPECT_TRUE(eng::Log::Contains("Stat not tracked."));
    EXPECT_EQ(SavedText(), "MaxPlanetLevel,0;PlanetsSpawned,0;MergesCompleted,0");

    // A name loaded from an older save is dropped at the next save.
    LoadText("Retired,4;MaxPlanetLevel,2");
    EXPECT_EQ(SavedText(), "MaxPlanetLevel,2;PlanetsSpawned,0;MergesCompleted,0");
}

TEST_F(StatTrackingTest, DefaultsSetTheMaximumLevelToZeroAndTellSubscribers) {
    // Starts at a value the default never sends, so the 0 below can only have come from the event.
    double heard = -1;
    eng::Connection c =
        stats->SubscribeToStatChangeEvent("MaxPlanetLevel", [&](double v) { heard = v; });
    stats->LoadDefault();
    EXPECT_EQ(heard, 0.0);
}

TEST_F(StatTrackingTest, ReportsEveryTrackedStatistic) {
    stats->SetStat("PlanetsSpawned", 3);
    nlohmann::json state = nlohmann::json::object();
    stats->ReportState(state);
    // The braces build a JSON object, not an array, since each inner pair begins with a string.
    EXPECT_EQ(state["stats"],
              (nlohmann::json{
                  {"MaxPlanetLevel", 0.0}, {"PlanetsSpawned", 3.0}, {"MergesCompleted", 0.0}}));
}

// Through the save system: a bad "Stats" entry costs that entry alone.
class StatsSaveFileTest : public CoreFixture {};

TEST_F(StatsSaveFileTest, ABadStatsEntryCostsThatEntryAlone) {
    eng::TaggedStore store;
    // The bad entry sits in the middle, so the one after it shows that loading carries on past the
    // failure.
    store.Set("Stats", std::string("MaxPlanetLevel,6;PlanetsSpawned,oops;MergesCompleted,9"));
    store.Set("resources", std::string("1200.5,3,0"));
    ASSERT_TRUE(saveFile->Commit(store));

    StatTracking* stats = nullptr;
    ResourceManager* ledger = nullptr;
    BuildScene([&](eng::Engine& e) {
        stats = e.CreateObject("Stats")->AddComponent<StatTracking>();
        stats->TrackedStats = kGameStats;
        ledger = e.CreateObject("Ledger")->AddComponent<ResourceManager>();
    });
    Frames(1);
    // The bad entry must be dealt with inside the component's own load; an exception reaching the
    // save system would be logged under this name.
    EXPECT_FALSE(eng::Log::Contains("Exception caught whilst loading: StatTracking"));
    EXPECT_EQ(stats->GetStat("MaxPlanetLevel"), 6.0);
    // Nothing was set before the load, so the skipped entry leaves the starting zero.
    EXPECT_EQ(stats->GetStat("PlanetsSpawned"), 0.0);
    EXPECT_EQ(stats->GetStat("MergesCompleted"), 9.0);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Matter), 1200.5);
    EXPECT_EQ(ledger->GetResourceAmount(Resource::Antimatter), 3.0);
}

}  // namespace
