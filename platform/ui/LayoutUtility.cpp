/*
 * Answers size queries by asking an element's enabled components in a fixed order and stopping at
 * the first that has an answer. A layout group may answer by querying its own children through
 * these functions, so one call can walk down a whole tree of nested groups. Results are not kept
 * here, so every query repeats that walk.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {
// A disabled component counts as absent, so its sizes and its ignoreLayout have no effect.
const LayoutElement* ElementOf(const RectTransform& rt) {
    const LayoutElement* le = rt.layoutElement();
    return le && le->enabled() ? le : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform& rt) {
    const LayoutGroup* g = rt.layoutGroup();
    return g && g->enabled() ? g : nullptr;
}
const Text* TextOf(const RectTransform& rt) {
    const Text* t = rt.text();
    return t && t->enabled() ? t : nullptr;
}
}  // namespace

bool LayoutUtility::TakesPartInLayout(const RectTransform& rt) {
    // Tests the object's own active flag, not whether its parents are active.
    if (!rt.gameObject()->activeSelf() || !rt.enabled()) return false;
    const LayoutElement* le = ElementOf(rt);
    return !(le && le->ignoreLayout);
}

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    if (const LayoutElement* le = ElementOf(rt)) {
        float v = axis == 0 ? le->minWidth : le->minHeight;
        // Zero is a real setting and ends the search; only a negative value falls through to the
        // group.
        if (v >= 0.0f) return v;
    }
    if (const LayoutGroup* g = GroupOf(rt)) return g->MinSize(rt, axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    float min = GetMinSize(rt, axis);
    if (const LayoutElement* le = ElementOf(rt)) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // Preferred never drops below min: a min of 80 with a preferred width of 50 gives 80.
        if (v >= 0.0f) return std::max(min, v);
    }
    if (const LayoutGroup* g = GroupOf(rt)) return std::max(min, g->PreferredSize(rt, axis));
    // Text gives a preferred size but no min, so in a crowded group it can shrink to nothing
    // unless a LayoutElement sets a min.
    if (const Text* t = TextOf(rt))
        return std::max(min, axis == 0 ? t->PreferredWidth() : t->PreferredHeight());
    return min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    if (const LayoutElement* le = ElementOf(rt)) {
        float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0.0f) return v;
    }
    if (const LayoutGroup* g = GroupOf(rt)) return g->FlexibleSize(rt, axis);
    return 0.0f;
}

}  // namespace eng
