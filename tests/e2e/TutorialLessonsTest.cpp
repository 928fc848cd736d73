// The tutorial from outside, through the protocol: each lesson shows what it asks for, the
// markers end where a drop works, and no lesson holds the rest of the game for longer than it
// takes to read it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ProtocolFixture.h"

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, y down
};

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class TutorialLessons : public ProtocolFixture {
protected:
    // A fresh game (no save), past the splash.
    void StartFresh(int width = 540, int height = 960) {
        options.width = width;
        options.height = height;
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");
    }
    // A game on a crafted save (text tags, or any tag given as {type, value}), past the splash.
    void StartOn(const nlohmann::json& tagValues, int width = 540, int height = 960) {
        options.width = width;
        options.height = height;
        nlohmann::json tags = nlohmann::json::object();
        for (const auto& [tag, value] : tagValues.items())
            tags[tag] =
                value.is_object() ? value : nlohmann::json{{"type", "string"}, {"value", value}};
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << nlohmann::json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags", tags}}.dump();
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");
    }
    std::filesystem::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }
    std::string SavedTutorial() {
        Run("pause");
        Run("resume");
        std::ifstream in(SavePath());
        return nlohmann::json::parse(in)["tags"]["tutorialInfo"]["value"].get<std::string>();
    }
    std::optional<Box> Control(const std::string& suffix) {
        for (const auto& c : Run("ui")) {
            const std::string id = c["id"];
            if (id.size() >= suffix.size() &&
                id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
                return Box{c["rect"][0], c["rect"][1], c["rect"][2], c["rect"][3]};
        }
        return std::nullopt;
    }
    std::string Instruction() {
        for (const auto& c : Run("ui"))
            if (c["id"] == "TutorialCanvas/Tutorial/Box/Text") return c["text"];
        return "";
    }
    bool Says(const char* words) { return Instruction().find(words) != std::string::npos; }
    // The fog's hole, in window pixels (centre and radius).
    bool Hole(float& x, float& y, float& r) {
        const nlohmann::json t = Run("state")["tutorial"];
        if (!t.contains("centre")) return false;
        const float w = static_cast<float>(options.width), h = static_cast<float>(options.height);
        const float a = (1.0f - w / h) / 2.0f;
        x = (t["centre"][0].get<float>() - a) / (1.0f - 2.0f * a) * w;
        y = (1.0f - t["centre"][1].get<float>()) * h;
        r = t["radius"].get<float>() * h;
        return true;
    }
    void CloseShowcase() {
        for (int i = 0; i < 10 && Control("PlanetUnlock/Continue"); ++i) {
            Run("wait 0.5");
            Run("press HUD/PlanetUnlock/Continue");
        }
        Run("step 10");
    }
    // The cells' boxes (content/grid.json's nodeSize, 1920ths of the window height).
    std::vector<Box> Cells() {
        std::vector<Box> out;
        const float h = static_cast<float>(options.height);
        const float cw = 210.0f / 1920.0f * h, ch = 170.0f / 1920.0f * h;
        for (int id = 0; id < 12; ++id) {
            const nlohmann::json at = Run("locate node:" + std::to_string(id));
            out.push_back({at["x"].get<float>() - cw / 2, at["y"].get<float>() - ch / 2, cw, ch});
        }
        return out;
    }
};

}  // namespace

