#pragma once
// The sizes layout groups and size fitters read from an element: a LayoutElement's values
// first, else a layout group's (from its children), else a Text's, else none (0).
#include "platform/ui/RectTransform.h"

namespace eng {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rt, int axis);
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    // Takes part in its parent's layout group (active, not ignoring layout).
    static bool TakesPartInLayout(const RectTransform& rt);
};

}  // namespace eng
