/*
 * Slides a pointer between the projections of the first planet's node and the ring anchor, with
 * the curve read at game time giving the fraction of the way.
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
PlanetBehaviour* FirstPlanet() {
    NodeManager* grid = NodeManager::Instance();
    return grid ? grid->GetFirstPlanet() : nullptr;
}
}  // namespace

void OrbitDragIndicator::References(eng::ReferenceVisitor& refs) {
    refs(orbitAnchor);
}

// A copy drops the source's planet and looks up its own when enabled or updated.
void OrbitDragIndicator::OnCloned() {
    toDrag.Reset(nullptr);
}

void OrbitDragIndicator::OnEnable() {
    toDrag.Reset(FirstPlanet());
}

void OrbitDragIndicator::Update() {
    PlanetBehaviour* planet = toDrag.get();
    // With no planet held, this frame only searches; movement resumes on a later update.
    if (!planet) {
        toDrag.Reset(FirstPlanet());
        return;
    }
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return;
    const float f = dragAnimation.Evaluate(static_cast<float>(eng::Time::time()));
    eng::vec3 from(0.0f), to(0.0f);
    Node* node = planet->GetNode();
    if (!node || !hints::ProjectOntoHintPlane(*cam, node->transform().position(), from))
        from = eng::vec3(0.0f);
    if (!orbitAnchor || !hints::ProjectOntoHintPlane(*cam, orbitAnchor->position(), to))
        to = eng::vec3(0.0f);
    // A fraction of 0 is the node, 0.5 halfway, 1 the anchor.
    transform().SetPosition(from + (to - from) * f);
}
