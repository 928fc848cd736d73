#pragma once
// Whether a tutorial step is on screen. The tutorial sets it; whoever must hold back while the
// player is being taught (the bonus schedule, the feedback badge) asks. One per engine, a
// service, so it needs no reset between runs; nothing showing until a tutorial says otherwise.
#include <memory>

#include "platform/Engine.h"

class TutorialGate {
public:
    static TutorialGate& Of(eng::Engine& engine) {
        if (TutorialGate* gate = engine.Service<TutorialGate>()) return *gate;
        auto made = std::make_shared<TutorialGate>();
        engine.SetService<TutorialGate>(made);
        return *made;
    }
    // False when no tutorial ever registered.
    static bool StepShowing(eng::Engine& engine) {
        TutorialGate* gate = engine.Service<TutorialGate>();
        return gate && gate->stepShowing;
    }

    bool stepShowing = false;
};
