/*
 * Works out what the canvas groups on an object and its ancestors add up to. The static queries
 * share one walk from the object to the root and differ in what they gather and when they stop.
 * The chain repeats the interactable walk over a kept list.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {
// f returns false to end the walk. A group with ignoreParentGroups is passed to f first, so it
// still counts itself; a disabled group neither counts nor stops the walk.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (const RectTransform* rt = RectTransform::Of(*g); rt && !rt->mayHoldCanvasGroup())
            continue;
        for (auto& c : g->components()) {
            auto* group = ComponentAs<const CanvasGroup>(c.get());
            if (!group || !group->isActiveAndEnabled()) continue;
            if (!f(*group)) return;
            if (group->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Clamped before multiplying, so an alpha of 2 above one of 0.5 gives 0.5, not 1.
        a *= Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        on = g.interactable;
        return on;
    });
    return on;
}

bool CanvasGroupChain::Interactable(const GameObject& go) {
    std::uint64_t stamp = go.engine().hierarchyStamp();
    // The stamp is the only key, so a chain must stay with one object. Disabled groups are kept
    // too, because the loop below tests their switches on every call.
    if (stamp != stamp_) {
        stamp_ = stamp;
        groups_.clear();
        for (const Transform* t = &go.transform(); t; t = t->parent())
            for (auto& c : t->gameObject()->components())
                if (auto* group = ComponentAs<const CanvasGroup>(c.get())) groups_.push_back(group);
    }
    bool on = true;
    for (const CanvasGroup* g : groups_) {
        if (!g->isActiveAndEnabled()) continue;
        on = g->interactable;
        if (!on || g->ignoreParentGroups) break;
    }
    return on;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        on = g.blocksRaycasts;
        return on;
    });
    return on;
}

}  // namespace eng
