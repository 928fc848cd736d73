#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {
void LayoutNode(Transform& t) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    if (RectTransform* rt = go->GetComponent<RectTransform>()) {
        ContentSizeFitter* fitter = go->GetComponent<ContentSizeFitter>();
        if (fitter && fitter->enabled()) {
            // Width first: a wrapped text's height depends on it.
            for (int axis = 0; axis < 2; ++axis) {
                auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
                if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
                float s = mode == ContentSizeFitter::FitMode::MinSize
                              ? LayoutUtility::GetMinSize(*rt, axis)
                              : LayoutUtility::GetPreferredSize(*rt, axis);
                rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), s);
            }
        }
        rt->ApplyPosition();
        LayoutGroup* group = go->GetComponent<LayoutGroup>();
        if (group && group->enabled()) group->SetLayout(*rt);
    }
    const std::vector<Transform*>& kids = t.children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        LayoutNode(*kids[i]);
}
}  // namespace

void UiLayout::LayoutTree(Transform& root) {
    LayoutNode(root);
}

}  // namespace eng
