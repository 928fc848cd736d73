/*
 * Plays the game with no window by sending it command lines, then checks the JSON answers, the
 * diagnostics in `err` and the save file left on disk. A start shows the splash first, so tests
 * that need the game state wait three seconds or press the splash card. The clock is a manual one
 * that frames, `away` and `restart` move, which lets tests place it beside the last date a save
 * can hold. The splitting of a line into words is also tested alone, with no game started.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SaveManager.h"
#include "platform/clock/DateTime.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class HeadlessTest : public ProtocolFixture {
protected:
    // Seconds reported by each return to the game, in order; cleared before a step whose returns
    // are to be counted alone.
    std::vector<double> returns;
    // The handler captures `this`, so the subscription must end before the fixture is destroyed.
    eng::Connection returnHandle;

    void SetUp() override {
        StartGame(1'750'000'000.0, 7);
        // Subscribed after the start, so a return raised by that first start is not in `returns`.
        returnHandle =
            SaveManager::OnReturnToGame.Subscribe([this](double s) { returns.push_back(s); });
    }
    void TearDown() override {
        ProtocolFixture::TearDown();
        returnHandle.Reset();
    }
};

}  // namespace

TEST_F(HeadlessTest, SplashThenPlayPauseAwayAndRestart) {
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["scene"], 0);
    EXPECT_EQ(s["state"], "SplashScreen");
    Run("wait 3");
    EXPECT_EQ(Run("state")["state"], "Game");

    // No time is spent between the two, so no return is reported; `away 600` below reports exactly
    // one.
    Run("pause");
    Run("resume");
    EXPECT_TRUE(returns.empty());
    EXPECT_EQ(Run("away 600")["ok"], true);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_NEAR(returns[0], 600.0, 2.0);

    returns.clear();
    EXPECT_EQ(Run("restart 600")["ok"], true);
    ASSERT_EQ(returns.size(), 1u);  // raised while the new start loads the save
    EXPECT_NEAR(returns[0], 600.0, 2.0);
    // A restart is a new process: the splash shows again.
    EXPECT_EQ(Run("state")["state"], "SplashScreen");
    EXPECT_EQ(Run("quit")["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Pellion" / "saveData.txt"));
}

TEST_F(HeadlessTest, BadCommandsGetAOneLineErrorAndPlayGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    };
    // These run while the splash still shows. `err` is emptied before each line, so the exact
    // comparison sees only that command's diagnostic.
    for (Case c :
         {Case{"jump", "unknown command 'jump'"},
          Case{"step x", "step needs a whole number of frames, not 'x'"},
          Case{"wait", "usage: wait SECONDS"}, Case{"wait -1", "wait needs seconds, not '-1'"},
          Case{"drag node:0", "usage: drag FROM TO (node:ID | orbit:K | trash | screen:X,Y)"},
          Case{"drag screen:1 screen:2,3", "screen point must read screen:X,Y, not 'screen:1'"},
          Case{"press \"No Such Button\"", "no visible control 'No Such Button'"},
          Case{"restart soon", "restart needs seconds, not 'soon'"}}) {
        err.str("");
        nlohmann::json a = Run(c.line);
        EXPECT_EQ(a["ok"], false) << c.line;
        EXPECT_EQ(a["error"], c.error) << c.line;
        EXPECT_EQ(err.str(), std::string("pellion: ") + c.error + "\n") << c.line;
    }
    EXPECT_EQ(Run("step 2")["ok"], true);
}

TEST_F(HeadlessTest, OutOfRangeNumbersAndBrokenTextAnswerErrorsAndTheGameStillSaves) {
    // error is the answer's text; broken bytes come back as U+FFFD.
    struct Case {
        std::string line;
        std::string error;
    };
    // U+FFFD in UTF-8. Two bytes that can't begin a character give two of them, while a cut-off
    // sequence such as E2 82 gives one.
    const std::string bad = "\xEF\xBF\xBD";
    // NaN and infinities are refused as not being numbers of seconds, whereas finite values past
    // the limit get the message that names it.
    const std::vector<Case> cases = {
        {"wait 1e20", "wait takes at most 86400 seconds, not '1e20'"},
        {"wait NaN", "wait needs seconds, not 'NaN'"},
        {"wait Infinity", "wait needs seconds, not 'Infinity'"},
        {"hold Anything 1e12", "hold takes at most 60 seconds, not '1e12'"},
        {"away 1e300", "away takes at most 86400 seconds, not '1e300'"},
        {"away -Infinity", "away needs seconds, not '-Infinity'"},
        {"restart 1e300", "restart takes at most 86400 seconds, not '1e300'"},
        {"step 2147483647", "step takes at most 5184000 frames, not '2147483647'"},
        {"swipe 100 2147483647", "swipe takes at most 3600 frames, not '2147483647'"},
        {"swipe NaN", "swipe needs a distance in pixels, not 'NaN'"},
        {"drag screen:NaN,NaN trash",
         "screen point must be finite and within 1000000 pixels, not 'screen:NaN,NaN'"},
        {"drag trash screen:1e30,5",
         "screen point must be finite and within 1000000 pixels, not 'screen:1e30,5'"},
        {"\xFF\xFE", "unknown command '" + bad + bad + "'"},
        {"press \"\xC3\"", "no visible control '" + bad + "'"},
        {"drag node:\xE2\x82 trash", "node needs a whole number, not 'node:" + bad + "'"},
    };
    Run("wait 3");
    for (const Case& c : cases) {
        err.str("");
        nlohmann::json a = Run(c.line);
        EXPECT_EQ(a["ok"], false) << c.line;
        EXPECT_EQ(a["error"], c.error) << c.line;
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("pellion: ", 0), 0u) << c.line;
        // One newline means one diagnostic line, even when the command held broken bytes.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.line;
    }
    EXPECT_EQ(Run("state")["state"], "Game");
    EXPECT_EQ(Run("quit")["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Pellion" / "saveData.txt"));
}

class HeadlessClockEdgeTest : public ProtocolFixture {
protected:
    static constexpr double kLatest = eng::DateTime::kLatestEpochSeconds;
};

TEST_F(HeadlessClockEdgeTest, AwayAndRestartCannotRunTheClockPastTheDatesASaveHolds) {
    StartGame(kLatest - 100, 7);
    // Only 100 seconds are left, so 200 must be refused whole, not shortened.
    for (const char* line : {"away 200", "restart 200"}) {
        nlohmann::json a = Run(line);
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_EQ(a["error"], std::string(app::SplitCommand(line)[0]) +
                                  " would run the clock past the start of the year 9999")
            << line;
    }
    // Neither refused command moved the clock: it is ahead by the single frame of the start. That
    // leaves room for the 50 seconds below.
    EXPECT_EQ(session->manualClock()->NowEpochSeconds(), kLatest - 100 + session->dt());
    EXPECT_EQ(Run("away 50")["ok"], true);
}

TEST_F(HeadlessClockEdgeTest, FramesStopTheClockAtTheLastDateAndThatSaveLoadsAgain) {
    StartGame(kLatest - 1, 7);
    // Five seconds of frames with one second left: the clock stops exactly on the limit.
    Run("wait 5");
    EXPECT_EQ(session->manualClock()->NowEpochSeconds(), kLatest);
    // Reading the log empties it, so the lines checked below come from the restart alone.
    Run("log");
    EXPECT_EQ(Run("restart")["ok"], true);
    const nlohmann::json lines = Run("log")["lines"];
    EXPECT_FALSE(lines.empty());
    for (auto& l : lines)
        EXPECT_NE(l["text"], "Failed to load time!");
}

TEST_F(HeadlessTest, LogDrainsLinesAndCommentsAreIgnored) {
    Run("log");
    Run("pause  # the window loses focus");
    nlohmann::json lines = Run("log")["lines"];
    bool saving = false;
    for (auto& l : lines)
        saving |= l["text"] == "Saving!";
    // The words after `#` were dropped, and the pause itself still saved.
    EXPECT_TRUE(saving);
    EXPECT_TRUE(Run("log")["lines"].empty());
    EXPECT_TRUE(Run("# only a comment").is_null());
}

TEST_F(HeadlessTest, PressClicksAControlThroughThePointer) {
    Run("wait 3");
    // The splash card takes a tap; pressing it on the second start moves on at once.
    Run("restart");
    // No wait follows the restart, so the change to the game below comes from the press.
    EXPECT_EQ(Run("state")["state"], "SplashScreen");
    EXPECT_EQ(Run("press SplashCanvas/Splash")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "Game");
}

TEST(SplitCommandTest, QuotesAndComments) {
    EXPECT_EQ(app::SplitCommand("press \"Buy now\"  # go"),
              (std::vector<std::string>{"press", "Buy now"}));
    // Unescaped, the line is `type Field "say \"hi\""`: a backslash keeps a quote inside a quoted
    // word.
    EXPECT_EQ(app::SplitCommand("type Field \"say \\\"hi\\\"\""),
              (std::vector<std::string>{"type", "Field", "say \"hi\""}));
    // Blank input gives no words, so a caller must check before taking the first one.
    EXPECT_TRUE(app::SplitCommand("   ").empty());
}
