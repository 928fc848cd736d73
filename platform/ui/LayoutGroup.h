#pragma once
// Base of the layout groups: during the layout pass they place and size their active
// children (anchoring them to the top left of the padded rect).
#include <vector>

#include "platform/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace eng {

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sets the children's fields; the pass then positions them.
    virtual void SetLayout(RectTransform& self) = 0;
    virtual float MinSize(const RectTransform& self, int axis) const = 0;
    virtual float PreferredSize(const RectTransform& self, int axis) const = 0;
    virtual float FlexibleSize(const RectTransform& self, int axis) const { return 0.0f; }

    // The children that take part (active, with a RectTransform, not ignoring layout).
    void CollectChildren(const RectTransform& self, std::vector<RectTransform*>& out) const;

protected:
    // Puts a child at `pos` (from the padded rect's left or top edge) with `size` on one axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // Offset of content `required` long inside `available` by the child alignment.
    float AlignmentOffset(int axis, float available, float required) const;

    mutable std::vector<RectTransform*> scratch_;
};

}  // namespace eng
