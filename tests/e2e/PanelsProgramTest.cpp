// Panels hold the screen while they are open: nothing behind one takes a press, the feedback
// badge stays away, and the back key closes the top one. Driven with real pointer events at
// the controls' places, as a finger would press them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

// What a player of a run at its last sun level can press on the HUD.
const std::vector<std::string> kHudControls = {
    "HUD/OptionsHud/OpenOptions", "HUD/BoostHud/OpenBoost",     "HUD/QuickBuy",
    "HUD/ShopHud/OpenShop",       "HUD/SpinnerHud/OpenSpinner", "HUD/UpgradesHud/OpenUpgrades",
    "HUD/SunHud/BlackholeButton", "HUD/Feedback/Badge"};

class PanelsProgramTest : public ProtocolFixture {
protected:
    std::filesystem::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }

    // The last sun level, a heavy planet in the first ring, planets on the grid, Matter to
    // spend and a best planet level that invites feedback after a minute.
    void StartAtTheLastLevel(int width = 540, int height = 960) {
        options.width = width;
        options.height = height;
        const auto text = [](const std::string& v) {
            return nlohmann::json{{"type", "string"}, {"value", v}};
        };
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << nlohmann::json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags",
             {{"sunData", text("7")},
              {"totalGenerated", {{"type", "double"}, {"value", 2'500'000.0}}},
              {"PlanetInformation", text("10,0,0:2,1,-1:2,2,-1")},
              {"Stats", text("MaxPlanetLevel,10")},
              {"resources",
               text("100000,3,0")}}}}.dump();
        StartGame(1'750'000'000.0, 5);
        Run("wait 3");
    }
    eng::Engine& Engine() { return session->engine(); }
    bool Shown(const std::string& id) { return eng::FindControl(Engine(), id) != nullptr; }
    // A finger's tap at the middle of a control that shows, whatever covers it.
    void TapAt(const std::string& id) {
        eng::GameObject* go = eng::FindControl(Engine(), id);
        ASSERT_NE(go, nullptr) << id;
        const eng::vec2 p = eng::ScreenCenter(*go->GetComponent<eng::RectTransform>());
        Engine().input().PushPointer(eng::PointerPhase::Down, 0, p);
        Run("step 1");
        Engine().input().PushPointer(eng::PointerPhase::Up, 0, p);
        Run("step 2");
    }
    // What a press behind a panel could change.
    struct Seen {
        std::string state;
        double matter = 0.0;
        bool boostPanel = false, badge = false;
        nlohmann::json nodes;
    };
    Seen Look() {
        const nlohmann::json s = Run("state");
        return {s["state"].get<std::string>(), s["resources"]["matter"].get<double>(),
                Shown("HUD/BoostHud/ExtraBoostPanel/Panel/Advert"),
                s["feedback"]["badge"].get<bool>(), s["nodes"]};
    }
};

}  // namespace

TEST_F(PanelsProgramTest, NothingBehindAnOpenPanelTakesAPressAndBackClosesIt) {
    struct Case {
        const char* name;
        const char* open;     // the control that opens the panel
        const char* shownBy;  // a control of the panel
    };
    const Case cases[] = {
        {"collapse", "HUD/SunHud/BlackholeButton", "HUD/BlackholePanel/Panel/CancelButton"},
        {"options", "HUD/OptionsHud/OpenOptions", "HUD/OptionsPanel/Panel/CloseOptions"},
        {"boost", "HUD/BoostHud/OpenBoost", "HUD/BoostHud/ExtraBoostPanel/Panel/Advert"},
        {"shop", "HUD/ShopHud/OpenShop", "HUD/ShopPanel/Header/CloseShop"},
        {"upgrades", "HUD/UpgradesHud/OpenUpgrades", "HUD/UpgradePanel/Panel/CloseUpgrades"},
    };
    StartAtTheLastLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("state")["state"], "Game");
        std::vector<std::string> behind;
        for (const std::string& id : kHudControls)
            if (Shown(id) && id != c.open) behind.push_back(id);
        ASSERT_GE(behind.size(), 5u);
        TapAt(c.open);
        ASSERT_TRUE(Shown(c.shownBy));
        const Seen open = Look();
        for (const std::string& id : behind) {
            if (!Shown(id)) continue;  // hidden by the panel's state
            SCOPED_TRACE(id);
            TapAt(id);
            const Seen now = Look();
            EXPECT_EQ(now.state, open.state);
            EXPECT_EQ(now.matter, open.matter);  // the quick buy bought nothing
            EXPECT_EQ(now.boostPanel, open.boostPanel);
            EXPECT_TRUE(Shown(c.shownBy));
        }
        // A planet dragged behind the panel stays where it was.
        Run("drag node:1 node:2");
        EXPECT_EQ(Look().nodes, open.nodes);

        ASSERT_EQ(Run("key Escape")["ok"], true);
        Run("step 2");
        EXPECT_FALSE(Shown(c.shownBy));
        EXPECT_EQ(Run("state")["state"], "Game");
        EXPECT_FALSE(Look().boostPanel);
    }
}

TEST_F(PanelsProgramTest, TheFeedbackBadgeWaitsWhileAPanelIsOpen) {
    StartAtTheLastLevel();
    TapAt("HUD/SunHud/BlackholeButton");
    ASSERT_TRUE(Shown("HUD/BlackholePanel/Panel/CancelButton"));
    Run("wait 62");
    EXPECT_FALSE(Look().badge);
    Run("key Escape");
    Run("wait 2");
    EXPECT_TRUE(Look().badge);  // due all along
}

