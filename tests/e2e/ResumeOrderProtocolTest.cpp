// A return-to-game listener that queues a state on resume: the queued state shows at once.
#include <gtest/gtest.h>

#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

// Subscribes once the game has started, and the listener then serves both cases of the test.
class ResumeOrderTest : public ProtocolFixture {
protected:
    eng::Connection handle;
    void SetUp() override {
        StartGame(1'750'000'000.0, 5);
        handle = SaveManager::OnReturnToGame.Subscribe([](double) {
            if (GameStateManager* gsm = GameStateManager::Instance())
                gsm->QueueState(GameState::Return);
        });
        Run("wait 3");
    }
    // The session goes first, so the listener is still subscribed while the game is torn down and
    // must cope with a missing GameStateManager.
    void TearDown() override {
        ProtocolFixture::TearDown();
        handle.Reset();
    }
};

}  // namespace

TEST_F(ResumeOrderTest, AStateQueuedOnReturnShowsAtOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"away", {"away 3600"}},
        {"pause, clock, resume", {"pause", "(an hour passes)", "resume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("state")["state"], "Game");
        for (const char* line : c.lines) {
            // This entry is no protocol command: it moves the session's clock by 3600 seconds
            // between `pause` and `resume`.
            if (std::string(line) == "(an hour passes)")
                session->AdvanceClock(3600);
            else
                ASSERT_EQ(Run(line)["ok"], true);
        }
        // No `step` or `wait` comes before this, so a state shown only on a later frame would fail
        // here.
        nlohmann::json s = Run("state");
        EXPECT_EQ(s["state"], "Return");
        EXPECT_TRUE(s["stateQueue"].empty());
        // The next case begins by asserting `Game`, so Return has to be left first.
        GameStateManager::Instance()->ReturnToBaseState();
    }
}
