/*
 * Supplies the steps layout groups share: collecting the children that take part, in hierarchy
 * order, and turning a computed position and size into anchor fields. A derived group works out
 * the numbers and calls SetChildAlongAxis for each axis.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/GameObject.h"
#include "platform/ui/LayoutUtility.h"

namespace eng {

void LayoutGroup::CollectChildren(const RectTransform& self,
                                  std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* ch : self.transform().children()) {
        RectTransform* rt = RectTransform::Of(*ch->gameObject());
        if (rt && LayoutUtility::TakesPartInLayout(*rt)) out.push_back(rt);
    }
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Anchored to the top left corner, so sizeDelta is the size.
    child.anchorMin[axis] = axis == 0 ? 0.0f : 1.0f;
    child.anchorMax[axis] = child.anchorMin[axis];
    child.sizeDelta[axis] = size;
    // Here pos runs from the parent's left or top edge, so callers add the padding. It grows
    // downward while anchoredPosition.y grows upward, hence the minus: pos 10, size 40 and pivot
    // 0.5 give x = 30 or y = -30.
    if (axis == 0)
        child.anchoredPosition.x = pos + size * child.pivot.x;
    else
        child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
}

float LayoutGroup::AlignmentOffset(int axis, float available, float required) const {
    float f = axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
    // Negative when the content is too long: 140 in 100 with a factor of 0.5 gives -20, so it
    // sticks out equally at both ends.
    return (available - required) * f;
}

}  // namespace eng