// The feedback badge and the options gear each have a place of their own: at every window shape
// the badge covers no other control, and a press on each opens its own panel.
TEST_F(PanelsProgramTest, TheFeedbackBadgeAndTheGearEachHaveTheirOwnPlace) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{1280, 720}, Size{400, 700}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TearDown();
        StartAtTheLastLevel(size.width, size.height);
        Run("wait 62");
        ASSERT_TRUE(Look().badge);
        const auto box = [](const nlohmann::json& c) {
            return std::array<double, 4>{c["rect"][0].get<double>(), c["rect"][1].get<double>(),
                                         c["rect"][2].get<double>(), c["rect"][3].get<double>()};
        };
        std::array<double, 4> badge{};
        std::vector<std::pair<std::string, std::array<double, 4>>> others;
        for (const nlohmann::json& c : Run("ui")) {
            const std::string id = c["id"];
            if (!c.value("interactable", false)) continue;
            if (id == "HUD/Feedback/Badge")
                badge = box(c);
            else if (id.rfind("HUD/Feedback/Badge/", 0) != 0)
                others.emplace_back(id, box(c));
        }
        ASSERT_GT(badge[2], 0.0);
        for (const auto& [id, r] : others) {
            const bool apart = r[0] >= badge[0] + badge[2] || badge[0] >= r[0] + r[2] ||
                               r[1] >= badge[1] + badge[3] || badge[1] >= r[1] + r[3];
            EXPECT_TRUE(apart) << id;
        }
        TapAt("HUD/OptionsHud/OpenOptions");
        EXPECT_EQ(Run("state")["state"], "Options");
        Run("key Escape");
        Run("step 2");
        TapAt("HUD/Feedback/Badge");
        EXPECT_EQ(Run("state")["state"], "Feedback");
        EXPECT_EQ(Run("state")["feedback"]["screen"], "form");
    }
}

// Losing the focus and coming back restores what was showing: the feedback form, the spinner,
// the splash card. A Welcome Back offer that came meanwhile waits for a panel to close, and
// its claim goes back to what was under it.
TEST_F(PanelsProgramTest, AResumeRestoresWhatWasShowing) {
    {
        SCOPED_TRACE("the splash card");
        StartGame(1'750'000'000.0, 5);  // a fresh game: the splash card shows for 2.5 s
        Run("wait 1");
        ASSERT_EQ(Run("state")["state"], "SplashScreen");
        Run("pause");
        Run("resume");
        EXPECT_EQ(Run("state")["state"], "SplashScreen");
        Run("wait 2");
        EXPECT_EQ(Run("state")["state"], "Game");
        TearDown();
    }
    StartAtTheLastLevel();
    {
        SCOPED_TRACE("the feedback form");
        Run("wait 62");
        TapAt("HUD/Feedback/Badge");
        ASSERT_EQ(Run("state")["feedback"]["screen"], "form");
        Run("pause");
        Run("resume");
        Run("wait 4");
        nlohmann::json s = Run("state");
        EXPECT_EQ(s["state"], "Feedback");
        EXPECT_EQ(s["feedback"]["screen"], "form");
        EXPECT_FALSE(s["feedback"]["badge"]);
        Run("key Escape");
        Run("step 2");
        s = Run("state");
        EXPECT_EQ(s["state"], "Game");
        EXPECT_EQ(s["feedback"]["screen"], "none");
    }
    const std::string spinner = "HUD/SpinnerScreen/BackToGame";
    {
        SCOPED_TRACE("the spinner");
        TapAt("HUD/SpinnerHud/OpenSpinner");
        ASSERT_EQ(Run("state")["state"], "SpinningPlanet");
        Run("pause");
        Run("resume");
        nlohmann::json s = Run("state");
        EXPECT_EQ(s["state"], "SpinningPlanet");
        EXPECT_EQ(s["baseState"], "SpinningPlanet");
        EXPECT_TRUE(Shown(spinner));
    }
    {
        SCOPED_TRACE("Welcome Back over the spinner");
        Run("away 600");
        ASSERT_EQ(Run("state")["state"], "Return");
        ASSERT_EQ(Run("press \"Claim\"")["ok"], true);
        EXPECT_EQ(Run("state")["state"], "SpinningPlanet");
        EXPECT_TRUE(Shown(spinner));
        Run("key Escape");
        Run("step 2");
        ASSERT_EQ(Run("state")["state"], "Game");
    }
    {
        SCOPED_TRACE("Welcome Back after the options");
        TapAt("HUD/OptionsHud/OpenOptions");
        Run("away 600");
        EXPECT_EQ(Run("state")["state"], "Options");
        EXPECT_TRUE(Shown("HUD/OptionsPanel/Panel/CloseOptions"));
        Run("key Escape");
        Run("step 2");
        EXPECT_EQ(Run("state")["state"], "Return");
        const double before = Run("state")["resources"]["matter"].get<double>();
        ASSERT_EQ(Run("press \"Claim\"")["ok"], true);
        nlohmann::json s = Run("state");
        EXPECT_EQ(s["state"], "Game");
        EXPECT_GT(s["resources"]["matter"].get<double>(), before);
    }
}
