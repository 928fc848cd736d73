/*
 * Looks up the target node afresh each frame and moves this object over it on the hint plane. Only
 * the separate marker object is switched on and off.
 */
#include "planets/ReturnToNodeIndicator.h"

#include "planets/HintPlane.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

void ReturnToNodeIndicator::References(eng::ReferenceVisitor& refs) {
    refs(nodeTransform, indicator);
}

void ReturnToNodeIndicator::Update() {
    NodeManager* grid = NodeManager::Instance();
    Node* node = grid ? grid->GetFirstNodeWithOrbit() : nullptr;
    nodeTransform = node ? &node->transform() : nullptr;
    if (!nodeTransform) {
        if (indicator) indicator->SetActive(false);
        return;
    }
    if (indicator) indicator->SetActive(true);
    eng::Camera* cam = engine().mainCamera();
    eng::vec3 at;
    // Without a camera, or when the projection fails, the object stays at its previous position.
    if (cam && hints::ProjectOntoHintPlane(*cam, nodeTransform->position(), at))
        transform().SetPosition(at);
}
