// The central system through the real program: a save with Antimatter, started in scene 1,
// held into solar power through the add control, levelled up and left for the play scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "economy/ResourceManager.h"
#include "platform/Content.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class CentralSystemProgramTest : public ProtocolFixture {
protected:
    std::filesystem::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }

    void StartCentral(const nlohmann::json& tags) {
        // Numbers of the test's own: two solar levels, the first unlocking two upgrades.
        eng::Content::Override(
            "central",
            {{"levels", 2},
             {"startingThreshold", 100},
             {"milestones",
              {{{"level", 1},
                {"upgrades",
                 {{{"type", "Discount"}, {"amount", 0.1}},
                  {{"type", "StarterPlanets"}, {"amount", 2}}}}},
               {{"level", 2}, {"upgrades", {{{"type", "UnlockOrbit"}, {"amount", 1}}}}}}}});
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << nlohmann::json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags", tags}}.dump();
        options.scene = 1;
        StartGame(1'750'000'000.0, 5);
    }
    void TearDown() override {
        ProtocolFixture::TearDown();
        eng::Content::ClearOverrides();
    }
    nlohmann::json SavedTags() {
        std::ifstream in(SavePath());
        return nlohmann::json::parse(in)["tags"];
    }
};

}  // namespace

TEST_F(CentralSystemProgramTest, HoldingAddLevelsUpAndReturningCarriesItIntoThePlayScene) {
    StartCentral({{"resources", {{"type", "string"}, {"value", "1000,150,0"}}}});
    Run("wait 3");
    nlohmann::json s = Run("state");
    ASSERT_EQ(s["scene"], 1);
    EXPECT_EQ(s["central"]["level"], 0);
    EXPECT_EQ(s["central"]["threshold"], 100.0);
    EXPECT_EQ(s["central"]["canAdd"], true);

    // 5 in the first frame, then at most 50 a second: the level fills in about two seconds.
    ASSERT_EQ(Run("hold HUD/AddButton 1")["ok"], true);
    s = Run("state");
    const double afterOne = s["central"]["power"].get<double>();
    EXPECT_GT(afterOne, 50.0);
    EXPECT_LT(afterOne, 60.0);
    EXPECT_NEAR(s["resources"]["antimatter"].get<double>(), 150.0 - afterOne, 1e-9);
    EXPECT_EQ(s["central"]["adding"], false);

    Run("hold HUD/AddButton 2");
    s = Run("state");
    EXPECT_EQ(s["central"]["level"], 1);
    EXPECT_EQ(s["central"]["threshold"], 400.0);
    // The level-up stopped the adding: only the surplus of its last frame carried over.
    EXPECT_LT(s["central"]["power"].get<double>(), 1.0);
    const double antimatter = s["resources"]["antimatter"].get<double>();
    EXPECT_NEAR(antimatter, 50.0 - s["central"]["power"].get<double>(), 1e-9);
    nlohmann::json ui = Run("ui");
    EXPECT_NE(ui.dump().find("New Starting Planet : 2"), std::string::npos);
    EXPECT_NE(ui.dump().find("Prestige Multiplier : 200%"), std::string::npos);
    EXPECT_NE(ui.dump().find("Start the game with a 10% discount on planets"), std::string::npos);
    EXPECT_NE(ui.dump().find("Start the game with 2 planets"), std::string::npos);

    ASSERT_EQ(Run("press \"Continue\"")["ok"], true);
    ASSERT_EQ(Run("press HUD/ReturnButton")["ok"], true);
    Run("wait 1");
    EXPECT_EQ(Run("state")["scene"], 1);  // still flying up behind the fade
    Run("wait 3");
    s = Run("state");
    EXPECT_EQ(s["scene"], 0);
    // The run starts at the new starting level: five times the starting Matter, multiplier 2.
    EXPECT_EQ(s["resources"]["matter"], 250.0);
    EXPECT_NEAR(s["resources"]["antimatter"].get<double>(), antimatter, 1e-9);

    const nlohmann::json tags = SavedTags();
    EXPECT_EQ(tags["solarLevel"]["value"], 1);
    EXPECT_EQ(tags["startingPlanetLevel"]["value"], 1);
    EXPECT_EQ(tags["persistentUpgrades"]["value"], "4,0.1:64,2");
}

TEST_F(CentralSystemProgramTest, AtTheHighestSolarLevelTheAddControlRefuses) {
    StartCentral({{"resources", {{"type", "string"}, {"value", "50,80,0"}}},
                  {"solarLevel", {{"type", "int"}, {"value", 2}}},
                  {"solarPower", {{"type", "double"}, {"value", 0.0}}}});
    Run("wait 3");
    Run("hold HUD/AddButton 0.5");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["central"]["level"], 2);
    EXPECT_EQ(s["resources"]["antimatter"], 80.0);
    EXPECT_NE(s["messages"].dump().find("Max level.. can't add more antimatter"),
              std::string::npos);
}

