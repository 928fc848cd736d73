/*
 * Slides a marker between two points on the hint plane: the node of the grid's first planet and an
 * anchor on a ring. The planet is looked up on enable, and again in Update while there is none.
 * The curve, read at the current game time, says how far along the way the marker stands.
 */
#include "solar/OrbitDragIndicator.h"

#include "planets/HintPlane.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
PlanetBehaviour* FirstPlanet(NodeManager* grid) {
    return grid ? grid->GetFirstPlanet() : nullptr;
}
}  // namespace

void OrbitDragIndicator::References(eng::ReferenceVisitor& refs) {
    refs(orbitAnchor);
}

void OrbitDragIndicator::OnCloned() {
    toDrag.Reset(nullptr);
}

void OrbitDragIndicator::OnEnable() {
    toDrag.Reset(FirstPlanet(nodeManager.get()));
}

bool OrbitDragIndicator::Ends(eng::vec3& from, eng::vec3& to) const {
    PlanetBehaviour* planet = toDrag.get();
    eng::Camera* cam = engine().mainCamera();
    if (!planet || !cam) return false;
    Node* node = planet->GetNode();
    // An end that cannot be projected falls back to the world origin. Only a missing planet or
    // camera returns false, and Update then leaves the marker where it was.
    if (!node || !hints::ProjectOntoHintPlane(*cam, node->transform().position(), from))
        from = eng::vec3(0.0f);
    if (!orbitAnchor || !hints::ProjectOntoHintPlane(*cam, orbitAnchor->position(), to))
        to = eng::vec3(0.0f);
    return true;
}

void OrbitDragIndicator::Update() {
    if (!toDrag.get()) {
        toDrag.Reset(FirstPlanet(nodeManager.get()));
        return;
    }
    const float f = dragAnimation.Evaluate(static_cast<float>(eng::Time::time()));
    eng::vec3 from(0.0f), to(0.0f);
    if (!Ends(from, to)) return;
    transform().SetPosition(from + (to - from) * f);
}
