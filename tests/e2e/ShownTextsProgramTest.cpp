// Texts the player reads say what happens, checked where they show in the running game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/ProtocolFixture.h"

namespace {

class ShownTexts : public ProtocolFixture {
protected:
    void StartFrom(const std::string& tags) {
        std::filesystem::create_directories(dir.path() / "Pellion");
        std::ofstream(dir.path() / "Pellion" / "saveData.txt")
            << R"({"format": "pellion-save", "version": 1, "tags": {)" << tags << "}}";
        StartGame(1'760'000'000.0, 5);
        Run("wait 3");
    }
    // The text of a control as `ui` lists it ("" when it does not show).
    std::string Shown(const std::string& id) {
        for (const nlohmann::json& c : Run("ui"))
            if (c["id"] == id) return c["text"].get<std::string>();
        return "";
    }
};

}  // namespace

// Each new planet's showcase names it, with its level as the grid and the shop count it.
TEST_F(ShownTexts, TheNewPlanetShowcaseNamesThePlanet) {
    StartFrom(R"("PlanetInformation": {"type": "string", "value": "1,0,-1:1,1,-1:2,2,-1:2,3,-1"},)"
              R"("Stats": {"type": "string", "value": "MaxPlanetLevel,1"})");
    ASSERT_EQ(Run("drag node:0 node:1")["ok"], true);
    Run("wait 2.5");
    ASSERT_EQ(Run("state")["state"], "PlanetUnlock");
    EXPECT_EQ(Shown("HUD/PlanetUnlock/Title"), "New planet!");
    EXPECT_EQ(Shown("HUD/PlanetUnlock/Name"), "Frostling, level 3");
    ASSERT_EQ(Run("press HUD/PlanetUnlock/Continue")["ok"], true);
    ASSERT_EQ(Run("drag node:2 node:3")["ok"], true);
    Run("wait 2.5");
    EXPECT_EQ(Shown("HUD/PlanetUnlock/Name"), "Rusk, level 4");
}

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool found = false;
};

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class ShownPlaces : public ShownTexts {
protected:
    // The screen box of the first listed control with this id, or (text:) this text.
    Box Find(const std::string& what) {
        const bool byText = what.rfind("text:", 0) == 0;
        for (const nlohmann::json& c : Run("ui"))
            if (byText ? c["text"] == what.substr(5) && c["kind"] == "text" : c["id"] == what)
                return {c["rect"][0], c["rect"][1], c["rect"][2], c["rect"][3], true};
        return {};
    }
};

}  // namespace

// A toast covers neither the title of the panel it answers nor the Boost button; an offer's
// title stays clear of its close cross.
TEST_F(ShownPlaces, ToastsAndTitlesLeaveTheControlsBesideThemClear) {
    StartFrom(R"("Stats": {"type": "string", "value": "MaxPlanetLevel,14"})");
    ASSERT_EQ(Run("press HUD/OptionsHud/OpenOptions")["ok"], true);
    ASSERT_EQ(Run("type HUD/OptionsPanel/Panel/CodeField NOPE")["ok"], true);
    Run("wait 0.5");
    const Box toast = Find("text:That code is not valid");
    ASSERT_TRUE(toast.found);
    const Box title = Find("HUD/OptionsPanel/Panel/Title");
    ASSERT_TRUE(title.found);
    EXPECT_FALSE(Overlap(toast, title));
    ASSERT_EQ(Run("press HUD/OptionsPanel/Panel/CloseOptions")["ok"], true);
    const Box boost = Find("HUD/BoostHud/OpenBoost");
    ASSERT_TRUE(boost.found);
    EXPECT_FALSE(Overlap(Find("text:That code is not valid"), boost));

    ASSERT_EQ(Run("bonus spawn ResourceAmount")["ok"], true);
    Run("wait 2");
    ASSERT_EQ(Run("tap bonus")["ok"], true);
    const Box name = Find("HUD/BonusOffer/Panel/Title");
    const Box cross = Find("HUD/BonusOffer/Panel/Close");
    ASSERT_TRUE(name.found && cross.found);
    EXPECT_FALSE(Overlap(name, cross));
}
