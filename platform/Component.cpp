/*
 * Implements the part of a component's life that depends on its owner and engine. SetEnabled pairs
 * the enable and disable hooks through enabledCalled_, while routines are handed to the engine,
 * which runs them on the component's behalf.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {

std::uint32_t detail::NewComponentTypeId() {
    static std::uint32_t next = 0;
    return next++;
}

// A copy starts life unattached: no owner, hooks not yet run, its own life token.
Component::Component(const Component& other) : enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
const std::string& Component::name() const {
    return owner_->name;
}

void Component::Update() {
    // Reached only when a class does not override Update, or calls this base; the flag and the
    // engine notice take it out of the frame loop.
    noUpdate_ = true;
    if (owner_) owner_->engine().HierarchyChanged();
}
void Component::LateUpdate() {
    noLateUpdate_ = true;
    if (owner_) owner_->engine().HierarchyChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy() && awoken_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before waking, or on a template, only the flag changes and no hook runs.
    if (!owner_ || owner_->isTemplate() || destroyed_ || !awoken_) return;
    if (!owner_->activeInHierarchy()) return;
    if (value && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        // Start is queued only if it has not run yet, so enabling again repeats OnEnable alone.
        if (!started_) owner_->engine().QueueStart(this);
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    // 0 means that no routine was started, and StopRoutine ignores it.
    if (routine.Done() || !owner_) return 0;
    // A routine started on an inactive object ends at once, as deactivation would end it.
    if (!owner_->activeInHierarchy() || destroyed_) return 0;
    return owner_->engine().AddRoutine(this, routine.Release());
}

void Component::StopRoutine(RoutineId id) {
    if (owner_ && id) owner_->engine().StopRoutine(this, id);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->engine().StopRoutines(this);
}

}  // namespace eng
