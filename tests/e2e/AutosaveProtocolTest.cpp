// The game saves on a steady interval of play, besides its save points: a game left running
// writes its save every autosave interval, and any save starts the count again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/SaveManager.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/clock/DateTime.h"
#include "platform/save/SaveFile.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

namespace fs = std::filesystem;

class AutosaveTest : public ProtocolFixture {
protected:
    double interval = 0;
    void SetUp() override {
        interval = eng::ContentNode::File("saving").Number("autosaveSeconds");
        StartGame(kStart, 5);
    }
    static constexpr double kStart = 1'750'000'000.0;
    // Seconds after the start at which the save on disk was written; -1 when there is none.
    double SavedAt() const {
        std::ifstream in(dir.path() / "Pellion" / "saveData.txt", std::ios::binary);
        if (!in) return -1;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        eng::TaggedStore s;
        std::string problem;
        if (!eng::SaveFile::Parse(text, s, problem)) return -1;
        const eng::DateTime at =
            SaveManager::GetDateTime(s.Get<std::string>("timeLeft", ""), eng::DateTime{});
        return static_cast<double>(at.ToEpochSeconds()) - kStart;
    }
};

}  // namespace

TEST_F(AutosaveTest, ARunningGameSavesEveryIntervalAndAnySaveStartsTheCountAgain) {
    ASSERT_GE(interval, 2.0);
    ASSERT_EQ(Run("press \"SplashCanvas/Splash\"")["ok"], true);
    const double first = SavedAt();
    // Short of the interval nothing new is written.
    Run("wait " + std::to_string(interval - 1.5));
    EXPECT_EQ(SavedAt(), first);
    // Past it the save is on disk, written at the interval.
    Run("wait 2");
    const double autosaved = SavedAt();
    ASSERT_GT(autosaved, first);
    EXPECT_NEAR(autosaved, interval, 1.0);
    // A save point (focus lost) starts the count again: the next autosave is an interval later.
    Run("wait " + std::to_string(interval / 2));
    Run("pause");
    Run("resume");
    const double paused = SavedAt();
    EXPECT_NEAR(paused, autosaved + interval / 2, 1.0);
    Run("wait " + std::to_string(interval - 1.5));
    EXPECT_EQ(SavedAt(), paused);
    Run("wait 2");
    EXPECT_NEAR(SavedAt(), paused + interval, 1.0);
    // An hour of play leaves a save at most an interval old.
    Run("wait 3600");
    const double now = Run("state")["time"].get<double>();
    EXPECT_GE(SavedAt(), now - interval - 1.0);
}

// A long wait plays many intervals in a moment of real time: it writes the save at the first
// interval, then at most once an interval of wall-clock time, and once as it ends, never once
// an interval of play (a day of play was 2,880 disk flushes); the save it leaves is as fresh.
TEST_F(AutosaveTest, ALongWaitSavesOnceAnIntervalOfRealTimeAndAsItEnds) {
    ASSERT_EQ(Run("press \"SplashCanvas/Splash\"")["ok"], true);
    eng::Log::Clear();
    const auto begin = std::chrono::steady_clock::now();
    Run("wait 3600");
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const auto lines = eng::Log::Snapshot();
    const auto saves = std::count_if(lines.begin(), lines.end(),
                                     [](const eng::LogLine& l) { return l.text == "Saving!"; });
    EXPECT_GE(saves, 1);
    EXPECT_LE(saves, 2 + static_cast<long>(wall / interval)) << wall << " s of real time";
    const double now = Run("state")["time"].get<double>();
    EXPECT_GE(SavedAt(), now - 1.0);
}
