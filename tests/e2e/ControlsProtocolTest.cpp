// Controls a player reaches in the first minutes, driven through the protocol: the back key,
// the reward buttons by id, and a phone-sized flick on the spinner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/render/ParticleSystem.h"
#include "spinner/Spinner.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class ControlsScript : public ProtocolFixture {
protected:
    // A save with a level-5 planet (mass 160) in the first ring: the sun is past its first
    // threshold of 100, so the level-up button shows at once.
    void StartReadyToLevelUp() {
        std::filesystem::create_directories(dir.path() / "Pellion");
        std::ofstream(dir.path() / "Pellion" / "saveData.txt")
            << R"({"format": "pellion-save", "version": 1, "tags": {)"
               R"("PlanetInformation": {"type": "string", "value": "5,8,0"}}})";
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");  // past the splash card
    }
    void OpenRewardPanel() {
        ASSERT_EQ(Run("press HUD/SunHud/LevelUpButton")["ok"], true);
        ASSERT_EQ(Run("state")["state"], "Upgrading");
    }
    std::string State() { return Run("state")["state"].get<std::string>(); }
};

}  // namespace

TEST_F(ControlsScript, EscapeClosesTheShopAndTheSpinnerButNeverSkipsTheRewardChoice) {
    StartReadyToLevelUp();
    ASSERT_EQ(State(), "Game");

    ASSERT_EQ(Run("press HUD/ShopHud/OpenShop")["ok"], true);
    ASSERT_EQ(State(), "Shop");
    EXPECT_EQ(Run("key Escape")["ok"], true);
    EXPECT_EQ(State(), "Game");

    ASSERT_EQ(Run("press HUD/SpinnerHud/OpenSpinner")["ok"], true);
    ASSERT_EQ(State(), "SpinningPlanet");
    Run("key Escape");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], "Game");
    EXPECT_EQ(s["baseState"], "Game");

    OpenRewardPanel();
    Run("key Escape");
    s = Run("state");
    EXPECT_EQ(s["state"], "Upgrading");
    EXPECT_EQ(s["rewardPanel"]["open"], true);
    EXPECT_EQ(s["sun"]["level"], 0);

    // Playing: nothing to close, nothing happens.
    ASSERT_EQ(Run("press \"+1 Orbit\"")["ok"], true);
    ASSERT_EQ(State(), "Game");
    Run("key Escape");
    EXPECT_EQ(State(), "Game");
}

namespace {

// A reward button's id (its place among its siblings) and the label it must carry.
struct RewardCase {
    const char* id;
    const char* label;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.label;
}

class RewardIdScript : public ControlsScript, public ::testing::WithParamInterface<RewardCase> {};

}  // namespace

TEST_P(RewardIdScript, EveryListedIdIsUniqueAndPressesItsOwnReward) {
    StartReadyToLevelUp();
    OpenRewardPanel();
    nlohmann::json ui = Run("ui");
    std::set<std::string> ids;
    std::string labelOfId;
    for (const nlohmann::json& c : ui) {
        EXPECT_TRUE(ids.insert(c["id"].get<std::string>()).second) << c["id"] << " twice";
        if (c["id"] == GetParam().id) labelOfId = c["text"].get<std::string>();
    }
    ASSERT_EQ(labelOfId, GetParam().label);

    nlohmann::json before = Run("state");
    ASSERT_EQ(Run(std::string("press ") + GetParam().id)["ok"], true);
    nlohmann::json after = Run("state");
    EXPECT_EQ(after["state"], "Game");
    EXPECT_EQ(after["rewardPanel"]["collected"], 1);
    // Exactly the pressed reward took effect.
    const std::string label = GetParam().label;
    EXPECT_EQ(after["orbits"][1]["locked"] == false, label == "+1 Orbit");
    EXPECT_EQ(after["orbitSpeed"] > before["orbitSpeed"], label == "+25% Orbit Speed");
    EXPECT_EQ(after["shop"]["discount"] < before["shop"]["discount"],
              label == "+5% Planet Discount");
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardIdScript,
    ::testing::Values(
        RewardCase{"HUD/RewardPanel/Panel/Rewards/RewardButton", "+1 Orbit"},
        RewardCase{"HUD/RewardPanel/Panel/Rewards/RewardButton[1]", "+25% Orbit Speed"},
        RewardCase{"HUD/RewardPanel/Panel/Rewards/RewardButton[2]", "+5% Planet Discount"}),
    [](const auto& info) { return std::string("button") + std::to_string(info.index); });

