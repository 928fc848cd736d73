/*
 * Checks how antimatter moves through the central system: from the ledger into solar power, from
 * power past a threshold into a level, and from a level into unlocked milestones, the level-up
 * panel and the start values of later runs. The fixture wires a small scene by hand, and the
 * manager and the assertions share its ledger, message handler and panel. A test that wants other
 * values changes the setup fields before the scene is built. Antimatter is then added either by
 * holding, which pours a step per frame, or by a direct AddAntimatter call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/MessageHandler.h"
#include "economy/ResourceManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/BlackholeLevelUpUI.h"
#include "progression/CentralSystemManager.h"
#include "progression/MilestoneUpgradeButton.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/RewardIcon.h"
#include "progression/SolarLevelRules.h"
#include "tests/core/CoreFixture.h"

namespace {

// One milestone as a test writes it: the solar level that grants it, and its upgrades with their
// amounts. Build turns each pair into an UpgradeHolder.
struct MilestoneSetup {
    int level;
    std::vector<std::pair<UpgradeType, float>> upgrades;
};

// Holds the recipe for a scene and pointers into the built one. The pointers are null until Build
// fills them, and each rebuild points them at the newest scene.
class CentralSystemTest : public CoreFixture {
protected:
    // Build reads this and the setup fields below, so a change made after Start does not reach the
    // scene already built.
    double startingThreshold = 100.0;
    int levels = 3;
    std::vector<MilestoneSetup> setups = {
        {1, {{UpgradeType::Discount, 0.1f}}},
        {2, {{UpgradeType::StarterPlanets, 2.0f}}},
        {2, {{UpgradeType::UnlockOrbit, 1.0f}, {UpgradeType::SpinnerSpeed, 0.5f}}},
        {3, {{UpgradeType::MultiSelect, 1.0f}}},
    };
    int previewSlots = 3;

    // Leaves the scene at the point where antimatter can be poured. Tests that need the fly-in
    // itself, or extra components on the milestone objects, call BuildScene with Build directly.
    void Start() {
        BuildScene([this](eng::Engine& e) { Build(e); });
        // The fly-in ends before adding is allowed.
        Frames(140);
        ASSERT_TRUE(central->CanAdd());
    }
    // Creates things in the order they are needed: the manager comes after the ledger, the
    // messages and the panel because it takes their pointers.
    void Build(eng::Engine& e) {
        eng::GameObject* toast = e.CreateTemplate("Toast");
        toast->AddComponent<Message>()->Display = toast->AddComponent<eng::Text>();
        messages = e.CreateObject("Messages")->AddComponent<MessageHandler>();
        messages->messageTemplate = toast;
        messages->bufferCount = 5;
        ledger = e.CreateObject("Ledger")->AddComponent<ResourceManager>();
        // The level-up test builds on these 50 Matter: five times the start gives the 250 it
        // expects.
        ledger->startingResources = {50.0, 0.0, 0.0};
        handler = e.CreateObject("Persistent")->AddComponent<MilestoneUpgradeManager>();
        handler->resourceManager = ledger;

        eng::GameObject* line = e.CreateTemplate("Line");
        auto* icon = line->AddComponent<RewardIcon>();
        icon->Label = line->AddComponent<eng::Text>();
        eng::GameObject* panelGo = e.CreateObject("Panel");
        holder = &e.CreateObject("Lines", &panelGo->transform())->transform();
        panel = panelGo->AddComponent<BlackholeLevelUpUI>();
        panel->rewardTemplate = line;
        panel->rewardTextHolder = holder;
        panel->startingLevelText =
            e.CreateObject("Start", &panelGo->transform())->AddComponent<eng::Text>();
        panel->multiplierText =
            e.CreateObject("Mult", &panelGo->transform())->AddComponent<eng::Text>();

        central = e.CreateObject("Central")->AddComponent<CentralSystemManager>();
        central->numberOfLevels = levels;
        central->startingThreshold = startingThreshold;
        central->maxDistance = 30.0f;
        central->camControl = controller;
        central->levelUI = panel;
        central->resourceManager = ledger;
        central->messageHandler = messages;
        central->saveManager = saveManager;
        central->gameManager = gameManager;
        central->levelText = e.CreateObject("LevelText")->AddComponent<eng::Text>();
        // Keeps the order of `setups`. The tests rely on it, both for indices such as
        // milestones[3] and for the expected order of unlocks and previews.
        for (const MilestoneSetup& s : setups) {
            Milestone m;
            m.Level = s.level;
            for (const auto& [type, amount] : s.upgrades) {
                UpgradeHolder h;
                h.Upgrade = type;
                h.EffectAmount = amount;
                h.SceneObject = &e.CreateObject("Object")->transform();
                m.upgradeObjects.push_back(h);
            }
            central->milestones.push_back(m);
        }
        for (int i = 0; i < previewSlots; ++i) {
            eng::GameObject* go = e.CreateObject("Preview");
            auto* slot = go->AddComponent<RewardIcon>();
            slot->Label = go->AddComponent<eng::Text>();
            central->previewObjects.push_back(slot);
        }
        // The panel starts closed, so finding it active later shows that a level-up opened it.
        panelGo->SetActive(false);
    }
    void GiveAntimatter(double amount) { ledger->AddResource(amount, Resource::Antimatter); }
    double Antimatter() const { return ledger->GetResourceAmount(Resource::Antimatter); }
    // Skips inactive lines, because the panel keeps lines from earlier openings in Rewards() and
    // only hides the ones it does not need.
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> out;
        for (RewardIcon* r : panel->Rewards())
            if (r->gameObject()->activeSelf()) out.push_back(r->Label->text());
        return out;
    }
    std::vector<std::string> Previews() const {
        std::vector<std::string> out;
        for (RewardIcon* r : central->previewObjects)
            if (r->gameObject()->activeSelf()) out.push_back(r->Label->text());
        return out;
    }

    MessageHandler* messages = nullptr;
    ResourceManager* ledger = nullptr;
    MilestoneUpgradeManager* handler = nullptr;
    BlackholeLevelUpUI* panel = nullptr;
    eng::Transform* holder = nullptr;
    CentralSystemManager* central = nullptr;
};

}  // namespace

// The thresholds follow start * 4^level: 100, 400, 1600. The two step samples show the two limits
// on a pour. With threshold 100, half the threshold times the frame time is smallest, about 0.83.
// With 1e9 that would be some 8.3 million, so the growth cap of one and a half times the last
// amount wins: 5 * 1.5 = 7.5.
TEST(SolarLevelRules, EachLevelCostsFourTimesTheOneBeforeAndTheStepIsCapped) {
    EXPECT_EQ(progression::SolarThreshold(100.0, 0), 100.0);
    EXPECT_EQ(progression::SolarThreshold(100.0, 1), 400.0);
    EXPECT_EQ(progression::SolarThreshold(100.0, 2), 1600.0);
    // Half the threshold per second: at 60 frames a second and threshold 100, about 0.83.
    EXPECT_NEAR(progression::NextAddAmount(5.0f, 1.0f / 60, 100.0), 100.0 * 0.5 / 60, 1e-5);
    EXPECT_FLOAT_EQ(progression::NextAddAmount(5.0f, 1.0f / 60, 1e9), 7.5f);
    // Each of the 4 levels is a quarter of the whole: level 1 gives 0.25, and 200 of the 400
    // needed adds half a quarter, 0.125.
    EXPECT_FLOAT_EQ(progression::SolarProgress(1, 200.0, 400.0, 4), 0.25f + 0.125f);
}

// The huge threshold rules out a level-up and leaves the growth cap as the limit on the step. The
// first frame pours 5; the second could pour 7.5, but just 7 are left, so it takes those. The hold
// is still active on an empty balance and ends a frame later, when there is nothing to take.
TEST_F(CentralSystemTest, HoldingWithTwelveAddsFiveThenSevenThenRunsOut) {
    startingThreshold = 1e9;
    Start();
    GiveAntimatter(12.0);
    central->StartAddingAntimatter();
    Frames(1);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 5.0);
    Frames(1);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 12.0);
    EXPECT_DOUBLE_EQ(Antimatter(), 0.0);
    EXPECT_TRUE(central->AddingAntimatter());
    Frames(1);
    EXPECT_FALSE(central->AddingAntimatter());
    EXPECT_EQ(messages->ShownMessages(), std::vector<std::string>{"Not enough antimatter"});
    EXPECT_DOUBLE_EQ(central->SolarPower(), 12.0);
}

// A float of the amount held can round above it (0.1, 1.1, 4.9), and the ledger refuses to take
// more than there is: every such amount must still go in whole, first or after a larger pour.
TEST_F(CentralSystemTest, EveryAmountBelowTheStepPoursWhole) {
    // Amounts below 5 go in with the first pour. The larger ones need two, 7.1 as 5 + 2.1 and 9.9
    // as 5 + 4.9, and both remainders are under the 7.5 cap. Four frames therefore cover the pours
    // and the frame that finds the balance empty.
    for (double held : {0.1, 1.1, 2.2, 4.9, 0.009, 3.3, 7.1, 9.9}) {
        SCOPED_TRACE(held);
        startingThreshold = 1e9;
        Start();
        GiveAntimatter(held);
        central->StartAddingAntimatter();
        Frames(4);
        EXPECT_DOUBLE_EQ(Antimatter(), 0.0);
        EXPECT_DOUBLE_EQ(central->SolarPower(), held);
        EXPECT_FALSE(central->AddingAntimatter());
        EXPECT_EQ(messages->ShownMessages(), std::vector<std::string>{"Not enough antimatter"});
    }
}

// The first pour is a fixed 5, whatever the threshold. After it, 60 frames at 100 * 0.5 / 60 add
// 50, which makes 55. That stays below 100, so no level-up disturbs the sum; the tolerance allows
// for rounding over the many small steps.
TEST_F(CentralSystemTest, AfterTheFirstFiveHoldingAddsHalfTheThresholdPerSecond) {
    Start();
    GiveAntimatter(1000.0);
    central->StartAddingAntimatter();
    Frames(1);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 5.0);
    Frames(60);
    EXPECT_NEAR(central->SolarPower(), 5.0 + 50.0, 0.01);
}

// Builds the scene without Start, since Start would wait until adding is allowed. Holding during
// the fly-in takes nothing and keeps the power at 0.
TEST_F(CentralSystemTest, AddingBeforeTheFlyInEndsWaitsAndNoAntimatterAtAllSaysSoAtOnce) {
    BuildScene([this](eng::Engine& e) { Build(e); });
    Frames(2);
    GiveAntimatter(20.0);
    central->StartAddingAntimatter();
    Frames(2);
    EXPECT_FALSE(central->CanAdd());
    EXPECT_DOUBLE_EQ(central->SolarPower(), 0.0);
    central->StopAddingAntimatter();
    // Empties the ledger again, so that the next hold begins with no antimatter at all and must
    // end with the message within one frame.
    ledger->RemoveResource(20.0, Resource::Antimatter);
    Frames(140);
    central->StartAddingAntimatter();
    Frames(1);
    EXPECT_FALSE(central->AddingAntimatter());
    EXPECT_EQ(messages->ShownMessages(), std::vector<std::string>{"Not enough antimatter"});
}

// Asks for 50 with 10 in the ledger. The request is refused as a whole, not filled with the 10
// that are there, so neither the ledger nor the power changes.
TEST_F(CentralSystemTest, ARefusedRemovalAddsNoPower) {
    Start();
    GiveAntimatter(10.0);
    central->AddAntimatter(50.0);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 0.0);
    EXPECT_DOUBLE_EQ(Antimatter(), 10.0);
}

// Follows two level-ups in a row. Levels count from 0 inside the manager, while the texts show one
// more: solar level 1 reads "Level 2" and "New Starting Planet : 2". The multiplier follows the
// same shift, 200% at level 1 and 300% at level 2.
TEST_F(CentralSystemTest, ALevelUpCarriesTheSurplusRaisesTheStartAndUnlocksItsMilestones) {
    Start();
    GiveAntimatter(1000.0);
    // The hold is started just so that the level-up has something to end; no frame runs before the
    // direct call, so it pours nothing itself.
    central->StartAddingAntimatter();
    // 103 against a threshold of 100 leaves 3, which count towards the next level.
    central->AddAntimatter(103.0);
    EXPECT_EQ(central->CurrentLevel(), 1);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 3.0);
    EXPECT_DOUBLE_EQ(central->NextLevelThreshold(), 400.0);
    EXPECT_FALSE(central->AddingAntimatter());
    EXPECT_EQ(central->levelText->text(), "Level 2");
    // The start of every later run: level 1, multiplier 2, five times the start Matter.
    EXPECT_EQ(handler->StartingPlanetLevel(), 1);
    EXPECT_DOUBLE_EQ(ledger->GetResourceAmount(Resource::Matter), 250.0);
    ASSERT_EQ(handler->UpgradesUnlocked().size(), 1u);
    EXPECT_EQ(handler->UpgradesUnlocked()[0].Type(), UpgradeType::Discount);
    EXPECT_FLOAT_EQ(handler->UpgradesUnlocked()[0].Amount(), 0.1f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->startingLevelText->text(), "New Starting Planet : 2");
    EXPECT_EQ(panel->multiplierText->text(), "Prestige Multiplier : 200%");
    EXPECT_EQ(ShownLines(),
              std::vector<std::string>{"Start the game with a 10% discount on planets"});

    // Level 2 unlocks both of its milestones, in list order.
    panel->Close();
    // 397 plus the 3 carried over is exactly 400, so meeting the threshold is enough for a level
    // and leaves a power of 0.
    central->AddAntimatter(397.0);
    EXPECT_EQ(central->CurrentLevel(), 2);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 0.0);
    std::vector<UpgradeType> kinds;
    for (const Upgrade& u : handler->UpgradesUnlocked())
        kinds.push_back(u.Type());
    EXPECT_EQ(kinds,
              (std::vector<UpgradeType>{UpgradeType::Discount, UpgradeType::StarterPlanets,
                                        UpgradeType::UnlockOrbit, UpgradeType::SpinnerSpeed}));
    EXPECT_EQ(panel->multiplierText->text(), "Prestige Multiplier : 300%");
    // The panel lists what this level brought, without the discount from level 1, whereas the
    // handler above keeps the upgrades of both levels.
    EXPECT_EQ(ShownLines(),
              (std::vector<std::string>{"Start the game with 2 planets",
                                        "Start the game with an extra orbit unlocked",
                                        "Max speed of planet spinner increased by 50%"}));
    // Three milestones but four upgrades: one of the two milestones at level 2 carries a pair.
    EXPECT_EQ(central->UnlockedMilestones().size(), 3u);
}

// With a single level, the first 100 antimatter reach the top. A hold and a direct call must then
// both leave the remaining 900 in the ledger, and the message appears once for the two attempts.
TEST_F(CentralSystemTest, AtTheHighestLevelNothingMoreIsAdded) {
    levels = 1;
    setups = {{1, {{UpgradeType::Discount, 0.1f}}}};
    Start();
    GiveAntimatter(1000.0);
    central->AddAntimatter(100.0);
    ASSERT_EQ(central->CurrentLevel(), 1);
    central->StartAddingAntimatter();
    Frames(2);
    central->AddAntimatter(10.0);
    EXPECT_FALSE(central->AddingAntimatter());
    EXPECT_DOUBLE_EQ(Antimatter(), 900.0);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 0.0);
    EXPECT_EQ(messages->ShownMessages(),
              std::vector<std::string>{"Max level.. can't add more antimatter"});
}

// Five milestones compete for three preview slots, so the last two wait. Reaching level 1 drops
// the discount from the front, the others move up, and the first milestone of level 3 takes the
// freed slot.
TEST_F(CentralSystemTest, PreviewsShowTheFirstComingMilestonesInListOrder) {
    setups = {{1, {{UpgradeType::Discount, 0.1f}}},
              {2, {{UpgradeType::ImproveOrbitSpeed, 0.2f}}},
              {2, {{UpgradeType::BetterBonuses, 0.5f}}},
              {3, {{UpgradeType::ImprovedStarMultipliers, 0.1f}}},
              {3, {{UpgradeType::StarterPlanets, 1.0f}}}};
    Start();
    // Numbered as the level text numbers the level that grants them ("Level 2" for solar
    // level 1).
    EXPECT_EQ(Previews(), (std::vector<std::string>{"Discount on planets at level 2",
                                                    "Bonus to orbit speed at level 3",
                                                    "Improved ad bonuses at level 3"}));
    GiveAntimatter(100.0);
    central->AddAntimatter(100.0);
    EXPECT_EQ(Previews(), (std::vector<std::string>{"Bonus to orbit speed at level 3",
                                                    "Improved ad bonuses at level 3",
                                                    "Increased solar multipliers at level 4"}));
}

// First a clean round trip, then damaged files. 100 antimatter give level 1 with nothing left
// over, and the next 150 stay below 400, so the save holds level 1 and power 150.
TEST_F(CentralSystemTest, LevelAndPowerSurviveASaveAndBadSavedValuesCostThemAlone) {
    Start();
    GiveAntimatter(1000.0);
    central->AddAntimatter(100.0);
    central->AddAntimatter(150.0);
    saveManager->Save();
    NewEngine();
    Start();
    EXPECT_EQ(central->CurrentLevel(), 1);
    EXPECT_DOUBLE_EQ(central->SolarPower(), 150.0);
    EXPECT_DOUBLE_EQ(central->NextLevelThreshold(), 400.0);
    // The unlocked milestones agree with the restored level: the one at level 1 is unlocked again
    // and the one at level 2 is still locked.
    ASSERT_EQ(central->UnlockedMilestones().size(), 1u);
    EXPECT_EQ(central->UnlockedMilestones()[0]->Level, 1);
    EXPECT_TRUE(central->milestones[0].Unlocked);
    EXPECT_FALSE(central->milestones[1].Unlocked);

    struct Case {
        double level;
        double power;
        int wantLevel;
        double wantPower;
    };
    // Each row damages one value and expects the other to survive. Level 99 is cut to the highest
    // level, 3, and -2 is raised to 0, both keeping the power of 12.5. A negative or unreadable
    // power becomes 0 while its level stays.
    const Case cases[] = {{99, 12.5, 3, 12.5},
                          {-2, 12.5, 0, 12.5},
                          {2, -5.0, 2, 0.0},
                          {1, std::numeric_limits<double>::infinity(), 1, 0.0}};
    for (const Case& c : cases) {
        eng::TaggedStore store;
        store.Set("solarLevel", static_cast<std::int32_t>(c.level));
        // An endless power cannot be written as a number: it is saved as text, another kind.
        if (std::isfinite(c.power))
            store.Set("solarPower", c.power);
        else
            store.Set("solarPower", std::string("inf"));
        // The store goes straight to the save file, past the save manager, because the running
        // game would not produce these values. The new engine then has to load them from the file.
        ASSERT_TRUE(saveFile->Commit(store));
        NewEngine();
        Start();
        EXPECT_EQ(central->CurrentLevel(), c.wantLevel) << c.level;
        EXPECT_DOUBLE_EQ(central->SolarPower(), c.wantPower) << c.power;
        // The threshold must come from the corrected level: 99 becomes 3, which gives 100 * 4^3 =
        // 6400.
        EXPECT_DOUBLE_EQ(central->NextLevelThreshold(),
                         progression::SolarThreshold(100.0, c.wantLevel));
    }
}

// Opens the panel directly, without the manager, with two, six and then one upgrade. This covers
// both filling existing lines and making new ones.
TEST_F(CentralSystemTest, TheLevelPanelReusesItsLinesAndGrowsWhenTheyRunOut) {
    Start();
    panel->Open(2, {Upgrade(UpgradeType::Discount, 0.1f), Upgrade(UpgradeType::StarterPlanets, 2)});
    EXPECT_EQ(panel->startingLevelText->text(), "New Starting Planet : 3");
    EXPECT_EQ(panel->multiplierText->text(), "Prestige Multiplier : 300%");
    EXPECT_EQ(ShownLines(),
              (std::vector<std::string>{"Start the game with a 10% discount on planets",
                                        "Start the game with 2 planets"}));
    panel->Close();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    std::vector<Upgrade> six(6, Upgrade(UpgradeType::MultiSelect, 1.0f));
    panel->Open(0, six);
    EXPECT_EQ(panel->Rewards().size(), 6u);
    EXPECT_EQ(ShownLines().size(), 6u);
    panel->Close();
    panel->Open(0, {Upgrade(UpgradeType::ImproveOrbitSpeed, 0.25f)});
    EXPECT_EQ(ShownLines(),
              std::vector<std::string>{"Orbit speed is permanently increased by  25%"});
    // One line is shown, yet all six remain: the spare ones are hidden for later use, not removed.
    EXPECT_EQ(panel->Rewards().size(), 6u);
}

// Build does not give milestone objects a renderer or button, so this test adds them after Build
// has filled the milestone list, within the same scene build.
TEST_F(CentralSystemTest, MilestonesCircleOnRingsByLevelAndLockedOnesStandStillGrey) {
    // All milestone objects start with this one material. It lets the test tell an unlocked
    // object, which must show it again, from a locked one, which shows the inactive material.
    auto own = eng::Material::Create(eng::Material::kStandard, eng::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    BuildScene([&](eng::Engine& e) {
        Build(e);
        central->inactiveMaterial =
            eng::Material::Create(eng::Material::kStandard, eng::vec4(0.3f));
        for (Milestone& m : central->milestones)
            for (UpgradeHolder& h : m.upgradeObjects) {
                h.SceneObject->gameObject()->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(
                    own);
                h.Object = h.SceneObject->gameObject()->AddComponent<MilestoneUpgradeButton>();
            }
    });
    Frames(140);
    // Distance from the centre in the x-z plane; the height is left out.
    auto radius = [](const UpgradeHolder& h) {
        const eng::vec3 p = h.SceneObject->localPosition;
        return std::sqrt(p.x * p.x + p.z * p.z);
    };
    // Rings grow with the level: level 1 of 3 at a third of the outermost radius.
    EXPECT_NEAR(radius(central->milestones[0].upgradeObjects[0]), 10.0f, 1e-4f);
    // The radius is maxDistance * level / levels: 30 * 1 / 3 = 10 for the first milestone and 30 *
    // 3 / 3 = 30 for this one.
    EXPECT_NEAR(radius(central->milestones[3].upgradeObjects[0]), 30.0f, 1e-4f);
    for (const Milestone& m : central->milestones)
        EXPECT_EQ(m.upgradeObjects[0].Object->Renderer->sharedMaterial(),
                  central->inactiveMaterial);

    GiveAntimatter(100.0);
    central->AddAntimatter(100.0);
    const UpgradeHolder& unlocked = central->milestones[0].upgradeObjects[0];
    const UpgradeHolder& locked = central->milestones[1].upgradeObjects[0];
    EXPECT_EQ(unlocked.Object->Renderer->sharedMaterial(), own);
    EXPECT_EQ(locked.Object->Renderer->sharedMaterial(), central->inactiveMaterial);
    // The unlocked ring turns on from where it stood; the locked one keeps its angle.
    const eng::vec3 from = unlocked.SceneObject->localPosition;
    // Both positions are taken after the level-up and before another frame runs, so the distances
    // below measure just the movement that follows it.
    const eng::vec3 lockedAt = locked.SceneObject->localPosition;
    Frames(1);
    // A small first step rules out a jump to another angle at the moment of unlocking. After 60
    // more frames the object must have clearly moved, with its radius still 10.
    EXPECT_LT(glm::distance(unlocked.SceneObject->localPosition, from), 0.2f);
    Frames(60);
    EXPECT_GT(glm::distance(unlocked.SceneObject->localPosition, from), 1.0f);
    EXPECT_NEAR(radius(unlocked), 10.0f, 1e-3f);
    // Compared exactly, without a tolerance, because a locked object is not supposed to move at
    // all.
    EXPECT_EQ(locked.SceneObject->localPosition, lockedAt);
}
