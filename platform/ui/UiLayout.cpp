#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {
// `parent` is the rect of t's parent (null when it has none) and `parentSize` its size, handed
// down so that no element reads the chain above it again.
void LayoutNode(Transform& t, const RectTransform* parent, vec2 parentSize) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(*go);
    vec2 size(0.0f);
    if (rt) {
        const vec2 within = parent ? parentSize : vec2(0.0f);
        const RectTransform::LayoutParts parts = rt->layoutParts();
        ContentSizeFitter* fitter = parts.fitter;
        if (fitter && fitter->enabled()) {
            // Width first: a wrapped text's height depends on it.
            for (int axis = 0; axis < 2; ++axis) {
                auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
                if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
                float s = mode == ContentSizeFitter::FitMode::MinSize
                              ? LayoutUtility::GetMinSize(*rt, axis)
                              : LayoutUtility::GetPreferredSize(*rt, axis);
                rt->SetSizeInParent(static_cast<RectTransform::Axis>(axis), s, within);
            }
        }
        if (parent) {
            vec2 p = rt->PivotPositionIn(RectTransform::RectOf(parentSize, parent->pivot));
            t.localPosition.x = p.x;
            t.localPosition.y = p.y;
        }
        size = parent ? rt->SizeIn(parentSize) : rt->sizeDelta;
        LayoutGroup* group = parts.group;
        if (group && group->enabled()) group->SetLayout(*rt);
    }
    const std::vector<Transform*>& kids = t.children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        LayoutNode(*kids[i], rt, size);
}
}  // namespace

void UiLayout::LayoutTree(Transform& root) {
    const RectTransform* rt = RectTransform::Of(*root.gameObject());
    const RectTransform* parent = rt ? rt->parentRect() : nullptr;
    LayoutNode(root, parent, parent ? parent->size() : vec2(0.0f));
}

}  // namespace eng
