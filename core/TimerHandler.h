#pragma once
#include <string>
#include <vector>

#include "core/Timer.h"
#include "platform/Component.h"
#include "platform/SingleInstance.h"

// Hands out countdown timers from an idle list, making a new one when none is idle.
class TimerHandler : public eng::Component, public eng::SingleInstance<TimerHandler> {
    ENG_COMPONENT(TimerHandler)
public:
    eng::GameObject* timerTemplate = nullptr;
    std::vector<Timer*> bufferedTimers;
    int bufferAmount = 3;

    Timer* StartTimer(float timerLength, const std::string& icon, std::vector<TimerAction> endAction);
    // Running timers, in the order of the handler's children.
    std::vector<Timer*> RunningTimers() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Timer* MakeTimer();
};
