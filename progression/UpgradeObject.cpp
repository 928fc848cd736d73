/*
 * Swaps a renderer's materials between the set found at wake and a single inactive one, and passes
 * pointer presses on to OnClick.
 */
#include "progression/UpgradeObject.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

void UpgradeObject::OnCloned() {
    OnClick = eng::Event<>();
}

void UpgradeObject::References(eng::ReferenceVisitor& refs) {
    refs(Renderer);
}

void UpgradeObject::Awake() {
    if (!Renderer) Renderer = gameObject()->GetComponentInChildren<eng::MeshRenderer>(true);
    // Copied before any Deactivate overwrites the slots, since Activate restores from this list;
    // Awake must therefore run first.
    if (Renderer) originalMaterials = Renderer->materials;
}

void UpgradeObject::Activate() {
    if (Renderer) Renderer->materials = originalMaterials;
}

void UpgradeObject::Deactivate(const std::shared_ptr<eng::Material>& inactiveMaterial) {
    if (!Renderer) return;
    for (std::shared_ptr<eng::Material>& slot : Renderer->materials)
        slot = inactiveMaterial;
}

void UpgradeObject::OnPointerDown(eng::PointerEventData&) {
    if (!OnClick.Empty()) OnClick.Invoke();
}
