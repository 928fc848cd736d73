// A long wait runs at the coarse simulation step; the game's state after an hour of it is the
// one the frame step gives (only the frame count and the wait's last fraction of a second
// differ), for a late game left alone and for a fresh game played by hand first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "tests/TempDir.h"

namespace {

// Twelve high planets in five rings, the sun at level 6, the spinner at level 7.
const char* kLateSave = R"({"format": "pellion-save", "version": 1, "tags": {
  "PlanetInformation": {"type": "string", "value":
    "28,0,0:29,1,0:30,2,1:31,3,1:32,4,1:33,5,2:34,6,2:35,7,2:36,8,3:37,9,3:38,10,4:39,11,4"},
  "resources": {"type": "string", "value": "2.5e+21,0,0"},
  "sunData": {"type": "string", "value": "6"},
  "totalGenerated": {"type": "double", "value": 4e+21},
  "levelRewards": {"type": "string", "value": "1,1,1,1,2,4"},
  "spinnerData": {"type": "string", "value": "7,1.2e+18"}}})";

struct LongRun {
    const char* name;
    const char* save;  // null: a fresh game
    std::vector<std::string> commands;
};

// Every answer of the run, without the frame count and game time, which the step decides.
std::vector<nlohmann::json> Play(const LongRun& run, float simDt) {
    TempDir dir;
    if (run.save) {
        std::filesystem::create_directories(dir.path() / "Pellion");
        std::ofstream(dir.path() / "Pellion" / "saveData.txt") << run.save;
    }
    app::Options options;
    options.headless = true;
    options.dataDir = dir.path().string();
    options.clockStart = 1'750'000'000.0;
    options.seed = 5;
    options.simDt = simDt;
    app::GameSession session(options, true);
    session.Start();
    std::stringstream out, err;
    app::Protocol protocol(session, out, err);
    for (const std::string& c : run.commands)
        protocol.Execute(c);
    std::vector<nlohmann::json> answers;
    std::string line;
    while (std::getline(out, line)) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j.is_object()) {
            j.erase("frame");
            j.erase("time");
            // The highlight's pulse is a look that follows the clock's running sum of frame
            // times, which differs in its last bits between steps; the play does not.
            if (j.contains("tutorial")) j["tutorial"].erase("radius");
            // So is the hole over a bonus carrier in flight, drawn where the carrier was at the
            // last frame, a second back at the coarse step.
            if (j.contains("tutorial") && j["tutorial"]["stage"] != "None")
                j["tutorial"].erase("centre");
        }
        answers.push_back(j);
    }
    return answers;
}

}  // namespace

TEST(LongRunStep, AnHourAtTheCoarseStepEndsInTheStateOfTheFrameStep) {
    const std::vector<LongRun> runs = {
        {"late game", kLateSave, {"wait 3", "state", "wait 3600", "state", "ui"}},
        {"fresh game played first",
         nullptr,
         {"wait 3", "press HUD/QuickBuy", "press HUD/QuickBuy", "press HUD/QuickBuy",
          "drag node:8 node:9", "wait 3", "press HUD/PlanetUnlock/Continue", "drag node:9 orbit:0",
          "drag node:10 orbit:0", "swipe 400 30", "wait 90", "state", "press HUD/QuickBuy",
          "press HUD/QuickBuy", "press HUD/QuickBuy", "drag node:4 node:8", "wait 3600", "state",
          "ui"}},
    };
    for (const LongRun& run : runs) {
        const std::vector<nlohmann::json> frameStep = Play(run, 1.0f / 60);
        const std::vector<nlohmann::json> coarse = Play(run, 1.0f);
        ASSERT_EQ(frameStep.size(), run.commands.size()) << run.name;
        ASSERT_EQ(coarse.size(), frameStep.size()) << run.name;
        for (std::size_t i = 0; i < coarse.size(); ++i)
            EXPECT_EQ(coarse[i], frameStep[i]) << run.name << ": " << run.commands[i];
        // The run did something: the rings paid, the merges happened.
        EXPECT_GT(coarse[coarse.size() - 2]["resources"]["matter"].get<double>(),
                  run.save ? 2.5e21 : 0.0)
            << run.name;
        if (!run.save) {
            EXPECT_EQ(coarse[coarse.size() - 2]["stats"]["MergesCompleted"], 2.0);
        }
    }
}
