// The play scene driven the way a bot drives it: protocol commands that become real pointer
// events on the real scene.
#include <gtest/gtest.h>

#include "tests/e2e/ProtocolFixture.h"

namespace {

class PlayScript : public ProtocolFixture {
protected:
    void SetUp() override {
        UseOwnPrices();
        StartGame(1'760'000'000.0, 3);
        Run("wait 3");  // past the splash card
    }
    int Level(const nlohmann::json& state, int node) {
        return state["nodes"][std::to_string(node)]["level"].get<int>();
    }
    int Orbit(const nlohmann::json& state, int node) {
        return state["nodes"][std::to_string(node)]["orbit"].get<int>();
    }
    std::vector<int> Occupied(const nlohmann::json& state) {
        std::vector<int> ids;
        for (auto& [k, v] : state["nodes"].items())
            if (v["level"].get<int>() >= 0) ids.push_back(std::stoi(k));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

}  // namespace

TEST_F(PlayScript, BuyMergeMoveTrashReturnAndOrbit) {
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Run("press HUD/QuickBuy")["ok"], true);
    Run("step 60");
    nlohmann::json s = Run("state");
    std::vector<int> planets = Occupied(s);
    // 50 Matter buys three (10, 13, 17); the fourth (22) is refused.
    ASSERT_EQ(planets.size(), 3u);
    EXPECT_DOUBLE_EQ(s["resources"]["matter"].get<double>(), 50.0 - (10 + 13 + 17));
    const int a = planets[0], b = planets[1], c = planets[2];

    // Merge: equal planets dropped onto each other make the next level on the target node.
    ASSERT_EQ(Run("drag node:" + std::to_string(a) + " node:" + std::to_string(b))["ok"], true);
    Run("step 90");
    s = Run("state");
    EXPECT_EQ(Level(s, a), -1);
    EXPECT_EQ(Level(s, b), 1);
    EXPECT_EQ(s["stats"]["MergesCompleted"], 1.0);
    // The new level's showcase holds the screen until its Continue.
    Run("wait 2");
    ASSERT_EQ(Run("press HUD/PlanetUnlock/Continue")["ok"], true);
    Run("step 30");

    // Move: a planet dropped on a free node moves there.
    int freeNode = -1;
    for (auto& [k, v] : s["nodes"].items())
        if (v["level"].get<int>() < 0) freeNode = std::stoi(k);
    ASSERT_GE(freeNode, 0);
    Run("drag node:" + std::to_string(c) + " node:" + std::to_string(freeNode));
    Run("step 90");
    s = Run("state");
    EXPECT_EQ(Level(s, c), -1);
    EXPECT_EQ(Level(s, freeNode), 0);

    // Swap: unequal planets exchange nodes.
    Run("drag node:" + std::to_string(b) + " node:" + std::to_string(freeNode));
    Run("step 90");
    s = Run("state");
    EXPECT_EQ(Level(s, b), 0);
    EXPECT_EQ(Level(s, freeNode), 1);

    // Return: dropped on empty space (the right edge, between sun and grid) it glides back.
    Run("drag node:" + std::to_string(b) + " screen:530,480");
    Run("step 90");
    s = Run("state");
    EXPECT_EQ(Level(s, b), 0);
    EXPECT_EQ(Orbit(s, b), -1);

    // Trash: thrown away, its node is empty.
    Run("drag node:" + std::to_string(freeNode) + " trash");
    Run("step 90");
    s = Run("state");
    EXPECT_EQ(Level(s, freeNode), -1);
    EXPECT_EQ(Occupied(s).size(), 1u);

    // Orbit: into the first ring, it pays Matter every revolution.
    double before = s["resources"]["matter"].get<double>();
    Run("drag node:" + std::to_string(b) + " orbit:0");
    s = Run("state");
    EXPECT_EQ(Orbit(s, b), 0);
    EXPECT_EQ(s["orbits"][0]["planets"], 1);
    EXPECT_GT(s["rate"].get<double>(), 0.0);
    EXPECT_GT(s["sun"]["progress"].get<double>(), 0.0);
    Run("wait 30");
    EXPECT_GT(Run("state")["resources"]["matter"].get<double>(), before);
}

TEST_F(PlayScript, PlanetsInRingsComeBackAfterARestartWithTheSameRate) {
    Run("press HUD/QuickBuy");
    Run("press HUD/QuickBuy");
    Run("step 60");
    nlohmann::json s = Run("state");
    std::vector<int> planets = Occupied(s);
    ASSERT_EQ(planets.size(), 2u);
    Run("drag node:" + std::to_string(planets[0]) + " orbit:0");
    Run("drag node:" + std::to_string(planets[1]) + " orbit:0");
    Run("step 10");
    s = Run("state");
    double rate = s["rate"].get<double>();
    ASSERT_GT(rate, 0.0);
    EXPECT_EQ(s["orbits"][0]["planets"], 2);
    // The first ring holds two: a third is refused with a toast.
    Run("press HUD/QuickBuy");
    Run("step 60");
    s = Run("state");
    int third = -1;
    for (int id : Occupied(s))
        if (Orbit(s, id) < 0) third = id;
    ASSERT_GE(third, 0);
    Run("drag node:" + std::to_string(third) + " orbit:0");
    s = Run("state");
    EXPECT_EQ(Orbit(s, third), -1);
    bool toast = false;
    for (auto& m : s["messages"])
        toast |= m.get<std::string>() == "Orbit already occupied...";
    EXPECT_TRUE(toast);

    Run("restart 5");
    Run("wait 3");
    s = Run("state");
    EXPECT_EQ(s["orbits"][0]["planets"], 2);
    EXPECT_DOUBLE_EQ(s["rate"].get<double>(), rate);
    EXPECT_EQ(Orbit(s, planets[0]), 0);
    EXPECT_EQ(Orbit(s, planets[1]), 0);
}
