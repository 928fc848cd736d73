/*
 * Raises OnSlowUpdate when the routine starts and then after each one-second wait; a rejected
 * duplicate starts no routine.
 */
#include "core/CentralController.h"

void CentralController::Awake() {
    if (!RegisterInstance(this)) return;
    StartRoutine(SlowTick());
}

void CentralController::OnDestroy() {
    UnregisterInstance(this);
}

eng::Routine CentralController::SlowTick() {
    for (;;) {
        OnSlowUpdate.Invoke();
        co_await eng::Seconds(1.0f);
    }
}
