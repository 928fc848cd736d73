#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"

namespace eng {
class Button;
}

// The back key (Escape on the desktop) closes the open panel or screen. While a panel holds the
// screen (ModalPanel) back runs the top panel's own back and nothing else. Otherwise each
// screen's owner registers the states it is open in and how it closes; back runs the first
// entry whose states hold the current state. A state nobody registered (playing, a choice the
// game waits for, the splash card) ignores the key, and nothing closes while the state machine
// blocks back (a form being sent).
class BackHandler : public eng::Component, public eng::SingleInstance<BackHandler> {
    ENG_COMPONENT(BackHandler)
public:
    static constexpr std::string_view kBackKey = "Escape";

    void Register(GameState openIn, std::function<void()> close);
    // Back presses the panel's own close control, so it does just what that control does.
    void Register(GameState openIn, eng::Button* closeControl);
    // Runs the close of the panel open now; false when no registered panel is open or back
    // is blocked.
    bool Back();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Entry {
        GameState openIn;
        std::function<void()> close;
    };
    std::vector<Entry> entries_;
};
