#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {
void FitSize(RectTransform& rt, const ContentSizeFitter& fitter, vec2 within) {
    // Width first: a wrapped text's height depends on it.
    for (int axis = 0; axis < 2; ++axis) {
        auto mode = axis == 0 ? fitter.horizontalFit : fitter.verticalFit;
        if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
        float s = mode == ContentSizeFitter::FitMode::MinSize
                      ? LayoutUtility::GetMinSize(rt, axis)
                      : LayoutUtility::GetPreferredSize(rt, axis);
        rt.SetSizeInParent(static_cast<RectTransform::Axis>(axis), s, within);
    }
}

// Lays out one element inside its parent's rect (`parent` null when it has none, `parentSize`
// that rect's size) and returns the size its children are laid out in. Inlined into both
// passes: it runs for every element every frame.
[[gnu::always_inline]] inline vec2 LayoutElementIn(Transform& t, RectTransform& rt,
                                                   ContentSizeFitter* fitter, LayoutGroup* group,
                                                   const RectTransform* parent, vec2 parentSize) {
    if (fitter && fitter->enabled()) FitSize(rt, *fitter, parent ? parentSize : vec2(0.0f));
    if (parent) {
        vec2 p = rt.PivotPositionIn(RectTransform::RectOf(parentSize, parent->pivot));
        t.localPosition.x = p.x;
        t.localPosition.y = p.y;
    }
    const vec2 size = parent ? rt.SizeIn(parentSize) : rt.sizeDelta;
    if (group && group->enabled()) group->SetLayout(rt);
    return size;
}

// `parent` is the rect of t's parent (null when it has none) and `parentSize` its size, handed
// down so that no element reads the chain above it again.
void LayoutNode(Transform& t, const RectTransform* parent, vec2 parentSize) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(*go);
    vec2 size(0.0f);
    if (rt) {
        const RectTransform::LayoutParts parts = rt->layoutParts();
        size = LayoutElementIn(t, *rt, parts.fitter, parts.group, parent, parentSize);
    }
    const std::vector<Transform*>& kids = t.children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        LayoutNode(*kids[i], rt, size);
}

// The root's parent rect, read up the chain once per pass.
struct RootParent {
    const RectTransform* rect;
    vec2 size;
};
RootParent RootParentOf(const Transform& root) {
    const RectTransform* rt = RectTransform::Of(*root.gameObject());
    const RectTransform* parent = rt ? rt->parentRect() : nullptr;
    return {parent, parent ? parent->size() : vec2(0.0f)};
}
}  // namespace

void UiLayout::LayoutTree(Transform& root) {
    const RootParent above = RootParentOf(root);
    LayoutNode(root, above.rect, above.size);
}

void UiLayoutPlan::Collect(Transform& t, std::int32_t parent) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    Node node{&t, RectTransform::Of(*go), nullptr, nullptr, parent};
    if (node.rect) {
        const RectTransform::LayoutParts parts = node.rect->layoutParts();
        node.fitter = parts.fitter;
        node.group = parts.group;
    }
    const auto index = static_cast<std::int32_t>(nodes_.size());
    nodes_.push_back(node);
    for (Transform* child : t.children())
        Collect(*child, index);
}

void UiLayoutPlan::Run(Transform& root, std::uint64_t stamp) {
    if (&root != root_ || stamp != stamp_) {
        nodes_.clear();
        Collect(root, -1);
        root_ = &root;
        stamp_ = stamp;
        sizes_.resize(nodes_.size());
    }
    if (nodes_.empty()) return;
    const RootParent above = RootParentOf(root);
    // Through plain pointers: the writes into the elements could otherwise be the vectors' own
    // fields as far as the compiler knows, and every index would read those again.
    const Node* const nodes = nodes_.data();
    vec2* const sizes = sizes_.data();
    const std::size_t count = nodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Node& n = nodes[i];
        if (!n.rect) {
            sizes[i] = vec2(0.0f);
            continue;
        }
        const RectTransform* parent = n.parent < 0 ? above.rect : nodes[n.parent].rect;
        const vec2 parentSize = n.parent < 0 ? above.size : sizes[n.parent];
        sizes[i] = LayoutElementIn(*n.transform, *n.rect, n.fitter, n.group, parent, parentSize);
    }
}

}  // namespace eng