// What the scene says agrees with what it does: a milestone previewed "at level N" comes with
// the level text "Level N", and the Matter readout shows the new run's Matter at once.
TEST_F(CentralSystemProgramTest, PreviewsAndTheMatterReadoutAgreeWithTheLevelUp) {
    StartCentral({{"resources", {{"type", "string"}, {"value", "50,150,0"}}}});
    Run("wait 3");
    const auto text = [this](const std::string& id) {
        for (const nlohmann::json& c : Run("ui"))
            if (c["id"] == id) return c["text"].get<std::string>();
        return std::string("(not shown)");
    };
    const auto matterShown = [&] {
        const double matter = Run("state")["resources"]["matter"].get<double>();
        const std::string shown = text("HUD/ResourceBar/MatterDisplay");
        return shown.rfind(NumberFormat::CurrencyToString(matter) + " ", 0) == 0;
    };
    EXPECT_EQ(text("HUD/CentralHud/Level"), "Level 1");
    EXPECT_TRUE(matterShown());
    // The first milestone (solar level 1: the discount and the starter planets).
    const std::string preview = text("HUD/Previews/Preview 0/Label");
    EXPECT_EQ(preview, "Discount on planets at level 2");
    const std::string previewed = preview.substr(preview.rfind(' ') + 1);

    Run("hold HUD/AddButton 3");
    nlohmann::json s = Run("state");
    ASSERT_EQ(s["central"]["level"], 1);
    EXPECT_EQ(s["persistentUpgrades"]["upgrades"][0]["type"], "Discount");
    EXPECT_EQ(text("HUD/CentralHud/Level"), "Level " + previewed);
    EXPECT_EQ(text("HUD/Previews/Preview 0/Label"), "Unlock a new orbit at level 3");
    // Five times the starting Matter for the next run, shown as it is set.
    EXPECT_EQ(s["resources"]["matter"], 250.0);
    EXPECT_TRUE(matterShown()) << text("HUD/ResourceBar/MatterDisplay");
}

// The back key closes the central system's panels as it does in play.
TEST_F(CentralSystemProgramTest, BackClosesTheUpgradesAndTheLevelUpPanels) {
    StartCentral({{"resources", {{"type", "string"}, {"value", "50,150,0"}}}});
    Run("wait 3");
    const auto shown = [this](const std::string& id) {
        for (const nlohmann::json& c : Run("ui"))
            if (c["id"] == id) return true;
        return false;
    };
    ASSERT_EQ(Run("press HUD/UpgradesHud/OpenUpgrades")["ok"], true);
    ASSERT_EQ(Run("state")["state"], "UpgradeSummary");
    ASSERT_EQ(Run("key Escape")["ok"], true);
    Run("step 2");
    EXPECT_EQ(Run("state")["state"], "Game");
    EXPECT_FALSE(shown("HUD/UpgradePanel/Panel/CloseUpgrades"));

    Run("hold HUD/AddButton 3");
    ASSERT_TRUE(shown("HUD/LevelUpPanel/Panel/CloseLevelUp"));
    Run("key Escape");
    Run("step 2");
    EXPECT_FALSE(shown("HUD/LevelUpPanel/Panel/CloseLevelUp"));
    // Closed, not blocked: the scene's controls take presses again.
    EXPECT_EQ(Run("press HUD/UpgradesHud/OpenUpgrades")["ok"], true);
}

// The level-up panel ends under its lines: the Continue button follows the last one at the
// same small distance whether the level unlocked two upgrades or one.
TEST_F(CentralSystemProgramTest, TheLevelUpPanelEndsUnderItsLines) {
    StartCentral({{"resources", {{"type", "string"}, {"value", "50,1000,0"}}}});
    Run("wait 3");
    // The distance from the last line's text down to the button, and the text's height.
    const auto gapUnderLines = [this](int lines, float& lineHeight) {
        float lastBottom = -1, button = -1;
        int shown = 0;
        for (const nlohmann::json& c : Run("ui")) {
            const std::string id = c["id"];
            const float y = c["rect"][1], h = c["rect"][3];
            if (id.find("LevelUpPanel/Panel/Rewards/RewardLine") != std::string::npos) {
                ++shown;
                lastBottom = std::max(lastBottom, y + h);
                lineHeight = h;
            }
            if (id == "HUD/LevelUpPanel/Panel/CloseLevelUp") button = y;
        }
        EXPECT_EQ(shown, lines);
        EXPECT_GE(button, 0.0f);
        return button - lastBottom;
    };
    Run("hold HUD/AddButton 3");
    ASSERT_EQ(Run("state")["central"]["level"], 1);
    float lineHeight = 0;
    const float twoLines = gapUnderLines(2, lineHeight);
    EXPECT_GT(twoLines, 0.0f);
    EXPECT_LT(twoLines, lineHeight);
    ASSERT_EQ(Run("press \"Continue\"")["ok"], true);
    Run("hold HUD/AddButton 3");
    ASSERT_EQ(Run("state")["central"]["level"], 2);
    EXPECT_NEAR(gapUnderLines(1, lineHeight), twoLines, 1.0f);
}
