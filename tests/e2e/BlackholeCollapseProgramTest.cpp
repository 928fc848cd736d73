// A run that reaches the last sun level collapses through the real controls, is paid its
// Antimatter in the central system, and comes back to a new run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/NumberFormat.h"
#include "economy/ResourceManager.h"
#include "platform/Content.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class BlackholeCollapseProgram : public ProtocolFixture {
protected:
    std::filesystem::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }
    static std::string TextOf(const nlohmann::json& ui, const std::string& id) {
        for (const nlohmann::json& c : ui)
            if (c["id"] == id) return c["text"].get<std::string>();
        return "(not shown)";
    }
};

}  // namespace

TEST_F(BlackholeCollapseProgram, CollapsePaysTheAntimatterAndTheNextRunStartsOver) {
    // A fresh game says what a new run looks like.
    StartGame(1'750'000'000.0, 5);
    Run("wait 3");
    const nlohmann::json fresh = Run("state");
    const int lastLevel = fresh["sun"]["maxLevel"].get<int>();
    const double lastThreshold = fresh["sun"]["threshold"].get<double>() * 4.0 * lastLevel;
    int planetLevel = 0;
    while (5.0 * std::pow(2.0, planetLevel) < lastThreshold)
        ++planetLevel;
    Run("quit");
    protocol.reset();
    session.reset();

    // The last level with one planet in the inner ring heavy enough to collapse, 2,500,000
    // Matter earned in all and 3 Antimatter from before.
    const auto text = [](const std::string& v) {
        return nlohmann::json{{"type", "string"}, {"value", v}};
    };
    nlohmann::json tags = {{"sunData", text(std::to_string(lastLevel))},
                           {"totalGenerated", {{"type", "double"}, {"value", 2'500'000.0}}},
                           {"PlanetInformation", text(std::to_string(planetLevel) + ",0,0:2,1,-1")},
                           {"resources", text("1000,3,0")}};
    std::filesystem::create_directories(SavePath().parent_path());
    std::ofstream(SavePath()) << nlohmann::json{
        {"format", "pellion-save"},
        {"version", 1},
        {"tags", tags}}.dump();
    StartGame(1'750'000'000.0, 5);
    Run("wait 3");
    nlohmann::json s = Run("state");
    ASSERT_EQ(s["sun"]["level"], lastLevel);
    ASSERT_EQ(s["sun"]["blackholeShown"], true);

    ASSERT_EQ(Run("press \"Blackhole\"")["ok"], true);
    s = Run("state");
    EXPECT_EQ(s["blackhole"]["panelShown"], true);
    const double payout = s["blackhole"]["payout"].get<double>();
    EXPECT_GE(payout, 250.0);
    EXPECT_EQ(TextOf(Run("ui"), "HUD/BlackholePanel/Panel/Antimatter"),
              NumberFormat::CurrencyToString(payout));

    ASSERT_EQ(Run("press \"Collapse\"")["ok"], true);
    Run("wait 2");
    s = Run("state");
    EXPECT_EQ(s["scene"], 0);
    EXPECT_EQ(s["state"], "Blackhole");
    EXPECT_EQ(s["blackhole"]["collapsing"], true);
    Run("wait 6");
    EXPECT_EQ(Run("state")["scene"], 1);

    ASSERT_EQ(Run("press \"Return\"")["ok"], true);
    Run("wait 3");
    s = Run("state");
    ASSERT_EQ(s["scene"], 0);
    EXPECT_EQ(s["sun"]["level"], 0);
    // Base prices, to the 15 digits a saved price keeps.
    const nlohmann::json& prices = s["shop"]["prices"];
    const nlohmann::json& base = fresh["shop"]["prices"];
    ASSERT_EQ(prices.size(), base.size());
    for (std::size_t k = 0; k < base.size(); ++k)
        EXPECT_NEAR(prices[k].get<double>(), base[k].get<double>(), base[k].get<double>() * 1e-14)
            << k;
    // The grid was left to be seeded: the starter planets of the start level, nothing else.
    int seeded = 0;
    for (auto& [id, node] : s["nodes"].items()) {
        if (node["level"].get<int>() < 0) continue;
        ++seeded;
        EXPECT_EQ(node["level"], 0) << id;
        EXPECT_EQ(node["orbit"], -1) << id;
    }
    EXPECT_EQ(seeded, eng::ContentNode::File("grid").Int("starterPlanetNum"));
    EXPECT_DOUBLE_EQ(s["resources"]["matter"].get<double>(),
                     fresh["resources"]["matter"].get<double>());
    // Paid on every Matter ever earned, the Matter of the last seconds of the run included.
    const double total = s["sun"]["totalGenerated"].get<double>();
    EXPECT_GE(total, 2'500'000.0);
    EXPECT_DOUBLE_EQ(s["resources"]["antimatter"].get<double>(), 3.0 + total / 10000.0);
}