TEST_F(TutorialLessons, AFreshGamePlayedWithDropsAtTheMarkersEndsFinishesWithIncome) {
    StartFresh();
    ASSERT_TRUE(Says("Tap the Pebble button"));
    ASSERT_EQ(Run("press HUD/QuickBuy")["ok"], true);
    Run("wait 1");

    // "Make one more Pebble": the Pebble button is inside the fog's hole, not under the fog.
    ASSERT_TRUE(Says("Make one more"));
    float hx = 0, hy = 0, hr = 0;
    ASSERT_TRUE(Hole(hx, hy, hr));
    const Box buy = *Control("HUD/QuickBuy");
    EXPECT_LT(std::hypot(buy.x + buy.w / 2 - hx, buy.y + buy.h / 2 - hy), hr)
        << "the Pebble button is under the fog";
    ASSERT_EQ(Run("press HUD/QuickBuy")["ok"], true);
    Run("wait 1");
    ASSERT_EQ(Run("drag hint:merge hint:merge")["ok"], true);
    Run("step 5");
    ASSERT_EQ(Run("state")["stats"]["MergesCompleted"], 1.0);
    CloseShowcase();

    // The ring lesson: its box covers no cell, the marker ends where the ring takes the drop,
    // and the lesson goes as soon as the planet is in orbit.
    ASSERT_TRUE(Says("glowing ring"));
    const Box box = *Control("Tutorial/Box");
    for (const Box& cell : Cells())
        EXPECT_FALSE(Overlap(box, cell)) << "the box covers a cell at " << cell.x << "," << cell.y;
    ASSERT_EQ(Run("drag hint:orbitDrag hint:orbitDrag")["ok"], true);
    Run("step 2");
    nlohmann::json s = Run("state");
    ASSERT_EQ(s["orbits"][0]["planets"], 1) << "the ring refused the drop at the marker's end";
    EXPECT_FALSE(Says("glowing ring"));

    // The mass lesson goes by itself once read; bonuses and Boost are not held for good.
    ASSERT_TRUE(Says("mass"));
    Run("wait 12");
    EXPECT_FALSE(Says("mass"));

    // The recall lesson: a tip over the arrow that costs nothing; it goes by itself.
    ASSERT_TRUE(Says("arrow"));
    ASSERT_TRUE(Hole(hx, hy, hr));
    const Box arrow = *Control("/Recall");
    EXPECT_LT(std::hypot(arrow.x + arrow.w / 2 - hx, arrow.y + arrow.h / 2 - hy), arrow.w)
        << "the fog points away from the arrow";
    Run("wait 12");
    EXPECT_EQ(Instruction(), "");

    s = Run("state");
    EXPECT_EQ(s["tutorial"]["active"], false);
    EXPECT_EQ(s["orbits"][0]["planets"], 1) << "the earning planet was pulled out";
    EXPECT_GT(s["rate"].get<double>(), 0.0);
    const double before = s["resources"]["matter"].get<double>();
    Run("wait 10");
    EXPECT_GT(Run("state")["resources"]["matter"].get<double>(), before);
}

TEST_F(TutorialLessons, ALessonWaitingForItsActionHoldsBackBonusesOnlyWhileItIsRead) {
    StartFresh();
    ASSERT_EQ(Run("press HUD/QuickBuy")["ok"], true);
    Run("wait 1");
    ASSERT_TRUE(Says("Make one more"));
    // The player does not merge; a bonus still comes, and with it the feedback badge's clock.
    bool bonus = false;
    for (int i = 0; i < 90 && !bonus; ++i) {
        Run("wait 1");
        bonus = Run("state")["bonus"]["active"].get<bool>();
    }
    EXPECT_TRUE(bonus);
    EXPECT_TRUE(Says("Make one more"));  // the lesson itself waits
}

