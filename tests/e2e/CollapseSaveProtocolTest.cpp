// The collapse is all or nothing in the save: a quit, or a lost focus, at any tenth of a second
// from "Collapse" to the central system comes back as the game before it (the planets in their
// rings, the Blackhole button there, the old Antimatter) or after it (paid, a new run, in the
// central system), never between.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/BlackholeCollapse.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr double kClock = 1'750'000'000.0;

class CollapseSave : public ProtocolFixture {
protected:
    fs::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }

    // The last sun level, a planet in the inner ring heavy enough to collapse, 2,500,000 Matter
    // earned in all and 3 Antimatter from before.
    void WriteLastLevelSave() {
        const auto text = [](const std::string& v) {
            return json{{"type", "string"}, {"value", v}};
        };
        fs::remove_all(dir.path() / "Pellion");
        fs::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << json{
            {"format", "pellion-save"},
            {"version", 1},
            {"tags",
             {{"sunData", text("7")},
              {"totalGenerated", {{"type", "double"}, {"value", 2'500'000.0}}},
              {"PlanetInformation", text("20,0,0:2,1,-1")},
              {"resources",
               text("1000,3,0")}}}}.dump();
    }
    // Up to the open collapse panel; the state then.
    json ToThePanel() {
        WriteLastLevelSave();
        StartGame(kClock, 5);
        Run("wait 3");
        const json before = Run("state");
        EXPECT_EQ(before["sun"]["blackholeShown"], true);
        EXPECT_EQ(Run("press \"Blackhole\"")["ok"], true);
        return before;
    }
    void Stop() {
        protocol.reset();
        session.reset();
    }
    static int Orbiting(const json& s) {
        int n = 0;
        for (const auto& [id, node] : s["nodes"].items())
            n += node["orbit"].get<int>() >= 0;
        return n;
    }

    enum class Came { Before, After, Between };
    // A new start from what is on disk now: before the collapse or after it, or a fault.
    Came NextStart(const json& before, std::string& fault) {
        Stop();
        StartGame(kClock + 20.0, 5);
        Run("wait 1");
        const json s = Run("state");
        const double old = before["resources"]["antimatter"].get<double>();
        const double payout = before["blackhole"]["payout"].get<double>();
        const double now = s["resources"]["antimatter"].get<double>();
        if (s["scene"] == 0 && std::fabs(now - old) < 1e-9) {
            if (s["sun"]["level"] != before["sun"]["level"])
                fault = "the sun lost its level";
            else if (s["sun"]["blackholeShown"] != true)
                fault = "the Blackhole button is gone";
            else if (Orbiting(s) != Orbiting(before))
                fault = "the planets left the rings";
            else if (s["sun"]["progress"] != before["sun"]["progress"])
                fault = "the sun lost mass";
            return fault.empty() ? Came::Before : Came::Between;
        }
        if (s["scene"] == 1 && now >= old + payout && now <= old + payout * 1.01) {
            // The new run is in the save: back in the play scene it starts over.
            Run("wait 3");
            Run("press HUD/ReturnButton");
            Run("wait 3");
            const json back = Run("state");
            if (back["scene"] != 0 || back["sun"]["level"] != 0 || Orbiting(back) != 0)
                fault = "paid, but the run was not reset";
            return fault.empty() ? Came::After : Came::Between;
        }
        fault = "scene " + s["scene"].dump() + " with " + std::to_string(now) +
                " Antimatter (before " + std::to_string(old) + ", payout " +
                std::to_string(payout) + ")";
        return Came::Between;
    }
};

// From "Collapse" to a little past the scene change.
constexpr double kCollapseSeconds =
    BlackholeCollapse::kWaveTime + BlackholeCollapse::kPauseAfterWave +
    BlackholeCollapse::kFlightTime + BlackholeCollapse::kWaitBeforeScene;
const int kTenths = static_cast<int>(std::ceil(kCollapseSeconds * 10.0)) + 3;

}  // namespace

TEST_F(CollapseSave, AQuitAtEveryTenthOfASecondComesBackBeforeOrAfterTheCollapse) {
    int befores = 0, afters = 0;
    for (int tenth = 0; tenth <= kTenths; ++tenth) {
        SCOPED_TRACE("quit " + std::to_string(tenth / 10.0) + " s after \"Collapse\"");
        const json before = ToThePanel();
        ASSERT_EQ(Run("press \"Collapse\"")["ok"], true);
        if (tenth > 0) Run("wait " + std::to_string(tenth / 10.0));
        Run("quit");
        std::string fault;
        const Came came = NextStart(before, fault);
        EXPECT_EQ(fault, "");
        befores += came == Came::Before;
        afters += came == Came::After;
        Stop();
    }
    std::printf("[ quits    ] %d before the collapse, %d after it\n", befores, afters);
    // Both ends are reached: the payout lands inside the loop.
    EXPECT_GT(befores, 0);
    EXPECT_GT(afters, 0);
}

TEST_F(CollapseSave, FocusLostAtEveryTenthOfASecondSavesBeforeOrAfterTheCollapse) {
    // One collapse, the save kept at every tenth; each kept save is started in turn.
    const json before = ToThePanel();
    ASSERT_EQ(Run("press \"Collapse\"")["ok"], true);
    std::vector<std::string> saves;
    for (int tenth = 0; tenth <= kTenths; ++tenth) {
        if (tenth > 0) Run("wait 0.1");
        Run("pause");
        std::ifstream in(SavePath(), std::ios::binary);
        saves.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Run("resume");
    }
    int befores = 0, afters = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE("focus lost " + std::to_string(i / 10.0) + " s after \"Collapse\"");
        Stop();
        fs::remove_all(dir.path() / "Pellion");
        fs::create_directories(SavePath().parent_path());
        std::ofstream(SavePath(), std::ios::binary) << saves[i];
        std::string fault;
        const Came came = NextStart(before, fault);
        EXPECT_EQ(fault, "");
        befores += came == Came::Before;
        afters += came == Came::After;
    }
    std::printf("[ pauses   ] %d before the collapse, %d after it\n", befores, afters);
    EXPECT_GT(befores, 0);
    EXPECT_GT(afters, 0);
}