TEST_F(ControlsScript, AFourHundredPixelFlickInTheSmallWindowLightsTheSpinner) {
    options.width = 540;
    options.height = 960;
    StartReadyToLevelUp();
    ASSERT_EQ(Run("press HUD/SpinnerHud/OpenSpinner")["ok"], true);
    ASSERT_EQ(Run("swipe -400")["ok"], true);
    Spinner* spinner = Spinner::Instance();
    ASSERT_NE(spinner, nullptr);
    // Past half the base limit (1080): the spinning effects play.
    EXPECT_GT(Run("state")["spinner"]["speed"].get<float>(), 0.5f * spinner->startMaxSpeed);
    ASSERT_FALSE(spinner->spinningParticles.empty());
    EXPECT_TRUE(spinner->spinningParticles[0]->IsPlaying());
}

namespace {

// A control the player cannot reach: the press fails as for a hidden one and changes nothing.
struct UnreachableCase {
    const char* name;
    const char* open;     // the command that shows the screen
    const char* control;  // listed or named, but not where a finger can press it
    const char* state;    // the state that must stay
};

void PrintTo(const UnreachableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreachableScript : public ControlsScript,
                          public ::testing::WithParamInterface<UnreachableCase> {
protected:
    // Planets up to level 14 reached and Matter to buy any of them.
    void StartWithAFullShop() {
        std::filesystem::create_directories(dir.path() / "Pellion");
        std::ofstream(dir.path() / "Pellion" / "saveData.txt")
            << R"({"format": "pellion-save", "version": 1, "tags": {)"
               R"("resources": {"type": "string", "value": "123000000,0,0"},)"
               R"("Stats": {"type": "string", "value": "MaxPlanetLevel,14"}}})";
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");
    }
};

}  // namespace

TEST_P(UnreachableScript, APressThatCannotReachItsControlFails) {
    const UnreachableCase& c = GetParam();
    StartWithAFullShop();
    ASSERT_EQ(Run(c.open)["ok"], true);
    const nlohmann::json before = Run("state");
    ASSERT_EQ(before["state"], c.state);

    const nlohmann::json answer = Run(std::string("press \"") + c.control + "\"");
    EXPECT_EQ(answer["ok"], false) << answer.dump();
    EXPECT_FALSE(answer.value("error", "").empty());
    // `locate` gives no point to drive a real mouse to either, and says why.
    const nlohmann::json located = Run(std::string("locate \"") + c.control + "\"");
    EXPECT_EQ(located["ok"], false) << located.dump();
    EXPECT_NE(located.value("error", "").find(c.control), std::string::npos) << located.dump();
    const nlohmann::json after = Run("state");
    EXPECT_EQ(after["state"], c.state);
    EXPECT_EQ(after["resources"], before["resources"]);
    EXPECT_EQ(after["nodes"], before["nodes"]);

    // What does show still takes the press.
    if (std::string(c.state) == "Shop") {
        ASSERT_EQ(Run("press \"HUD/ShopPanel/List/Content/Planet 1\"")["ok"], true);
        EXPECT_LT(Run("state")["resources"]["matter"], before["resources"]["matter"]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, UnreachableScript,
    ::testing::Values(UnreachableCase{"ShopEntryScrolledOutOfView", "press HUD/ShopHud/OpenShop",
                                      "HUD/ShopPanel/List/Content/Planet 9", "Shop"},
                      UnreachableCase{"HudButtonUnderTheBoostPanel", "press HUD/BoostHud/OpenBoost",
                                      "HUD/ShopHud/OpenShop", "Game"}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) { return info.param.name; });
