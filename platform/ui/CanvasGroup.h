#pragma once
// Fades and locks a whole subtree: alpha multiplies down the hierarchy, interactable and
// blocksRaycasts switch off for everything below when false.
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Component {
    ENG_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up: groups above this one do not apply below it.
    bool ignoreParentGroups = false;

    // The combined state of every enabled group from `go` up to the root.
    static float AlphaOf(const GameObject& go);
    static bool InteractableOf(const GameObject& go);
    static bool BlocksRaycastsOf(const GameObject& go);
};

// InteractableOf for one object asked every frame: the groups on the object and above it are
// found again only when the tree or a component list has changed; their fields and switches
// are read each time.
class CanvasGroupChain {
public:
    bool Interactable(const GameObject& go);

private:
    std::vector<const CanvasGroup*> groups_;
    std::uint64_t stamp_ = 0;
};

}  // namespace eng
