#pragma once
// Fades and locks a whole subtree: alpha multiplies down the hierarchy, interactable and
// blocksRaycasts switch off for everything below when false.
#include "platform/Component.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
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

}  // namespace eng
