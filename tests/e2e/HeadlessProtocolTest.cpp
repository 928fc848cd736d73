#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

class HeadlessTest : public ProtocolFixture {
protected:
    std::vector<double> returns;
    eng::EventHandle returnHandle = 0;

    void SetUp() override {
        StartGame(1'750'000'000.0, 7);
        returnHandle =
            SaveManager::OnReturnToGame.Subscribe([this](double s) { returns.push_back(s); });
    }
    void TearDown() override {
        ProtocolFixture::TearDown();
        SaveManager::OnReturnToGame.Unsubscribe(returnHandle);
    }
};

}  // namespace

TEST_F(HeadlessTest, SplashThenPlayPauseAwayAndRestart) {
    nlohmann::json s = Run("state");
    EXPECT_EQ(s["scene"], 0);
    EXPECT_EQ(s["state"], "SplashScreen");
    Run("wait 3");
    EXPECT_EQ(Run("state")["state"], "Game");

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

TEST_F(HeadlessTest, LogDrainsLinesAndCommentsAreIgnored) {
    Run("log");
    Run("pause  # the window loses focus");
    nlohmann::json lines = Run("log")["lines"];
    bool saving = false;
    for (auto& l : lines)
        saving |= l["text"] == "Saving!";
    EXPECT_TRUE(saving);
    EXPECT_TRUE(Run("log")["lines"].empty());
    EXPECT_TRUE(Run("# only a comment").is_null());
}

TEST_F(HeadlessTest, PressClicksAControlThroughThePointer) {
    Run("wait 3");
    // The splash card takes a tap; pressing it on the second start moves on at once.
    Run("restart");
    EXPECT_EQ(Run("state")["state"], "SplashScreen");
    EXPECT_EQ(Run("press SplashCanvas/Splash")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "Game");
}

TEST(SplitCommandTest, QuotesAndComments) {
    EXPECT_EQ(app::SplitCommand("press \"Buy now\"  # go"),
              (std::vector<std::string>{"press", "Buy now"}));
    EXPECT_EQ(app::SplitCommand("type Field \"say \\\"hi\\\"\""),
              (std::vector<std::string>{"type", "Field", "say \"hi\""}));
    EXPECT_TRUE(app::SplitCommand("   ").empty());
}
