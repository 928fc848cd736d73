/*
 * Holds the countdown's state, which StartTimer sets and Update advances while running is true.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace eng {
class Image;
}

using TimerAction = std::function<void()>;

// A countdown with an icon; runs its callback list once when it expires.
class Timer : public eng::Component {
    ENG_COMPONENT(Timer)
public:
    eng::Image* countdownImage = nullptr;
    eng::Image* timerIcon = nullptr;
    // Stays filled after expiry, until the next StartTimer replaces it.
    std::vector<TimerAction> Callback;
    // Seconds elapsed, counting up: with time 5 and t 2, Remaining gives 3.
    float t = 0.0f;
    float time = 0.0f;
    bool running = false;

    void StartTimer(float timerLength, const std::string& icon, std::vector<TimerAction> endAction);
    void Update() override;
    void References(eng::ReferenceVisitor& refs) override;
    float Remaining() const { return running ? time - t : 0.0f; }
    std::string icon;
};
