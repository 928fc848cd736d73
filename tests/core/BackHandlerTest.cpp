/*
 * Presses Escape in a scene built on CoreFixture and checks which close action runs and which
 * state the game lands in. SetUp gives the back handler a callback for Shop and a button for
 * SpinningPlanet. The tests put the state manager into a state, send the key and read back the
 * current state, the base state or a counter. Steps within a test build on each other, because
 * they share one scene.
 */
#include "core/BackHandler.h"

#include <gtest/gtest.h>

#include "core/ModalPanel.h"

#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "tests/core/CoreFixture.h"

namespace {

// Two panels closed through the back handler: a shop that closes by code, a spinner screen
// whose own back button closes it. The reward choice registers nothing.
class BackHandlerTest : public CoreFixture {
protected:
    BackHandler* back = nullptr;
    eng::Button* spinnerBack = nullptr;
    // Tells one close from several: repeated closes would end in the same state, so the state
    // alone can't show them.
    int shopCloses = 0;

    void SetUp() override {
        CoreFixture::SetUp();
        BuildScene([this](eng::Engine& e) {
            back = e.CreateObject("BackHandler")->AddComponent<BackHandler>();
            // BuildInto has filled gsm before this builder runs, and the callback reads it when
            // the key is pressed.
            back->Register(GameState::Shop, [this] {
                ++shopCloses;
                gsm->ChangeGameState(GameState::Game);
            });
            spinnerBack = e.CreateObject("BackToGame")->AddComponent<eng::Button>();
            spinnerBack->onClick.SubscribeForever(
                [this] { gsm->SetBaseState(static_cast<int>(GameState::Game)); });
            back->Register(GameState::SpinningPlanet, spinnerBack);
        });
        Frames(1);
    }
    // Leaves the key released, so a following call counts as a fresh press.
    void PressEscape() {
        engine->input().PushKey("Escape", true);
        Frames(1);
        engine->input().PushKey("Escape", false);
        Frames(1);
    }
};

}  // namespace

TEST_F(BackHandlerTest, EscapeClosesTheOpenPanelAndNothingElse) {
    struct Case {
        const char* name;
        GameState base;  // the spinner opens as the base state, the shop over it
        GameState open;
        bool blockBack;
        GameState after;
        GameState baseAfter;
    };
    const GameState game = GameState::Game, spinner = GameState::SpinningPlanet,
                    upgrading = GameState::Upgrading;
    for (Case c : {
             Case{"shop", game, GameState::Shop, false, game, game},
             Case{"spinner", spinner, spinner, false, game, game},
             Case{"reward choice waits", game, upgrading, false, upgrading, game},
             Case{"reward choice over the spinner", spinner, upgrading, false, upgrading, spinner},
             Case{"playing", game, game, false, game, game},
             Case{"splash", game, GameState::SplashScreen, false, GameState::SplashScreen, game},
             Case{"blocked shop", game, GameState::Shop, true, GameState::Shop, game},
             Case{"blocked spinner", spinner, spinner, true, spinner, spinner},
         }) {
        SCOPED_TRACE(c.name);
        // SetBaseState also enters the base state, so the open state has to be set after it. For
        // "reward choice over the spinner" the base is SpinningPlanet and Upgrading lies over it;
        // Upgrading has no entry, so both stay.
        gsm->SetBaseState(static_cast<int>(c.base));
        gsm->ChangeGameState(c.open);
        // Written for every row, because the flag lives on the state manager that all rows share.
        gsm->SetBlockBack(c.blockBack);
        PressEscape();
        EXPECT_EQ(gsm->CurrentState(), c.after);
        EXPECT_EQ(gsm->BaseState(), c.baseAfter);
    }
}

TEST_F(BackHandlerTest, OnePressClosesOnePanelOnce) {
    gsm->ChangeGameState(GameState::Shop);
    engine->input().PushKey("Escape", true);
    Frames(5);  // held down
    EXPECT_EQ(shopCloses, 1);
    // Reopened with the key still down: a handler that looked at the held key instead of the new
    // press would close it again.
    gsm->ChangeGameState(GameState::Shop);
    Frames(5);
    EXPECT_EQ(gsm->CurrentState(), GameState::Shop);
    engine->input().PushKey("Escape", false);
    Frames(1);
    PressEscape();
    EXPECT_EQ(shopCloses, 2);
}

TEST_F(BackHandlerTest, ACloseControlThatCannotBePressedKeepsItsPanel) {
    gsm->SetBaseState(static_cast<int>(GameState::SpinningPlanet));
    // The same press fails and then works with just this flag changed, so it is the button's own
    // state that holds the panel open.
    spinnerBack->interactable = false;
    PressEscape();
    EXPECT_EQ(gsm->CurrentState(), GameState::SpinningPlanet);
    spinnerBack->interactable = true;
    PressEscape();
    EXPECT_EQ(gsm->CurrentState(), GameState::Game);
}

// While panels hold the screen back is the top one's alone: a panel without a back (a choice
// the game waits for) keeps it from reaching the panel under it or the state's entry.
TEST_F(BackHandlerTest, BackRunsTheTopPanelsOwnBackOnly) {
    ModalPanel* lower = nullptr;
    ModalPanel* upper = nullptr;
    int lowerBacks = 0;
    lower = engine->CreateObject("Lower")->AddComponent<ModalPanel>();
    lower->onBack = [&lowerBacks] { ++lowerBacks; };
    upper = engine->CreateObject("Upper")->AddComponent<ModalPanel>();
    Frames(1);
    gsm->ChangeGameState(GameState::Shop);
    // Both go off and come back lower first, which leaves upper as the last one shown and so on
    // top.
    lower->gameObject()->SetActive(false);
    upper->gameObject()->SetActive(false);
    lower->gameObject()->SetActive(true);
    upper->gameObject()->SetActive(true);
    PressEscape();
    EXPECT_EQ(lowerBacks, 0);
    EXPECT_EQ(shopCloses, 0);
    // With upper gone the press reaches lower. Its onBack counts but doesn't close it, so it is
    // switched off by hand before the shop's entry can get a press.
    upper->gameObject()->SetActive(false);
    PressEscape();
    EXPECT_EQ(lowerBacks, 1);
    EXPECT_EQ(shopCloses, 0);
    lower->gameObject()->SetActive(false);
    PressEscape();
    EXPECT_EQ(shopCloses, 1);
}
