/*
 * One implementation serves both directions: a subclass hands its direction to the protected
 * constructor, and axis arguments (0 for width, 1 for height) are compared with it to tell the
 * running axis from the crossing one. The public fields are read during each size query or layout.
 */
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace eng {

// Lays children out in one row (horizontal) or column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // On a controlled axis the group writes the child's size; otherwise the child keeps its size
    // and is only positioned.
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Changes the placing order only; the size queries do not depend on it.
    bool reverseArrangement = false;

    void SetLayout(RectTransform& self) override;
    float MinSize(const RectTransform& self, int axis) const override;
    float PreferredSize(const RectTransform& self, int axis) const override;
    float FlexibleSize(const RectTransform& self, int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const {
        return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    }
    void ChildSizes(const RectTransform& child, int axis, float& min, float& pref,
                    float& flex) const;
    float Total(const RectTransform& self, int axis, int which) const;

    bool vertical_;
};

}  // namespace eng
