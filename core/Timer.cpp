/*
 * Counts up to a set length, then runs the stored actions in the same update that reaches it.
 * StartTimer resets the whole state, so calling it on a running timer replaces the countdown.
 */
#include "core/Timer.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

void Timer::StartTimer(float timerLength, const std::string& iconName,
                       std::vector<TimerAction> endAction) {
    SetEnabled(true);
    t = 0.0f;
    time = timerLength;
    icon = iconName;
    if (timerIcon) {
        timerIcon->sprite = iconName;
        timerIcon->gameObject()->SetActive(true);
    }
    running = true;
    Callback = std::move(endAction);
}

void Timer::Update() {
    // A length of zero skips this block, which avoids dividing by it, and expires just below.
    if (running && t < time) {
        t += eng::Time::deltaTime();
        if (countdownImage) countdownImage->SetFillAmount(1.0f - t / time);
    }
    if (running && t >= time) {
        // Cleared before the actions run, so an action that restarts this timer leaves it running.
        running = false;
        if (timerIcon) timerIcon->gameObject()->SetActive(false);
        // Such a restart replaces Callback, so the loop walks a copy.
        std::vector<TimerAction> actions = Callback;
        for (auto& a : actions)
            if (a) a();
    }
}

void Timer::References(eng::ReferenceVisitor& refs) {
    refs(countdownImage, timerIcon);
}
