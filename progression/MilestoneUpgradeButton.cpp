/*
 * Swaps a milestone object's materials between its own look and an inactive one, and passes
 * pointer presses on to OnClick subscribers.
 */
#include "progression/MilestoneUpgradeButton.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

void MilestoneUpgradeButton::References(eng::ReferenceVisitor& refs) {
    refs(Renderer);
}

void MilestoneUpgradeButton::Awake() {
    if (!Renderer) Renderer = gameObject()->GetComponentInChildren<eng::MeshRenderer>(true);
    // This copy must be taken before the first Deactivate, or Activate would bring back the
    // inactive look.
    if (Renderer) originalMaterials = Renderer->materials;
}

void MilestoneUpgradeButton::Activate() {
    if (Renderer) Renderer->materials = originalMaterials;
}

void MilestoneUpgradeButton::Deactivate(const std::shared_ptr<eng::Material>& inactiveMaterial) {
    if (!Renderer) return;
    for (std::shared_ptr<eng::Material>& slot : Renderer->materials)
        slot = inactiveMaterial;
}

void MilestoneUpgradeButton::OnPointerDown(eng::PointerEventData&) {
    if (!OnClick.Empty()) OnClick.Invoke();
}
