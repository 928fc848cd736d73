#pragma once
#include <cstdint>
#include <vector>

#include "platform/MathUtil.h"

namespace eng {

class ContentSizeFitter;
class LayoutGroup;
class RectTransform;
class Transform;

// The layout pass over one interface tree, top down: size fitters, then the element's
// position, then its layout group's children, then the children.
class UiLayout {
public:
    static void LayoutTree(Transform& root);
};

// The same pass over a tree that is laid out again and again (a canvas's, every frame). The
// tree's active elements, in the order the pass reaches them, with the layout parts each holds,
// are kept in a flat list until the engine's tree changes: an object made, cloned, moved,
// activated or destroyed, or a component added or destroyed, moves `stamp`.
class UiLayoutPlan {
public:
    void Run(Transform& root, std::uint64_t stamp);
    void Forget() {
        root_ = nullptr;
        nodes_.clear();
    }

private:
    struct Node {
        Transform* transform;
        RectTransform* rect;  // null: the element has none, and its children have no rect parent
        ContentSizeFitter* fitter;
        LayoutGroup* group;
        std::int32_t parent;  // index in nodes_, -1 for the root
    };
    void Collect(Transform& t, std::int32_t parent);

    std::vector<Node> nodes_;
    std::vector<vec2> sizes_;  // the size each element hands its children
    Transform* root_ = nullptr;
    std::uint64_t stamp_ = 0;
};

}  // namespace eng
