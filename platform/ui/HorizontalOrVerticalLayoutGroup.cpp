/*
 * Measures and places children one axis at a time, width before height: one after another along
 * the group's own axis, each by itself across it. The size queries go through Total and placement
 * through SetLayout, and both take a child's min, preferred and flexible size from ChildSizes, so
 * a parent group is told sizes by the rules placement uses. Both refill the shared scratch_ list,
 * so its contents must not be relied on after another call.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutUtility.h"

namespace eng {

namespace {
enum Which { kMin, kPreferred, kFlexible };
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min,
                                                 float& pref, float& flex) const {
    if (Controls(axis)) {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = std::max(min, LayoutUtility::GetPreferredSize(child, axis));
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // Sizes it does not control are the children's own.
        min = pref = child.size()[axis];
        flex = 0.0f;
    }
    // Force expand gives at least one flexible share even where the child's size is not
    // controlled; such a child gets a larger slot, not a larger size.
    if (Expands(axis)) flex = std::max(flex, 1.0f);
}

float HorizontalOrVerticalLayoutGroup::Total(const RectTransform& self, int axis, int which) const {
    CollectChildren(self, scratch_);
    bool along = axis == (vertical_ ? 1 : 0);
    float total = 0.0f;
    for (RectTransform* c : scratch_) {
        float mn, pf, fx;
        ChildSizes(*c, axis, mn, pf, fx);
        float v = which == kMin ? mn : which == kPreferred ? pf : fx;
        // Along the axis sizes add up, across it the largest child decides: mins of 30, 50 and 20
        // give 100 along and 50 across.
        total = along ? total + v : std::max(total, v);
    }
    // Flexible size is a share and not a length, so spacing and padding stay out of it.
    if (which == kFlexible) return total;
    // The size check also keeps the unsigned size() - 1 from wrapping round when there are no
    // children.
    if (along && scratch_.size() > 1) total += spacing * static_cast<float>(scratch_.size() - 1);
    return total + (axis == 0 ? padding.horizontal() : padding.vertical());
}

float HorizontalOrVerticalLayoutGroup::MinSize(const RectTransform& self, int axis) const {
    return Total(self, axis, kMin);
}
float HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self, int axis) const {
    return Total(self, axis, kPreferred);
}
float HorizontalOrVerticalLayoutGroup::FlexibleSize(const RectTransform& self, int axis) const {
    return Total(self, axis, kFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& self) {
    std::vector<RectTransform*>& children = scratch_;
    vec2 size = self.size();
    for (int axis = 0; axis < 2; ++axis) {
        // Collected again for each axis because the reversal works in place; reversing the same
        // list twice would restore the original order for the height pass.
        CollectChildren(self, children);
        if (children.empty()) return;
        if (reverseArrangement) std::reverse(children.begin(), children.end());
        float start = axis == 0 ? padding.left : padding.top;
        float inner = size[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
        float align = axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
        bool along = axis == (vertical_ ? 1 : 0);
        if (!along) {
            for (RectTransform* c : children) {
                float mn, pf, fx;
                ChildSizes(*c, axis, mn, pf, fx);
                // Across the axis a flexible child fills the inner size, another stops at its
                // preferred size, and neither goes below its min. With min 50 and preferred 120,
                // an inner size of 200 gives 120, or 200 if flexible, and an inner size of 30
                // gives 50. The inner max keeps the upper bound from falling below the lower,
                // which std::clamp requires.
                float want = std::clamp(inner, mn, std::max(mn, fx > 0.0f ? inner : pf));
                float offset = start + AlignmentOffset(axis, inner, want);
                if (Controls(axis)) {
                    SetChildAlongAxis(*c, axis, offset, want);
                } else {
                    float own = c->size()[axis];
                    SetChildAlongAxis(*c, axis, offset + (want - own) * align, own);
                }
            }
            continue;
        }
        float totalMin = 0.0f, totalPref = 0.0f, totalFlex = 0.0f;
        for (RectTransform* c : children) {
            float mn, pf, fx;
            ChildSizes(*c, axis, mn, pf, fx);
            totalMin += mn;
            totalPref += pf;
            totalFlex += fx;
        }
        float gaps = spacing * static_cast<float>(children.size() - 1);
        float available = inner - gaps;
        float shrink = 1.0f, flexPerUnit = 0.0f;
        if (available < totalPref) {
            // Too little room: every child gives up the same fraction of the way from preferred to
            // min. Mins 50 and 50, preferred 100 and 200 and 200 available give 0.5, so slots of
            // 75 and 125. Below the total min it stays at 0 and the children overflow.
            shrink = totalPref > totalMin ? Clamp01((available - totalMin) / (totalPref - totalMin))
                                          : 0.0f;
        } else if (totalFlex > 0.0f) {
            // Room left over is split by share: 100 spare over shares 1 and 3 adds 25 and 75.
            flexPerUnit = (available - totalPref) / totalFlex;
        } else {
            // Only without flexible children is there unused room, so only then is the row or
            // column moved as a block.
            start += AlignmentOffset(axis, available, totalPref);
        }
        float pos = start;
        for (RectTransform* c : children) {
            float mn, pf, fx;
            ChildSizes(*c, axis, mn, pf, fx);
            float slot = LerpUnclamped(mn, pf, shrink) + fx * flexPerUnit;
            if (Controls(axis)) {
                SetChildAlongAxis(*c, axis, pos, slot);
            } else {
                float own = c->size()[axis];
                // The child keeps its own size and is aligned within its slot, while pos still
                // advances by the whole slot.
                SetChildAlongAxis(*c, axis, pos + (slot - own) * align, own);
            }
            pos += slot + spacing;
        }
    }
}

}  // namespace eng
