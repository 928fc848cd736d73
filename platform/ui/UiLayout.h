#pragma once
namespace eng {

class Transform;

// The layout pass over one interface tree, top down: size fitters, then the element's
// position, then its layout group's children, then the children.
class UiLayout {
public:
    static void LayoutTree(Transform& root);
};

}  // namespace eng
