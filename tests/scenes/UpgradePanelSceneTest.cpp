// The persistent upgrades as both scenes build them from the game's own content: loaded from a
// save, shown on the totals panel, carried from the central system back into play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/clock/ManualClock.h"
#include "platform/save/SaveFile.h"
#include "platform/save/TaggedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/RewardIcon.h"
#include "progression/UpgradeTotalsPanel.h"
#include "scenes/Scenes.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"
#include "tests/TempDir.h"

namespace {

// The save is written before an engine exists, so a launched scene loads it as a returning
// player's would be. The clock and the save file belong to the fixture and are handed to the
// engine as services.
class UpgradePanelSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        eng::Log::Clear();
        // Static state outlives a test within the same process, so it is reset before anything is
        // built.
        ProcessStatics::ResetAll();
        clock = std::make_shared<eng::ManualClock>(1'700'000'000.0);
        saveFile = std::make_shared<eng::SaveFile>(dir.path() / "Pellion" / "saveData.txt");
        // Two orbit-speed milestones and a discount, earned over two solar levels.
        eng::TaggedStore store;
        // Entries are parted by colons, each a type number and an amount: 2 is orbit speed and 4
        // is the discount, so this reads as 0.1 twice and 0.1 once.
        store.Set("persistentUpgrades", std::string("2,0.1:2,0.1:4,0.1"));
        store.Set("startingPlanetLevel", int32_t{1});
        ASSERT_TRUE(saveFile->Commit(store));
    }
    // The engine goes first, then the static save events are emptied so that no handler from this
    // test is called in the next one.
    void TearDown() override {
        engine.reset();
        SaveManager::OnLoad.Clear();
        SaveManager::OnReturnToGame.Clear();
    }
    void Launch(int scene) {
        SaveManager::OnLoad.Clear();
        // A fixed seed makes the random choices the same on every run.
        eng::Random::Seed(11);
        engine = std::make_unique<eng::Engine>();
        // The services are in place before the scene loads, so its objects can find them while
        // they are being built.
        engine->SetService<eng::IClock>(clock);
        engine->SetService<eng::ISaveFile>(saveFile);
        scenes::RegisterAll(*engine);
        engine->LoadSceneNow(scene);
        Settle();
    }
    // Past the splash card or the fly-in, back at play.
    void Settle() {
        // 150 frames are 2.5 seconds.
        Frames(150);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(GameStateManager::Instance(), nullptr);
        GameStateManager::Instance()->ChangeGameState(GameState::Game);
        Frames(1);
    }
    // Clock and engine move by the same step, so time read from either agrees.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kFrame);
            engine->Step(kFrame);
        }
    }
    // Presses and releases at the control's centre, with a frame for each so that both are
    // handled. It requires the control to be active but not uncovered, so a click can land on
    // whatever lies on top.
    void Click(const std::string& id) {
        // Brings the layout up to date, so the centre computed below is where the control really
        // is.
        eng::Canvas::ForceUpdateCanvases(*engine);
        eng::GameObject* go = eng::FindControl(*engine, id);
        ASSERT_NE(go, nullptr) << id;
        ASSERT_TRUE(go->activeInHierarchy()) << id;
        eng::vec2 at = eng::ScreenCenter(*go->GetComponent<eng::RectTransform>());
        engine->input().PushPointer(eng::PointerPhase::Down, 0, at);
        Frames(1);
        engine->input().PushPointer(eng::PointerPhase::Up, 0, at);
        Frames(1);
    }
    UpgradeTotalsPanel* Display() const {
        return engine->FindObjectOfType<UpgradeTotalsPanel>(true);
    }
    // A missing line and an inactive one both read as "(hidden)". The panel itself is not checked
    // for null, so tests assert Display() first.
    std::string Label(UpgradeType type) const {
        const RewardIcon* line = Display()->Line(type);
        if (!line || !line->gameObject()->activeSelf()) return "(hidden)";
        return line->Label->text();
    }
    std::string Multiplier() const { return Display()->multiplierLabel->text(); }
    GameState State() const { return GameStateManager::Instance()->CurrentState(); }

    TempDir dir{"pellion-upgrades"};
    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<eng::SaveFile> saveFile;
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace

TEST_F(UpgradePanelSceneTest, ThePlaySceneShowsEachLoadedMilestoneOnceWithTheTotalMultiplier) {
    Launch(0);
    ASSERT_NE(Display(), nullptr);
    Click("HUD/UpgradesHud/OpenUpgrades");
    EXPECT_EQ(State(), GameState::UpgradeSummary);
    // Counted once although both the handler and the manager see each loaded milestone.
    EXPECT_EQ(Label(UpgradeType::ImproveOrbitSpeed), "Orbit Speed : 120%");
    EXPECT_EQ(Label(UpgradeType::Discount), "Discount : 10%");
    EXPECT_EQ(Label(UpgradeType::SpinnerSpeed), "(hidden)");
    EXPECT_NEAR(SolarSystemManager::Instance()->GetOrbitSpeedModifier(), 1.2f, 1e-5f);
    // Starting level 1: prestige multiplier 2 on a sun of level 0.
    EXPECT_EQ(Multiplier(), "<b>Total Multiplier</b> : 200%");
    Click("HUD/UpgradePanel/Panel/CloseUpgrades");
    EXPECT_EQ(State(), GameState::Game);
}

// Follows one change through both scenes: the save gives level 1 and three upgrades, the central
// system adds one of each, and play must then see level 2 and four.
TEST_F(UpgradePanelSceneTest, TheCentralSystemRecordsMilestonesThatActInTheNextPlayScene) {
    Launch(1);
    MilestoneUpgradeManager* handler = MilestoneUpgradeManager::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->StartingPlanetLevel(), 1);
    EXPECT_EQ(handler->UpgradesUnlocked().size(), 3u);
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(Label(UpgradeType::ImproveOrbitSpeed), "Orbit Speed : 120%");

    // A solar level-up: one more level and a milestone discount.
    handler->AddUpgrade(Upgrade(UpgradeType::Discount, 0.05f));
    handler->IncreaseStartingLevel();
    // The shown total follows at once, 10% + 5%, with no reload and before the panel is opened.
    EXPECT_EQ(Label(UpgradeType::Discount), "Discount : 15%");
    Click("HUD/UpgradesHud/OpenUpgrades");
    EXPECT_EQ(State(), GameState::UpgradeSummary);
    // The open panel covers the way back.
    Click("HUD/ReturnButton");
    // Gives a wrongly accepted click time to change the scene before the index is checked.
    Frames(5);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    Click("HUD/UpgradePanel/Panel/CloseUpgrades");

    Click("HUD/ReturnButton");
    Settle();
    ASSERT_EQ(engine->activeSceneIndex(), 0);
    // Asked for again instead of keeping the pointer taken in the central scene.
    handler = MilestoneUpgradeManager::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->StartingPlanetLevel(), 2);
    EXPECT_EQ(handler->UpgradesUnlocked().size(), 4u);
    // One more than the starting level: 2 at level 1, so 3 at level 2.
    EXPECT_FLOAT_EQ(ResourceManager::Instance()->prestigeMultiplier, 3.0f);
    // Despite its name, this holds the share of the price still to be paid: a discount of 15%
    // leaves 0.85.
    EXPECT_NEAR(ShopBehaviour::Instance()->discountPercentage, 1.0f - 0.15f, 1e-5f);
    EXPECT_NEAR(SolarSystemManager::Instance()->GetOrbitSpeedModifier(), 1.2f, 1e-5f);
    EXPECT_EQ(Label(UpgradeType::Discount), "Discount : 15%");
}
