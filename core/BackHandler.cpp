#include "core/BackHandler.h"

#include "core/GameStateManager.h"
#include "core/ModalPanel.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"

void BackHandler::Register(GameState openIn, std::function<void()> close) {
    // An empty function is refused because calling it in Back would throw.
    if (openIn == GameState::None || !close) return;
    entries_.push_back({openIn, std::move(close)});
}

void BackHandler::Register(GameState openIn, eng::Button* closeControl) {
    if (!closeControl) return;
    Register(openIn, [control = eng::Ref<eng::Button>(closeControl)] {
        // If the reference gives null nothing is pressed, yet Back still returns true because an
        // entry matched.
        if (eng::Button* b = control.get()) b->Press();
    });
}

bool BackHandler::Back() {
    GameStateManager* states = GameStateManager::Instance();
    if (!states || states->blockBack()) return false;
    // An open panel holds the screen: back is its alone, whatever the state says.
    if (ModalPanel* top = ModalPanel::Top(engine())) {
        if (!top->onBack) return false;
        std::function<void()> close = top->onBack;
        close();
        return true;
    }
    GameState current = states->CurrentState();
    // Every mask holds None; before play starts nothing is open.
    if (current == GameState::None) return false;
    for (const Entry& e : entries_) {
        if (!HasAll(e.openIn, current)) continue;
        // A copy: closing may register further panels.
        std::function<void()> close = e.close;
        close();
        return true;
    }
    return false;
}

void BackHandler::Awake() {
    RegisterInstance(this);
}

void BackHandler::OnDestroy() {
    UnregisterInstance(this);
}

void BackHandler::Update() {
    if (engine().input().GetKeyDown(kBackKey)) Back();
}
