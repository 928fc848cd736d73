// The portrait game in windows of other shapes, driven through the protocol: window pixels
// from locate and screen:X,Y land on what is drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/ProtocolFixture.h"

namespace {

struct Shape {
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class WindowShape : public ProtocolFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        options.width = GetParam().width;
        options.height = GetParam().height;
        UseOwnPrices();
        StartGame(1'760'000'000.0, 3);
        Run("wait 3");  // past the splash card
    }
    std::vector<int> Occupied(const nlohmann::json& state) {
        std::vector<int> ids;
        for (auto& [k, v] : state["nodes"].items())
            if (v["level"].get<int>() >= 0) ids.push_back(std::stoi(k));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::string Screen(const nlohmann::json& at) {
        return "screen:" + std::to_string(at["x"].get<float>()) + "," +
               std::to_string(at["y"].get<float>());
    }
    // The portrait area's columns: 9:16 of the height, centred (or the whole width).
    float AreaLeft() const {
        float w = std::min<float>(options.width, options.height * 9.0f / 16.0f);
        return (options.width - w) * 0.5f;
    }
    float AreaRight() const { return options.width - AreaLeft(); }
};

}  // namespace

TEST_P(WindowShape, LocatedControlsAndPlanetsAnswerWhereTheyAreDrawn) {
    // The quick-buy button, pressed with the window point locate gives for it.
    nlohmann::json at = Run("locate HUD/QuickBuy");
    ASSERT_EQ(at["ok"], true);
    EXPECT_GT(at["x"].get<float>(), AreaLeft());
    EXPECT_LT(at["x"].get<float>(), AreaRight());
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Run("drag " + Screen(at) + " " + Screen(at))["ok"], true);
    Run("step 60");
    nlohmann::json s = Run("state");
    std::vector<int> planets = Occupied(s);
    ASSERT_EQ(planets.size(), 2u);
    EXPECT_DOUBLE_EQ(s["resources"]["matter"].get<double>(), 50.0 - (10 + 13));

    // Two equal planets dragged onto each other by window points merge.
    nlohmann::json from = Run("locate node:" + std::to_string(planets[0]));
    nlohmann::json to = Run("locate node:" + std::to_string(planets[1]));
    for (const nlohmann::json& p : {from, to}) {
        EXPECT_GT(p["x"].get<float>(), AreaLeft());
        EXPECT_LT(p["x"].get<float>(), AreaRight());
    }
    ASSERT_EQ(Run("drag " + Screen(from) + " " + Screen(to))["ok"], true);
    Run("step 90");
    s = Run("state");
    EXPECT_EQ(s["nodes"][std::to_string(planets[0])]["level"], -1);
    EXPECT_EQ(s["nodes"][std::to_string(planets[1])]["level"], 1);
    EXPECT_EQ(s["stats"]["MergesCompleted"], 1.0);

    // The new planet's showcase holds the screen until its Continue.
    Run("wait 2.5");
    ASSERT_EQ(Run("press HUD/PlanetUnlock/Continue")["ok"], true);
    Run("step 30");
    // The merged planet dragged into the ring by name pays into the rate.
    ASSERT_EQ(Run("drag node:" + std::to_string(planets[1]) + " orbit:0")["ok"], true);
    Run("step 90");
    EXPECT_GT(Run("state")["rate"].get<double>(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowShape,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{400, 700},
                                           Shape{300, 900}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
