// The real program started on crafted save files: whatever a file holds, the good entries load,
// the bad ones cost themselves alone, and the next save keeps what loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProtocolFixture.h"

namespace {

class CraftedSaveTest : public ProtocolFixture {
protected:
    std::filesystem::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }

    // Writes the save file (text tags only) and starts the game on it, past the splash.
    void StartOn(const nlohmann::json& textTags) {
        nlohmann::json tags = nlohmann::json::object();
        for (const auto& [tag, value] : textTags.items())
            tags[tag] = {{"type", "string"}, {"value", value}};
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << nlohmann::json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags", tags}}.dump();
        StartGame(1'750'000'000.0, 3);
        Run("wait 3");
        ASSERT_EQ(Run("state")["state"], "Game");
    }

    // The text under `tag` in the file as the game last wrote it (a pause saves).
    std::string SavedText(const std::string& tag) {
        Run("pause");
        Run("resume");
        std::ifstream in(SavePath());
        nlohmann::json file = nlohmann::json::parse(in);
        return file["tags"][tag]["value"].get<std::string>();
    }
};

}  // namespace

TEST_F(CraftedSaveTest, TheGoodEntriesAroundABadOneLoadAndAreSavedAgain) {
    StartOn({{"PlanetInformation", "5,6,-1:x,8,0:0,9,0:99,4,-1:0,10,-1:1,3,9"},
             {"Stats", "MaxPlanetLevel,6;PlanetsSpawned,oops;MergesCompleted,9"},
             {"levelRewards", "-1"},
             {"spinnerData", "1,-1e9"},
             {"persistentUpgrades", "8,NaN:8,-1"}});
    nlohmann::json s = Run("state");
    const nlohmann::json& nodes = s["nodes"];
    EXPECT_EQ(nodes["6"]["level"], 5);
    EXPECT_EQ(nodes["9"]["level"], 0);
    EXPECT_EQ(nodes["9"]["orbit"], 0);
    EXPECT_EQ(nodes["10"]["level"], 0);
    for (const char* empty : {"3", "4", "8"})
        EXPECT_EQ(nodes[empty]["level"], -1) << empty;
    EXPECT_EQ(s["stats"]["MaxPlanetLevel"], 6.0);
    EXPECT_EQ(s["stats"]["MergesCompleted"], 9.0);
    EXPECT_EQ(s["spinner"]["level"], 1);
    EXPECT_TRUE(s["spinner"]["speed"].is_number());
    // "All" as a level reward would have unlocked the next ring.
    EXPECT_FALSE(s["orbits"][0]["locked"]);
    EXPECT_TRUE(s["orbits"][1]["locked"]);

    EXPECT_EQ(SavedText("PlanetInformation"), "5,6,-1:0,9,0:0,10,-1");
    EXPECT_EQ(SavedText("Stats"), "MaxPlanetLevel,6;PlanetsSpawned,0;MergesCompleted,9");
    EXPECT_EQ(SavedText("levelRewards"), "");
    EXPECT_EQ(SavedText("spinnerData"), "1,0");
    EXPECT_EQ(SavedText("persistentUpgrades"), "");
}

TEST_F(CraftedSaveTest, AnOverFullRingLoadsWithTheSunsMassOfItsPlanetsAndEmptiesToNoRate) {
    StartOn({{"PlanetInformation", "1,0,0:1,1,0:3,2,0"}});
    nlohmann::json s = Run("state");
    ASSERT_EQ(s["orbits"][0]["capacity"], 2);
    EXPECT_EQ(s["orbits"][0]["planets"], 2);
    EXPECT_EQ(s["nodes"]["2"]["level"], 3);
    EXPECT_EQ(s["nodes"]["2"]["orbit"], -1);
    // Two level-1 planets of mass 10 each; the refused level-3 planet counts nowhere.
    EXPECT_EQ(s["sun"]["progress"], 20.0);
    EXPECT_GT(s["rate"].get<double>(), 0.0);

    // Both dragged out of the ring onto empty nodes.
    ASSERT_EQ(Run("drag node:0 node:3")["ok"], true);
    ASSERT_EQ(Run("drag node:1 node:4")["ok"], true);
    s = Run("state");
    EXPECT_EQ(s["orbits"][0]["planets"], 0);
    EXPECT_EQ(s["rate"], 0.0);
    EXPECT_EQ(s["sun"]["progress"], 0.0);
    EXPECT_EQ(SavedText("PlanetInformation"), "3,2,-1:1,3,-1:1,4,-1");
}

TEST_F(CraftedSaveTest, AStartingLevelPastTheHighestCostsItselfAlone) {
    // 31 once made 2^s wrap: a negative sun threshold and prestige multiplier. Out of range is a
    // bad value: it loads as 0 (never as the best level), the other tags load whole.
    std::filesystem::create_directories(SavePath().parent_path());
    std::ofstream(SavePath())
        << nlohmann::json{{"format", "pellion-save"},
                          {"version", 1},
                          {"tags",
                           {{"startingPlanetLevel", {{"type", "int"}, {"value", 31}}},
                            {"persistentUpgrades",
                             {{"type", "string"}, {"value", "2,0.25:64,2"}}}}}}
               .dump();
    StartGame(1'750'000'000.0, 3);
    Run("wait 3");
    nlohmann::json s = Run("state");
    const nlohmann::json& upgrades = s["persistentUpgrades"];
    EXPECT_EQ(upgrades["startingPlanetLevel"], 0);
    EXPECT_EQ(upgrades["maxPlanetLevel"], 15);
    EXPECT_EQ(upgrades["upgrades"], nlohmann::json::parse(R"([{"type":"ImproveOrbitSpeed",
        "amount":0.25},{"type":"StarterPlanets","amount":2.0}])"));
    EXPECT_GT(s["sun"]["threshold"].get<double>(), 0.0);
    EXPECT_GE(s["multiplier"].get<double>(), 1.0);
    // Nothing of the bad value reaches the statistics or the shop.
    EXPECT_LT(s["stats"]["MaxPlanetLevel"].get<double>(), 25.0) << s["stats"].dump();
    EXPECT_EQ(s["shop"]["offered"].front(), 0);

    Run("press \"Upgrades\"");
    bool shown = false;
    for (const nlohmann::json& c : Run("ui"))
        shown = shown || c["text"] == "Orbit Speed : 125%";
    EXPECT_TRUE(shown);

    Run("pause");
    Run("resume");
    std::ifstream in(SavePath());
    EXPECT_EQ(nlohmann::json::parse(in)["tags"]["startingPlanetLevel"]["value"], 0);
}
