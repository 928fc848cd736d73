#pragma once
// The clickable object (formerly UpgradeObject) of one milestone upgrade in the central system:
// shown in its own look once the milestone is unlocked, in the inactive look before.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Input.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

class MilestoneUpgradeButton : public eng::Component, public eng::IPointerDownHandler {
    ENG_COMPONENT(MilestoneUpgradeButton)
public:
    eng::Event<> OnClick;
    // The object's mesh renderer, found when it wakes.
    eng::MeshRenderer* Renderer = nullptr;

    void References(eng::ReferenceVisitor& refs) override;
    // A copy takes its own renderer's materials when it wakes.
    void Awake() override;

    // Back to the look the object was made with.
    void Activate();
    // Every material slot shows `inactiveMaterial`.
    void Deactivate(const std::shared_ptr<eng::Material>& inactiveMaterial);

    void OnPointerDown(eng::PointerEventData& e) override;

private:
    std::vector<std::shared_ptr<eng::Material>> originalMaterials;
};
