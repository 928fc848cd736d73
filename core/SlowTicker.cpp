/*
 * Runs a routine on the registered instance that fires OnSlowUpdate at once, then after every
 * one-second wait.
 */
#include "core/SlowTicker.h"

void SlowTicker::Awake() {
    if (!RegisterInstance(this)) return;
    StartRoutine(SlowTick());
}

void SlowTicker::OnDestroy() {
    UnregisterInstance(this);
}

eng::Routine SlowTicker::SlowTick() {
    for (;;) {
        OnSlowUpdate.Invoke();
        co_await eng::Seconds(1.0f);
    }
}
