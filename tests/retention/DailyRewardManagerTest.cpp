/*
 * Drives the daily reward panel through saved games, a hand-set clock and button presses, then
 * checks what is offered, granted and counted. The fixture first builds the scene with the clock
 * at 15:00 on 10 March 2026; a test then loads a save or the defaults, and may move the clock and
 * run the slow tick. Loading and ticking both decide whether a reward waits, and a claim uses that
 * offer up. The place in the cycle and the count of consecutive days are separate numbers: claims
 * move the first, new days the second.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/SaveManager.h"
#include "economy/ResourceManager.h"
#include "platform/clock/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/RewardIcon.h"
#include "retention/DailyRewardManager.h"
#include "tests/planets/PlanetsFixture.h"

namespace {

class DailyRewardManagerTest : public PlanetsFixture {
protected:
    // Must run before anything else in a test, since the pointers below are null until then.
    // Calling it again builds a new scene and points them at its objects, which is how the table
    // tests start each case afresh.
    void BuildDaily(std::vector<DailyReward> cycle, PlanetsSetup setup = {}) {
        // The wiring happens inside Build because it needs the fixture's grid, planets, stats and
        // states, while the reward icons must exist once Build returns: tests read them straight
        // after.
        Build(setup, [&](eng::Engine& e) {
            clock = std::make_shared<eng::ManualClock>(
                static_cast<double>(eng::DateTime{2026, 3, 10, 15, 0, 0}.ToEpochSeconds()));
            e.SetService<eng::IClock>(clock);
            ledger = e.CreateObject("Ledger")->AddComponent<ResourceManager>();
            ledger->baseResourceGeneration = 1.0;
            for (PlanetBehaviour* planet : progression->progression)
                planet->resourceManager = ledger;
            // The cell is a template with its own label and icon children; the manager is handed
            // its RewardIcon to make the grid's cells from.
            eng::GameObject* cellGo = e.CreateTemplate("Cell");
            cellGo->AddComponent<eng::RectTransform>()->sizeDelta = eng::vec2(200, 250);
            auto* cell = cellGo->AddComponent<RewardIcon>();
            cell->Label = e.CreateObject("Label", &cellGo->transform())->AddComponent<eng::Text>();
            cell->Icon = e.CreateObject("Icon", &cellGo->transform())->AddComponent<eng::Image>();
            eng::GameObject* gridGo = e.CreateObject("DailyGrid");
            gridGo->AddComponent<eng::RectTransform>();
            open = e.CreateObject("Open")->AddComponent<eng::Button>();
            claim = e.CreateObject("Claim")->AddComponent<eng::Button>();
            daily = e.CreateObject("Daily")->AddComponent<DailyRewardManager>();
            daily->grid = &gridGo->transform();
            daily->rewardIconTemplate = cell;
            daily->currentRewardHighlighter = e.CreateObject("Marker");
            daily->rewardClaimButton = claim;
            daily->openGridButton = open;
            daily->rewards = std::move(cycle);
            daily->nodes = grid;
            daily->planets = progression;
            daily->resourceManager = ledger;
            daily->statTracking = stats;
            daily->gameStates = states;
        });
        // Gives hour-based rewards a known worth: 5 a second is 18,000 for one hour.
        ledger->resourceGenerationRate = 5.0;
    }
    // Loads as the save system would, from a save made `daysAgo` calendar days before today
    // (after it when negative: the clock was set back since).
    void LoadSavedDaysAgo(int daysAgo, const std::string& rewards = "") {
        // The save is stamped 09:00 while the clock stands at 15:00, so a save one day old is 30
        // hours old. The tests therefore depend on calendar dates, not on whole spans of 24 hours.
        eng::DateTime saved = clock->Now();
        saved.hour = 9;
        eng::DateTime t = saved;
        t.day -= daysAgo;
        // The day is changed by plain arithmetic with no carry into another month, so from the
        // 10th daysAgo may run from -18 to 9. FAIL leaves this helper alone; the calling test
        // carries on without a load.
        if (t.day < 1 || t.day > 28) FAIL() << "keep the test inside one month";
        eng::TaggedStore store;
        store.Set("timeLeft", SaveManager::SaveDateTime(t));
        // An empty text leaves the key out altogether, which stands for a save with no reward
        // counts rather than a malformed one.
        if (!rewards.empty()) store.Set("rewards", rewards);
        daily->Load(LoadDataWrapper(store));
    }
    static DailyReward R(RewardType type, RewardTier tier) { return {type, tier, false, "icon"}; }

    // Shared with the engine's clock service, so calling Set here moves the time the manager sees.
    std::shared_ptr<eng::ManualClock> clock;
    ResourceManager* ledger = nullptr;
    DailyRewardManager* daily = nullptr;
    eng::Button* open = nullptr;
    eng::Button* claim = nullptr;
};

}  // namespace

TEST_F(DailyRewardManagerTest, NineRewardsMakeThreeRowsOfFourFourAndOne) {
    std::vector<DailyReward> cycle;
    // Tiers repeat after five, so index 8 gets tier 8 % 5 = 3, Epic, which pays 20 Plasma.
    for (int i = 0; i < 9; ++i)
        cycle.push_back(R(RewardType::PremiumCurrency, static_cast<RewardTier>(i % 5)));
    BuildDaily(cycle);
    const auto& rows = daily->grid->children();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->children().size(), 4u);
    EXPECT_EQ(rows[1]->children().size(), 4u);
    EXPECT_EQ(rows[2]->children().size(), 1u);
    ASSERT_EQ(daily->icons.size(), 9u);
    EXPECT_EQ(daily->icons[8]->Label->text(), "20 Plasma");
    EXPECT_EQ(daily->icons[8]->transform().parent(), rows[2]);
}

TEST_F(DailyRewardManagerTest, TheNextRewardWrapsAroundTheCycleAndCarriesTheMarker) {
    std::vector<DailyReward> cycle;
    for (int i = 0; i < 7; ++i)
        cycle.push_back(
            R(i == 3 ? RewardType::FreePlanet : RewardType::Resources, RewardTier::Basic));
    BuildDaily(cycle);
    // The level keeps growing past the end of the cycle and is reduced on use: 10 % 7 = 3, the one
    // FreePlanet entry.
    LoadSavedDaysAgo(1, "10,4");
    EXPECT_EQ(daily->rewardLevel, 10);
    EXPECT_EQ(daily->NextReward(), &daily->rewards[3]);
    EXPECT_EQ(daily->currentRewardHighlighter->transform().parent(), &daily->icons[3]->transform());
}

TEST_F(DailyRewardManagerTest, TheDayOfTheLastSaveDecidesTheOffer) {
    struct Case {
        const char* name;
        int daysAgo;
        std::string saved;
        bool offered;
        int rewardLevel, consecutiveDays;
    };
    // With 2 days saved, the next day makes 3, while a gap of two days resets the count to 0 yet
    // still offers a reward at the same level. The broken text loses both numbers, so its day
    // count starts from 0 and the new day makes it 1.
    const Case cases[] = {
        {"same day", 0, "4,2", false, 4, 2},
        {"one day", 1, "4,2", true, 4, 3},
        {"two days", 2, "4,2", true, 4, 0},
        {"a broken saved text costs the place alone", 1, "four,2", true, 0, 1},
        // The latest save is later than today: the clock was set back.
        {"a clock set back a day", -1, "4,2", false, 4, 2},
        {"a clock set back a week", -7, "4,2", false, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildDaily({R(RewardType::Resources, RewardTier::Basic)});
        // Starts from a closed offer, so an open button after the load can only come from that
        // load.
        daily->LoadDefault();
        EXPECT_FALSE(open->gameObject()->activeSelf()) << "nothing on the first day";
        LoadSavedDaysAgo(c.daysAgo, c.saved);
        EXPECT_EQ(daily->waiting(), c.offered);
        EXPECT_EQ(open->gameObject()->activeSelf(), c.offered);
        EXPECT_EQ(daily->rewardLevel, c.rewardLevel);
        EXPECT_EQ(daily->consecutiveDays, c.consecutiveDays);
    }
}

TEST_F(DailyRewardManagerTest, AClockSetBackCountsTheDaysOnFromTheLatestSave) {
    BuildDaily({R(RewardType::Resources, RewardTier::Basic)});
    LoadSavedDaysAgo(-1, "4,2");  // saved on the 11th, the clock now says the 10th
    // The clock reaching the saved day again offers nothing; the day after it does.
    clock->Set(static_cast<double>(eng::DateTime{2026, 3, 11, 0, 0, 1}.ToEpochSeconds()));
    daily->SlowUpdate();
    EXPECT_FALSE(daily->waiting());
    clock->Set(static_cast<double>(eng::DateTime{2026, 3, 12, 0, 0, 1}.ToEpochSeconds()));
    daily->SlowUpdate();
    EXPECT_TRUE(daily->waiting());
    EXPECT_EQ(daily->consecutiveDays, 3);
}

// The largest counts a save can hold stay there: a new day and a claim add nothing past them.
TEST_F(DailyRewardManagerTest, TheLargestSavedCountsNeverOverflow) {
    BuildDaily({R(RewardType::PremiumCurrency, RewardTier::Basic)});
    // Both counts start at the top of a 32-bit int. The load passes a new day, the claim would
    // raise the level, and the later tick passes another day, so each way of adding is tried at
    // the limit.
    LoadSavedDaysAgo(1, "2147483647,2147483647");
    EXPECT_TRUE(daily->waiting());
    EXPECT_EQ(daily->consecutiveDays, 2147483647);
    claim->Press();
    EXPECT_EQ(daily->rewardLevel, 2147483647);
    clock->Set(static_cast<double>(eng::DateTime{2026, 3, 11, 0, 0, 1}.ToEpochSeconds()));
    daily->SlowUpdate();
    EXPECT_TRUE(daily->waiting());
    EXPECT_EQ(daily->consecutiveDays, 2147483647);
}

TEST_F(DailyRewardManagerTest, TheRunningCheckNoticesMidnightOnTheSlowTick) {
    BuildDaily({R(RewardType::Resources, RewardTier::Basic)});
    daily->LoadDefault();
    // Two seconds before midnight and one second after it: three seconds apart, yet the second
    // tick sees a new day.
    clock->Set(static_cast<double>(eng::DateTime{2026, 3, 10, 23, 59, 58}.ToEpochSeconds()));
    daily->SlowUpdate();
    EXPECT_FALSE(daily->waiting());
    clock->Set(static_cast<double>(eng::DateTime{2026, 3, 11, 0, 0, 1}.ToEpochSeconds()));
    daily->SlowUpdate();
    EXPECT_TRUE(daily->waiting());
    EXPECT_EQ(daily->consecutiveDays, 1);
    // Two days on at once is left for the next load.
    daily->rewardLevel = 0;
    clock->Set(static_cast<double>(eng::DateTime{2026, 3, 13, 10, 0, 0}.ToEpochSeconds()));
    daily->SlowUpdate();
    // The reward from the 11th is still unclaimed, so waiting() would be true either way; the
    // unchanged day count is what shows that the jump to the 13th was not taken as a new day.
    EXPECT_EQ(daily->consecutiveDays, 1);
}

TEST_F(DailyRewardManagerTest, ClaimsGrantByTypeAndAdvanceTheCycleOnce) {
    struct Case {
        const char* name;
        DailyReward reward;
        double matter, plasma;
    };
    // Rare is four hours: 4 * 3600 * 5 = 72,000 Matter. The loot box row expects no change in
    // either currency, though its claim still advances the cycle.
    const Case cases[] = {
        {"four hours at 5 a second", R(RewardType::Resources, RewardTier::Rare), 72000.0, 0.0},
        {"plasma", R(RewardType::PremiumCurrency, RewardTier::Epic), 0.0, 20.0},
        {"loot box", R(RewardType::LootBox, RewardTier::Legendary), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildDaily({c.reward});
        LoadSavedDaysAgo(1);
        // Amounts are compared as differences, so whatever the scene starts with does not matter.
        // Index 0 is Matter and index 2 is Plasma.
        const double matter = ledger->resourceAmount[0], plasma = ledger->resourceAmount[2];
        claim->Press();
        // A second press before the panel closes gives nothing more.
        claim->Press();
        EXPECT_DOUBLE_EQ(ledger->resourceAmount[0] - matter, c.matter);
        EXPECT_DOUBLE_EQ(ledger->resourceAmount[2] - plasma, c.plasma);
        EXPECT_EQ(daily->rewardLevel, 1);
        EXPECT_FALSE(daily->waiting());
        EXPECT_FALSE(open->gameObject()->activeSelf());
    }
}

TEST_F(DailyRewardManagerTest, AFreePlanetComesFromBelowTheBestLevelOrNotAtAllOnAFullGrid) {
    // A larger grid leaves more empty nodes, hence more random draws, so that both possible levels
    // can be expected to turn up.
    PlanetsSetup big;
    big.columns = 8;
    big.rows = 5;
    BuildDaily({R(RewardType::FreePlanet, RewardTier::Basic)}, big);
    stats->SetStat("MaxPlanetLevel", 2);
    const int nodes = static_cast<int>(grid->nodes.size());
    const int before = grid->GetNumberOfPlanets();
    // Calls ClaimReward directly, past the button and the waiting check, so one reward can be
    // granted repeatedly. The loop count is fixed beforehand: one planet per claim fills the grid
    // exactly.
    for (int i = before; i < nodes; ++i)
        daily->ClaimReward(daily->rewards[0]);
    ASSERT_EQ(grid->GetNumberOfPlanets(), nodes);
    std::set<int> levels;
    for (Node* n : grid->nodes)
        if (n->currentPlanet) levels.insert(n->currentPlanet->PlanetLevel);
    // The starter planets are level 0 too; the draws from -2..1 land on 0 and 1 only.
    EXPECT_EQ(levels, (std::set<int>{0, 1}));

    const int level = daily->rewardLevel;
    // With no free node the claim adds no planet, but the level still goes up by one, so a full
    // grid cannot hold the cycle on this reward.
    daily->ClaimReward(daily->rewards[0]);
    EXPECT_EQ(grid->GetNumberOfPlanets(), nodes);
    EXPECT_EQ(daily->rewardLevel, level + 1);
}
