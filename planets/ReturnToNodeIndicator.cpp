/*
 * Update picks the target again each frame and moves this object to the target's projection on the
 * hint plane, while Ends reports that position to callers.
 */
#include "planets/ReturnToNodeIndicator.h"

#include "planets/HintPlane.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void ReturnToNodeIndicator::References(eng::ReferenceVisitor& refs) {
    refs(nodeTransform, indicator);
}

// Both ends are the same point, so the marker has no travel. The answer depends on the target
// chosen by the last Update.
bool ReturnToNodeIndicator::Ends(eng::vec3& from, eng::vec3& to) const {
    if (!nodeTransform) return false;
    from = to = transform().position();
    return true;
}

void ReturnToNodeIndicator::Update() {
    NodeManager* grid = NodeManager::Instance();
    Node* node = grid ? grid->GetFirstNodeWithOrbit() : nullptr;
    // It points at the arrow the player taps, not the middle of the cell.
    nodeTransform = !node              ? nullptr
                    : node->RecallIcon ? &node->RecallIcon->transform()
                                       : &node->transform();
    if (!nodeTransform) {
        if (indicator) indicator->SetActive(false);
        return;
    }
    if (indicator) indicator->SetActive(true);
    eng::Camera* cam = engine().mainCamera();
    eng::vec3 at;
    eng::vec3 target = nodeTransform->position();
    // A rect's position is its pivot, which may be off centre, so the corners are averaged: (0,0),
    // (0,2), (4,2), (4,0) give (2,1).
    if (auto* rect = nodeTransform->gameObject()->GetComponent<eng::RectTransform>()) {
        eng::vec3 corners[4];
        rect->GetWorldCorners(corners);
        target = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    }
    // Without a camera or a projected point the marker keeps its previous position.
    if (cam && hints::ProjectOntoHintPlane(*cam, target, at)) transform().SetPosition(at);
}
