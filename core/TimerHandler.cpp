/*
 * Lends out timers and takes them back when they expire. Start fills the idle list; StartTimer
 * takes the front timer or makes one, and appends an action that returns it. Countdown is the
 * entry point that also works without a handler. Timers stay children of this object, which is how
 * RunningTimers finds those that are not in the list.
 */
#include "core/TimerHandler.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"

void TimerHandler::Awake() {
    RegisterInstance(this);
}
void TimerHandler::OnDestroy() {
    UnregisterInstance(this);
}

Timer* TimerHandler::MakeTimer() {
    eng::GameObject* go = timerTemplate ? engine().Instantiate(timerTemplate, &transform())
                                        : engine().CreateObject("Timer", &transform());
    Timer* timer = go->GetComponent<Timer>();
    // A template without a Timer still works, because one is added to its copy.
    if (!timer) timer = go->AddComponent<Timer>();
    return timer;
}

void TimerHandler::Start() {
    for (int i = 0; i < bufferAmount; ++i) {
        Timer* timer = MakeTimer();
        timer->gameObject()->SetActive(false);
        bufferedTimers.push_back(timer);
    }
}

Timer* TimerHandler::StartTimer(float timerLength, const std::string& icon,
                                std::vector<TimerAction> endAction) {
    Timer* timer = nullptr;
    if (!bufferedTimers.empty()) {
        timer = bufferedTimers.front();
        bufferedTimers.erase(bufferedTimers.begin());
    } else {
        // The list grows to the peak demand: with 3 idle timers, 5 started together make 2 more,
        // and all 5 are idle afterwards.
        timer = MakeTimer();
    }
    // Goes last, so the timer becomes idle only after the caller's actions have run. An action
    // that starts another countdown therefore cannot be handed this same timer.
    endAction.push_back([this, timer] {
        bufferedTimers.push_back(timer);
        timer->gameObject()->SetActive(false);
    });
    timer->gameObject()->SetActive(true);
    timer->StartTimer(timerLength, icon, std::move(endAction));
    return timer;
}

void TimerHandler::Countdown(eng::Component& owner, float seconds, const std::string& icon,
                             std::vector<TimerAction> end, const std::string& what) {
    if (TimerHandler* timers = Instance()) {
        timers->StartTimer(seconds, icon, std::move(end));
        return;
    }
    eng::Log::Warning("No timer handler: " + what + " ends without a countdown");
    // The values are passed as parameters, which the coroutine keeps in its own frame. Captures
    // would live in the temporary lambda, which is gone by the time the wait ends.
    owner.StartRoutine([](float s, std::vector<TimerAction> actions) -> eng::Routine {
        co_await eng::Seconds(s);
        for (auto& a : actions)
            if (a) a();
    }(seconds, std::move(end)));
}

std::vector<Timer*> TimerHandler::RunningTimers() const {
    std::vector<Timer*> out;
    for (eng::Transform* ch : transform().children())
        if (Timer* t = ch->gameObject()->GetComponent<Timer>())
            if (t->running && ch->gameObject()->activeSelf()) out.push_back(t);
    return out;
}

void TimerHandler::ReportState(nlohmann::json& state) const {
    nlohmann::json list = nlohmann::json::array();
    for (Timer* t : RunningTimers())
        list.push_back({{"icon", t->icon}, {"time", t->time}, {"remaining", t->Remaining()}});
    state["timers"] = list;
}