TEST_F(TutorialLessons, TheRecallLessonEndsByADragHomeOrAtOnceWithNoPlanetInOrbit) {
    struct Case {
        const char* planets;
        const char* action;
    };
    const Case cases[] = {{"1,8,0", "drag node:8 node:8"}, {"1,8,-1", "step 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planets);
        TearDown();
        std::filesystem::remove_all(dir.path() / "Pellion");
        StartOn({{"tutorialInfo", "4:0,1,2,3"}, {"PlanetInformation", c.planets}});
        Run(c.action);
        Run("step 2");
        const nlohmann::json t = Run("state")["tutorial"];
        EXPECT_EQ(t["current"], -1);
        EXPECT_EQ(t["completed"], nlohmann::json({0, 1, 2, 3, 4}));
    }
}

TEST_F(TutorialLessons, AnUnreadableSavedTutorialCountsAsMissingAndOpensTheFirstRing) {
    const nlohmann::json bad[] = {
        "", ":", "-1:", "garbage", "-1:x", nlohmann::json{{"type", "int"}, {"value", 3}}};
    for (const nlohmann::json& value : bad) {
        SCOPED_TRACE(value.dump());
        TearDown();
        std::filesystem::remove_all(dir.path() / "Pellion");
        StartOn({{"tutorialInfo", value}, {"PlanetInformation", "0,8,0"}});
        nlohmann::json s = Run("state");
        EXPECT_EQ(s["orbits"][0]["locked"], false);
        EXPECT_EQ(s["nodes"]["8"]["orbit"], 0);
        EXPECT_EQ(s["tutorial"]["current"], -1);
        EXPECT_EQ(SavedTutorial(), "-1:0,1,2,3,4,5,6,7,8");
    }
}

TEST_F(TutorialLessons, TheSpinLessonLostToARestartDoesNotComeBackOnTheMainScreen) {
    // Saved during the spin lesson: it is not resumed; the next third-level planet is made.
    StartOn({{"tutorialInfo", "-1:0,1,2,3,4,5"}, {"PlanetInformation", "1,8,-1:1,9,-1"}});
    ASSERT_EQ(Run("drag node:9 node:8")["ok"], true);
    Run("step 5");
    ASSERT_EQ(Run("state")["nodes"]["8"]["level"], 2);
    CloseShowcase();
    const nlohmann::json t = Run("state")["tutorial"];
    EXPECT_EQ(t["current"], -1);
    EXPECT_EQ(Instruction(), "");
}

TEST_F(TutorialLessons, ALessonPendingWhileTheSpinnerShowsDrawsNothingOverIt) {
    StartOn({{"tutorialInfo", "1:0"}, {"PlanetInformation", "0,8,-1"}});
    ASSERT_TRUE(Says("Make one more"));
    ASSERT_EQ(Run("press HUD/SpinnerHud/OpenSpinner")["ok"], true);
    Run("wait 1");
    ASSERT_EQ(Run("state")["state"], "SpinningPlanet");
    EXPECT_EQ(Instruction(), "");
    Run("wait 1");
    EXPECT_FALSE(Run("state")["tutorial"].contains("centre"));
    Run("key Escape");
    Run("wait 1");
    EXPECT_TRUE(Says("Make one more"));
}

TEST_F(TutorialLessons, TheFogOpensFullyOnVeryWideWindows) {
    for (int width : {2560, 3440}) {
        SCOPED_TRACE(width);
        TearDown();
        std::filesystem::remove_all(dir.path() / "Pellion");
        StartOn({{"tutorialInfo", "3:0,1,2"}, {"PlanetInformation", "1,8,0"}}, width, 720);
        ASSERT_TRUE(Says("mass"));
        ASSERT_EQ(Run("state")["tutorial"]["fogDrawn"], true);
        ASSERT_EQ(Run("press \"Got it\"")["ok"], true);
        // The recall tip comes next, then nothing.
        ASSERT_EQ(Run("press \"Got it\"")["ok"], true);
        Run("wait 6");
        const nlohmann::json t = Run("state")["tutorial"];
        EXPECT_EQ(t["current"], -1);
        EXPECT_EQ(t["fogDrawn"], false);
    }
}

TEST_F(TutorialLessons, TheShowcaseHoldsTheScreenAndEachContinueWaitsForItsOwnAnimation) {
    StartOn({{"tutorialInfo", "-1:0,1,2,3,4,5,6,7,8"},
             {"PlanetInformation", "0,8,-1:0,9,-1:1,0,-1:1,1,-1:2,2,-1"}});
    // The first new level after a load only sets where the showcases start.
    ASSERT_EQ(Run("drag node:9 node:8")["ok"], true);
    Run("wait 1.5");
    ASSERT_EQ(Run("state")["state"], "Game");
    ASSERT_EQ(Run("drag node:1 node:0")["ok"], true);
    Run("step 5");
    ASSERT_EQ(Run("state")["state"], "PlanetUnlock");
    // A drag under the showcase does nothing and does not skip it.
    Run("drag node:8 orbit:0");
    Run("step 5");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["state"], "PlanetUnlock");
    EXPECT_EQ(s["nodes"]["8"]["orbit"], -1);
    CloseShowcase();
    ASSERT_EQ(Run("state")["state"], "Game");

    // The next showcase's Continue is not pressable before its own animation has played.
    ASSERT_EQ(Run("drag node:0 node:2")["ok"], true);
    Run("step 5");
    ASSERT_EQ(Run("state")["state"], "PlanetUnlock");
    Run("press HUD/PlanetUnlock/Continue");
    Run("step 2");
    EXPECT_EQ(Run("state")["state"], "PlanetUnlock");
    CloseShowcase();
    EXPECT_EQ(Run("state")["state"], "Game");
}
