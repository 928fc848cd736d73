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
