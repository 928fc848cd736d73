/*
 * Moves a marker back and forth between two planets that NodeManager offers as a pair. FindPair
 * stores them, Update turns game time into a position along the way, and Ends projects both nodes
 * onto the hint plane anew each time, so the marker keeps up with the camera.
 */
#include "planets/MergeIndicator.h"

#include "planets/HintPlane.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

void MergeIndicator::OnCloned() {
    first.Reset(nullptr);
    second.Reset(nullptr);
}

void MergeIndicator::FindPair() {
    first.Reset(nullptr);
    second.Reset(nullptr);
    NodeManager* grid = NodeManager::Instance();
    if (!grid) return;
    if (auto pair = grid->FindPlanetPair()) {
        first.Reset(pair->first);
        second.Reset(pair->second);
    }
}

void MergeIndicator::OnEnable() {
    FindPair();
}

bool MergeIndicator::Ends(eng::vec3& from, eng::vec3& to) const {
    PlanetBehaviour* a = first.get();
    PlanetBehaviour* b = second.get();
    eng::Camera* cam = engine().mainCamera();
    if (!a || !b || !cam) return false;
    // A planet without a node, or a node whose line of sight misses the plane, puts that end at
    // the world origin; the result is still true.
    if (!a->GetNode() ||
        !hints::ProjectOntoHintPlane(*cam, a->GetNode()->transform().position(), from))
        from = eng::vec3(0.0f);
    if (!b->GetNode() ||
        !hints::ProjectOntoHintPlane(*cam, b->GetNode()->transform().position(), to))
        to = eng::vec3(0.0f);
    return true;
}

void MergeIndicator::Update() {
    // A lost planet costs one frame: a new pair is sought now and the marker moves from the next
    // update.
    if (!first.get() || !second.get()) {
        FindPair();
        return;
    }
    const float s = eng::Clamp01(mergeAnimation.Evaluate(static_cast<float>(eng::Time::time())));
    eng::vec3 from(0.0f), to(0.0f);
    if (!Ends(from, to)) return;
    transform().SetPosition(eng::Lerp(from, to, s));
}
