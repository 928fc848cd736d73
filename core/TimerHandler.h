#pragma once
#include <string>
#include <vector>

#include "core/Timer.h"
#include "platform/Component.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

// Hands out countdown timers from an idle list, making a new one when none is idle.
class TimerHandler : public eng::Component,
                     public eng::SingleInstance<TimerHandler>,
                     public eng::IStateReporter {
    ENG_COMPONENT(TimerHandler)
public:
    eng::GameObject* timerTemplate = nullptr;
    std::vector<Timer*> bufferedTimers;
    int bufferAmount = 3;

    Timer* StartTimer(float timerLength, const std::string& icon,
                      std::vector<TimerAction> endAction);
    // Running timers, in the order of the handler's children.
    std::vector<Timer*> RunningTimers() const;

    // Counts down an effect `owner` has just applied; `end` undoes it. Without a timer handler the
    // effect still ends on time (a routine of `owner`), only its countdown is not shown; `what`
    // names it in the one log line that says so.
    static void Countdown(eng::Component& owner, float seconds, const std::string& icon,
                          std::vector<TimerAction> end, const std::string& what);

    // "timers": every running timer with its icon, length and remaining seconds.
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Timer* MakeTimer();
};
