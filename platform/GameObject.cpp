/*
 * Switches objects on and off and carries the change through their components and children. Attach
 * and PropagateActive both wake components through RunAwake, where flags on the component decide
 * which hooks are still due. Activity is cached against the engine's hierarchy stamp, so a change
 * must raise the stamp before activity is read again.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"

namespace eng {

std::weak_ptr<LifeToken> LifeOf(const GameObject* object) {
    return object->Life();
}
std::weak_ptr<LifeToken> LifeOf(const Component* component) {
    return component->Life();
}

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), engine_(&engine), hierarchyStamp_(&engine.hierarchyStampRef()) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::chainActive() const {
    std::uint64_t stamp = engine_->hierarchyStamp();
    // Parents are asked only when the stamp has moved: a chain worked out at stamp 7 returns at
    // once while the stamp is still 7.
    if (chainStamp_ != stamp) {
        const Transform* p = transform_.parent();
        chainActive_ = activeSelf_ && (!p || p->gameObject()->chainActive());
        chainStamp_ = stamp;
    }
    return chainActive_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Read before the flag changes: under an inactive parent both reads are false, so no hooks
    // run.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    engine_->HierarchyChanged();
    bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    ++componentListChanges_;
    engine_->HierarchyChanged();
    if (isTemplate()) return;
    if (engine_->building()) {
        engine_->QueueAwake(raw);
        return;
    }
    if (activeInHierarchy()) RunAwake(raw);
}

void GameObject::RunAwake(Component* c) {
    if (c->destroyed_ || isTemplate()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have destroyed the component or switched its object off; OnEnable must not follow
    // then.
    if (c->destroyed_ || !activeInHierarchy()) return;
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->destroyed_) engine_->QueueStart(c);
    }
}

void GameObject::PropagateActive(bool nowActive) {
    // Components may add or remove things while their hooks run: walk by index over copies.
    Ref<GameObject> self(this);
    if (nowActive) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (!c->awoken_ && engine_->building()) continue;  // EndBuild wakes it
            RunAwake(c);
            if (!self || !activeInHierarchy()) return;
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            engine_->StopRoutines(c);
            if (c->enabledCalled_) {
                // Cleared before the hook, so a nested switch-off does not call OnDisable twice
                // and the next activation can call OnEnable again.
                c->enabledCalled_ = false;
                c->OnDisable();
                if (!self) return;
            }
        }
    }
    // The children as they are now (hooks may reparent them), kept on the engine's stack: the
    // calls below push their own above them and take them back.
    std::vector<Transform*>& stack = engine_->walkStack();
    // Indexes, because nested calls may grow the vector and move its storage. With base 3 and two
    // children, this call owns slots 3 and 4; a nested one starts at 5 and shrinks back to 5.
    const std::size_t base = stack.size();
    stack.insert(stack.end(), transform_.children().begin(), transform_.children().end());
    const std::size_t end = stack.size();
    for (std::size_t i = base; i < end; ++i) {
        GameObject* g = stack[i]->gameObject();
        // A child switched off by itself is skipped, since its subtree was inactive before and
        // stays so.
        if (g->activeSelf_ && g->activeInHierarchy() == nowActive) g->PropagateActive(nowActive);
    }
    stack.resize(base);
}

void GameObject::AdoptContainer(const GameObject* parent) {
    // With a null parent the object keeps the container it has.
    if (parent && parent->container_ != container_) SetContainerRecursive(parent->container_);
}

void GameObject::SetContainerRecursive(Container c) {
    container_ = c;
    engine_->HierarchyChanged();
    for (Transform* ch : transform_.children())
        ch->gameObject()->SetContainerRecursive(c);
}

}  // namespace eng
