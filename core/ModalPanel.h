#pragma once
// A panel that holds the screen while it is open. It is lifted over the rest of its canvas
// (eng::DrawOnTop), so its full-screen backdrop covers what is behind it and takes every press
// meant for it; the latest opened is on top. The back key runs the top panel's onBack and
// nothing else (BackHandler); whoever must keep still while a panel is open asks AnyOpen.
#include <functional>

#include "platform/Component.h"
#include "platform/Engine.h"

class ModalPanel final : public eng::Component {
    ENG_COMPONENT(ModalPanel)
public:
    // What back does while this panel is on top; empty: nothing (a choice the game waits for).
    std::function<void()> onBack;

    // The open panel shown last, or none.
    static ModalPanel* Top(eng::Engine& engine);
    static bool AnyOpen(eng::Engine& engine) { return Top(engine) != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned() override;

private:
    void Close();
    bool open_ = false;
};
