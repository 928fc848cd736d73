// Planets dropped on the rings where they are drawn, through real pointer drags, in windows of
// several shapes: every point of an open ring's line takes the planet, and a drop by a ring that
// cannot take it says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ProtocolFixture.h"

namespace {

struct Window {
    int width, height;
    const char* levelRewards;  // "1" per ring a level-up opened beyond the first
};

void PrintTo(const Window& w, std::ostream* os) {
    *os << w.width << "x" << w.height << " rewards \"" << w.levelRewards << "\"";
}

class RingDrop : public ProtocolFixture {
protected:
    // A game past the tutorial with one planet on node 8 and the given rings open.
    void StartOn(int width, int height, const std::string& levelRewards,
                 const std::string& planets = "0,8,-1") {
        options.width = width;
        options.height = height;
        const std::filesystem::path save = dir.path() / "Pellion" / "saveData.txt";
        std::filesystem::create_directories(save.parent_path());
        nlohmann::json tags = {{"PlanetInformation", {{"type", "string"}, {"value", planets}}},
                               {"levelRewards", {{"type", "string"}, {"value", levelRewards}}}};
        std::ofstream(save) << nlohmann::json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags", tags}}.dump();
        StartGame(1'750'000'000.0, 3);
        Run("wait 3");
        ASSERT_EQ(Run("state")["state"], "Game");
    }
    static std::vector<std::string> Messages(const nlohmann::json& s) {
        std::vector<std::string> out;
        for (const auto& m : s["messages"])
            out.push_back(m.get<std::string>());
        return out;
    }
};

class RingDropAtEveryPoint : public RingDrop, public ::testing::WithParamInterface<Window> {};

}  // namespace

TEST_P(RingDropAtEveryPoint, APlanetDroppedOnAnyPointOfAnOpenRingsLineEntersThatRing) {
    const Window w = GetParam();
    StartOn(w.width, w.height, w.levelRewards);
    const nlohmann::json start = Run("state");
    // Where the line runs under a grid cell (content/grid.json's nodeSize, in 1920ths of the
    // portrait area's height), the cell takes the drop: it is drawn over the ring.
    const float area = std::min<float>(w.height, w.width * 16.0f / 9.0f);
    const float halfW = 105.0f / 1920.0f * area, halfH = 85.0f / 1920.0f * area;
    std::vector<std::pair<float, float>> cells;
    for (int id = 0; id < 12; ++id) {
        const nlohmann::json at = Run("locate node:" + std::to_string(id));
        cells.emplace_back(at["x"].get<float>(), at["y"].get<float>());
    }
    auto overCell = [&](float x, float y, float grow) {
        return std::any_of(cells.begin(), cells.end(), [&](auto c) {
            return std::fabs(x - c.first) < halfW * grow && std::fabs(y - c.second) < halfH * grow;
        });
    };
    // The planet's cell: a drop that ends over another cell's edge moves it there.
    std::string home = "8";
    auto findHome = [&](const nlohmann::json& s) {
        for (auto& [id, node] : s["nodes"].items())
            if (node["level"].get<int>() >= 0) return id;
        return std::string();
    };
    int open = 0;
    for (std::size_t k = 0; k < start["orbits"].size(); ++k) {
        if (start["orbits"][k]["locked"].get<bool>()) continue;
        ++open;
        const std::string ring = std::to_string(k);
        int tried = 0;
        for (int deg = 0; deg < 360; deg += 10) {
            const std::string point = "orbit:" + ring + ":" + std::to_string(deg);
            const nlohmann::json at = Run("locate " + point);
            ASSERT_EQ(at["ok"], true) << point;
            const float x = at["x"].get<float>(), y = at["y"].get<float>();
            if (x < 0 || y < 0 || x > w.width || y > w.height || overCell(x, y, 1.0f)) continue;
            // A bonus carrier flying over the planet would take the press: let it pass.
            for (int i = 0; i < 60 && !Run("state")["bonus"]["carrier"].is_null(); ++i)
                Run("wait 1");
            ASSERT_EQ(Run("drag node:" + home + " " + point)["ok"], true);
            Run("step 2");
            const nlohmann::json s = Run("state");
            const std::string now = findHome(s);
            if (now != home) {
                // Taken by the cell it ended over (the planet's ball reaches past the point).
                EXPECT_TRUE(overCell(x, y, 1.5f)) << point << " moved the planet to cell " << now;
                home = now;
                continue;
            }
            if (s["nodes"][home]["orbit"] == -1 && Messages(s).empty() && overCell(x, y, 1.5f))
                continue;  // its ball ended over its own cell, which sends it home
            ++tried;
            EXPECT_EQ(s["nodes"][home]["orbit"], static_cast<int>(k))
                << "ring " << k << " at " << deg << " degrees, window point " << x << "," << y;
            EXPECT_TRUE(Messages(s).empty()) << point;
            // Back to its cell for the next drop.
            Run("drag node:" + home + " node:" + home);
            Run("step 2");
            ASSERT_EQ(Run("state")["nodes"][home]["orbit"], -1) << point;
        }
        // Most of each ring is clear of the grid.
        EXPECT_GE(tried, 18) << "ring " << k;
    }
    EXPECT_EQ(open, 1 + static_cast<int>(std::string(w.levelRewards).size() + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, RingDropAtEveryPoint,
                         ::testing::Values(Window{540, 960, ""}, Window{540, 960, "1,1,1,1"},
                                           Window{1280, 720, ""}, Window{1280, 720, "1,1,1,1"},
                                           Window{400, 700, ""}, Window{400, 700, "1,1,1,1"}));

TEST_F(RingDrop, ADropByALockedRingOrOnAFullOneSaysWhy) {
    // Three planets, the first ring open (capacity 2), the second locked.
    StartOn(540, 960, "", "0,8,-1:0,9,-1:0,10,-1");
    ASSERT_EQ(Run("drag node:8 orbit:0:90")["ok"], true);
    ASSERT_EQ(Run("drag node:9 orbit:0:270")["ok"], true);
    Run("step 2");
    ASSERT_EQ(Run("state")["orbits"][0]["planets"], 2);
    Run("wait 4");  // the toasts of the moves have gone

    Run("drag node:10 orbit:0:180");
    Run("step 2");
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["nodes"]["10"]["orbit"], -1);
    EXPECT_EQ(Messages(s), std::vector<std::string>{"Orbit already occupied..."});
    Run("wait 4");

    Run("drag node:10 orbit:1:90");
    Run("step 2");
    s = Run("state");
    EXPECT_EQ(s["nodes"]["10"]["orbit"], -1);
    ASSERT_EQ(Messages(s).size(), 1u);
    EXPECT_NE(Messages(s)[0].find("locked"), std::string::npos) << Messages(s)[0];
    Run("wait 4");

    // Far from every ring nothing is said.
    Run("drag node:10 screen:20,20");
    Run("step 2");
    EXPECT_TRUE(Messages(Run("state")).empty());
}
