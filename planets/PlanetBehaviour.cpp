/*
 * Carries one planet through spawning, dragging, merging, paying out and despawning. During a drag
 * the pointer events move it, while the trigger events record what it touches in
 * currentlyColliding, overOwnNode and shouldDestroy; OnEndDrag reads those to choose between
 * despawning, merging, changing nodes, entering a ring and going home. currentNode stays set while
 * the planet is in a ring, so there is a home to return to. Scale and position are animated by
 * routines, so methods that take control of the planet stop the running ones first.
 */
#include "core/NumberFormat.h"
#include "planets/PlanetBehaviour.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/GameStateManager.h"
#include "core/MessageHandler.h"
#include "core/ObjectPool.h"
#include "core/RunState.h"
#include "economy/FloatingText.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetRings.h"
#include "planets/PlanetRules.h"
#include "planets/ProgressionData.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/render/ParticleSystem.h"

namespace {

void PlaySound(AudioManager* audio, const char* name, eng::vec3 position, float volume) {
    if (audio) audio->Play(name, position, volume);
}

void ChangeState(GameStateManager* states, GameState state) {
    if (states) states->ChangeGameState(state);
}

// The highest level a merge may reach in this run. A start of 2 with a range of 5 gives 2 + 5 - 1
// = 6, so the run covers levels 2 to 6 and a planet already at 6 cannot merge further.
int PrestigeCapLevel() {
    const RunState* run = RunState::Current();
    int start = run ? run->StartingPlanetLevel() : 0;
    int range = run ? run->PlanetRange() : planets::kPlanetRange;
    return start + range - 1;
}

}  // namespace

void PlanetBehaviour::OnCloned() {
    // Set now, from the original's scale and trigger (both copied with the object): the copy may
    // be handed to a node before its Awake runs (copies made while a scene is being built wake
    // later).
    initialScale = transform().localScale;
    if (auto* sphere = GetComponent<eng::SphereCollider>()) radius_ = sphere->radius;
    // Makes Awake return early. Otherwise it would read the scale again, perhaps after a node has
    // become the parent and changed it.
    created_ = true;
    previousX = 0.0f;
    currentlyColliding.clear();
    currentlyColliding.reserve(4);
    currentNode = nullptr;
    currentOrbit = nullptr;
    shouldDestroy = false;
    overOwnNode = false;
    draggedFromOrbit = false;
    spawning = false;
}

// Doubles with each level, so level 3 has 8 times the mass of level 0. Two planets of one level
// weigh as much as the planet they merge into.
double PlanetBehaviour::MassForLevel(int level) {
    return std::ldexp(planets::kLevelZeroMass, level);
}

double PlanetBehaviour::Mass() const {
    return MassForLevel(PlanetLevel);
}

void PlanetBehaviour::Awake() {
    if (created_) return;
    initialScale = transform().localScale;
    if (auto* sphere = GetComponent<eng::SphereCollider>()) radius_ = sphere->radius;
    currentlyColliding.reserve(4);
    created_ = true;
}

void PlanetBehaviour::OnEnable() {
    if (!created_ || !spawning) return;
    // Brought back in the middle of its spawn: show it at full size.
    eng::Transform* parent = transform().parent();
    // Without a parent the local scale is the world scale, so initialScale gives the same size
    // under any parent. Joining the parent again with `true` keeps that size and place.
    transform().SetParent(nullptr, true);
    transform().localScale = initialScale;
    transform().SetParent(parent, true);
}

void PlanetBehaviour::Start() {
    StartRoutine(SpawnRoutine());
}

// A null node only cuts the link and leaves the planet where it is. A real one also takes it out
// of its ring and sends it gliding to the node.
void PlanetBehaviour::SetNode(Node* n) {
    currentNode = n;
    if (n) ReturnToNode();
}

void PlanetBehaviour::ResetScale() {
    transform().localScale = initialScale;
}

void PlanetBehaviour::ReturnToNode() {
    if (currentOrbit) {
        if (PlanetRings* solar = PlanetRings::Current()) solar->RemoveFromSystem(this);
        // Cleared before the event goes out, so listeners see a planet that has already left its
        // ring.
        currentOrbit = nullptr;
        previousX = 0.0f;
        GameEvents::Raise(engine(), PlanetRecalled{this, currentNode, PlanetLevel});
    }
    // A bounce or an earlier glide still running would keep writing the scale or position set
    // below. A bounce cut short also leaves an odd size, which is why the scale is put back to
    // initialScale while the planet has no parent.
    StopAllRoutines();
    if (!currentNode) return;
    transform().SetParent(nullptr, true);
    transform().localScale = initialScale;
    transform().SetParent(&currentNode->transform(), true);
    StartRoutine(GlideRoutine());
}

void PlanetBehaviour::GenerateResources() {
    ResourceManager* ledger = resourceManager.get();
    if (ledger) ledger->GenerateResource(PlanetLevel);
    if (AudioManager* audio = audioManager.get()) audio->Play("ResourceGenerated");
    StartRoutine(BounceRoutine());
    ObjectPool* pool = objectPool.get();
    if (!pool) return;
    if (eng::GameObject* go = pool->GetFromPool("Floating Text")) {
        if (auto* text = go->GetComponent<FloatingText>())
            text->UpdateText(NumberFormat::CurrencyToString(
                ledger ? ledger->GetResourceRateForLevel(PlanetLevel) : 0.0));
        // The offset is in the planet's own space, so it grows with the planet: a radius of 0.5
        // gives 0.75, which at a scale of 2 is 1.5 world units above the centre.
        go->transform().SetPosition(
            transform().TransformPoint(eng::vec3(0.0f, 1.5f * radius_, 0.0f)));
    }
    if (eng::GameObject* go = pool->GetFromPool("Coin Blast")) {
        go->transform().SetPosition(transform().position());
        if (auto* particles = go->GetComponent<eng::ParticleSystem>()) particles->Play();
    }
    GameEvents::Raise(engine(), PlanetPaidOut{this, PlanetLevel});
}

void PlanetBehaviour::StartDespawn() {
    StopAllRoutines();
    // A planet on its way out can no longer be picked up.
    if (auto* sphere = GetComponent<eng::SphereCollider>()) sphere->raycastTarget = false;
    StartRoutine(DespawnRoutine());
}

void PlanetBehaviour::OnBeginDrag(eng::PointerEventData&) {
    // Noted before the ring is cleared, as OnEndDrag needs it to raise PlanetDraggedHome. With
    // currentOrbit null from here on, the ReturnToNode at the end of the drag raises no
    // PlanetRecalled for the same move.
    draggedFromOrbit = currentOrbit != nullptr;
    if (currentOrbit) {
        if (PlanetRings* solar = PlanetRings::Current()) solar->RemoveFromSystem(this);
        currentOrbit = nullptr;
        previousX = 0.0f;
    }
    transform().SetParent(nullptr, true);
    if (currentNode && currentNode->PlaceholderObject)
        currentNode->PlaceholderObject->SetActive(true);
    PlaySound(audioManager.get(), "PlanetPickup", transform().position(), 0.75f);
    ChangeState(gameStates.get(), GameState::DraggingPlanet);
    // A glide or bounce left running would pull the planet away from the pointer.
    StopAllRoutines();
}

void PlanetBehaviour::OnDrag(eng::PointerEventData& e) {
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return;
    eng::Ray ray = cam->ScreenPointToRay(e.position);
    NodeManager* grid = NodeManager::Instance();
    float distance = grid ? grid->GetGridDistance() : 30.0f;
    // The orbits' plane, unless the pointer is over the grid: then the grid's plane.
    eng::Plane plane(eng::vec3(0.0f, 1.0f, 0.0f), eng::vec3(0.0f));
    if (grid && grid->IsWithinNodeArea(ray.GetPoint(distance))) {
        eng::vec3 forward = cam->transform().forward();
        // This plane faces the camera at the grid's distance, so over the grid the planet keeps a
        // constant depth while it follows the pointer.
        plane = eng::Plane(forward, cam->transform().position() + forward * distance);
    }
    float enter = 0.0f;
    // When the ray does not meet the plane, the planet stays where the last drag event put it.
    if (plane.Raycast(ray, enter)) transform().SetPosition(ray.GetPoint(enter));
    // The ring under the pointer is judged on the rings' plane, where they are drawn.
    if (PlanetRings* solar = PlanetRings::Current()) {
        eng::vec3 at;
        // A drop over the planet's own node sends it home, so no point is passed on there.
        // OnEndDrag makes the same choice.
        if (!overOwnNode && solar->OrbitPlanePoint(e.position, at))
            solar->HighlightOrbit(this, at);
        else
            solar->HighlightOrbit(this);
    }
}

void PlanetBehaviour::OnEndDrag(eng::PointerEventData& e) {
    ChangeState(gameStates.get(), GameState::Game);

    // Tested first, so the destroy area wins over a merge or swap with nodes touched at the same
    // moment.
    if (shouldDestroy) {
        // Its collider goes without exit events: take the highlight off the nodes now.
        for (Node* n : currentlyColliding)
            n->SetShouldHighlight(false);
        currentlyColliding.clear();
        StartDespawn();
        // Frees the node at once, while the planet is still shrinking.
        if (currentNode) currentNode->RemovePlanet();
        return;
    }

    ProgressionData* data = PlanetProgressionData;
    const int levels = data ? data->GetNumberOfLevels() : 0;
    // Tries the touched nodes in the order they were entered and merges at the first that fits,
    // which need not be the highlighted one.
    for (std::size_t i = 0; i < currentlyColliding.size(); ++i) {
        Node* n = currentlyColliding[i];
        PlanetBehaviour* partner = n->GetCurrentPlanet();
        if (partner && partner != this && partner->PlanetLevel == PlanetLevel &&
            !partner->GetCurrentOrbit() && !currentOrbit && PlanetLevel < levels - 1) {
            // With 10 levels and a cap of 6, two level 5 planets merge, while two of level 6 bring
            // up the message and go on to the ordinary drop below. Two of level 9 are at the top
            // of the progression and fail the outer test, so they get no message.
            if (PlanetLevel < PrestigeCapLevel()) {
                Merge(partner, n);
                return;
            }
            if (MessageHandler* messages = messageHandler.get())
                messages->ShowMessage("Prestige required to merge planets of this level");
        }
        n->SetShouldHighlight(false);
    }

    PlaySound(audioManager.get(), "PlanetDrop", transform().position(), 0.75f);

    if (!currentlyColliding.empty()) {
        // The front entry is the node entered first of those still touched. The lines below read
        // currentNode afresh, as the exchange may have given the planet another node.
        if (currentNode) currentNode->SwapPlanet(currentlyColliding.front());
        currentlyColliding.clear();
    }

    PlanetRings* solar = PlanetRings::Current();
    eng::vec3 at;
    // Over its own node the planet is not offered to the rings. Elsewhere the point under the
    // pointer on the rings' plane is passed along, or none when the pointer does not meet that
    // plane. A null result means no ring took the planet, and it goes home.
    currentOrbit = !solar || overOwnNode                    ? nullptr
                   : solar->OrbitPlanePoint(e.position, at) ? solar->AddPlanetToSystem(this, at)
                                                            : solar->AddPlanetToSystem(this);
    if (!currentOrbit) ReturnToNode();
    if (currentNode) currentNode->UpdateRecallDisplay(currentOrbit != nullptr);
    if (draggedFromOrbit && !currentOrbit)
        GameEvents::Raise(engine(), PlanetDraggedHome{this, currentNode, PlanetLevel});
    draggedFromOrbit = false;
}

void PlanetBehaviour::Merge(PlanetBehaviour* partner, Node* partnerNode) {
    PlanetBehaviour* tmpl = PlanetProgressionData->GetObjectForLevel(PlanetLevel + 1);
    if (!tmpl) return;
    PlanetBehaviour* merged = engine().Instantiate(tmpl, nullptr);
    if (!merged) return;
    merged->transform().SetPosition(partnerNode->transform().position());

    // Kept in a local so that the steps below do not depend on currentNode staying set while the
    // nodes are being emptied.
    Node* ownNode = currentNode;
    partnerNode->UpdateRecallDisplay(false);
    if (ownNode) ownNode->UpdateRecallDisplay(false);
    // Both nodes give up their planets before the merged one is added, because a node owns at most
    // one. The result takes the partner's node and the dragged planet's node becomes free: two
    // level 3 planets leave one of level 4.
    partnerNode->RemovePlanet();
    if (ownNode) ownNode->RemovePlanet();
    partnerNode->AddPlanet(merged, true);

    PlaySound(audioManager.get(), "MergePlanets", transform().position(), 0.5f);
    PlayMergeBurst(partnerNode->transform().position());
    GameEvents::Raise(engine(), PlanetsMerged{merged, partnerNode, merged->PlanetLevel});

    currentlyColliding.clear();
    // Destroyed last, after the sound, the burst and the event have used this planet's position
    // and services.
    engine().Destroy(partner->gameObject());
    engine().Destroy(gameObject());
}

void PlanetBehaviour::PlayMergeBurst(eng::vec3 at) const {
    ObjectPool* pool = objectPool.get();
    if (!pool) return;
    if (eng::GameObject* go = pool->GetFromPool("Spawn Particles")) {
        go->transform().SetPosition(at);
        if (auto* particles = go->GetComponent<eng::ParticleSystem>()) particles->Play();
    }
}

void PlanetBehaviour::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* go = other.gameObject();
    if (go->CompareTag("Node")) {
        Node* n = go->GetComponent<Node>();
        // The planet's own node is only flagged and never listed, so OnEndDrag does not treat it
        // as a place to merge or swap.
        if (n && n == currentNode) overOwnNode = true;
        if (!n || !currentNode || n == currentNode) return;
        if (std::find(currentlyColliding.begin(), currentlyColliding.end(), n) !=
            currentlyColliding.end())
            return;
        currentlyColliding.push_back(n);
        // Only the first node entered lights up, so the highlight shows where a swap would go.
        // Later ones wait in the list.
        if (currentlyColliding.size() == 1) n->SetShouldHighlight(true);
    } else if (go->CompareTag("Destroy Area")) {
        shouldDestroy = true;
    }
}

void PlanetBehaviour::OnTriggerExit(eng::Collider& other) {
    eng::GameObject* go = other.gameObject();
    if (go->CompareTag("Node")) {
        Node* n = go->GetComponent<Node>();
        if (!n) return;
        if (n == currentNode) overOwnNode = false;
        currentlyColliding.erase(
            std::remove(currentlyColliding.begin(), currentlyColliding.end(), n),
            currentlyColliding.end());
        n->SetShouldHighlight(false);
        // Passes the highlight to the oldest node still touched. With A and B listed, leaving A
        // lights B; leaving B merely sets A again.
        if (!currentlyColliding.empty()) currentlyColliding.front()->SetShouldHighlight(true);
    } else if (go->CompareTag("Destroy Area")) {
        shouldDestroy = false;
    }
}

eng::Routine PlanetBehaviour::SpawnRoutine() {
    spawning = true;
    float t = 0.0f;
    const eng::vec3 finalScale = transform().localScale;
    NodeManager* grid = NodeManager::Instance();
    // Without a grid the curve is a default one. When its last key time is 0 the loop is skipped
    // and the planet stays at its final scale.
    const eng::AnimationCurve curve = grid ? grid->SpawnAnimation : eng::AnimationCurve();
    while (t < curve.LastKeyTime()) {
        transform().localScale = finalScale * curve.Evaluate(t);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    spawning = false;
    // The loop can stop a little short of the last key, so the exact scale is set here.
    transform().localScale = finalScale;
}

eng::Routine PlanetBehaviour::DespawnRoutine() {
    const eng::vec3 startScale = transform().localScale;
    NodeManager* grid = NodeManager::Instance();
    const eng::AnimationCurve curve = grid ? grid->SpawnAnimation : eng::AnimationCurve();
    PlaySound(audioManager.get(), "DestroyPlanet", transform().position(), 1.0f);
    // Runs the spawn curve backwards. With a last key at 0.5 and frames of 0.2 seconds it shows
    // the scales for 0.5, 0.3 and 0.1, then the planet is set to zero size and destroyed.
    float t = curve.LastKeyTime();
    while (t > 0.0f) {
        transform().localScale = startScale * curve.Evaluate(t);
        t -= eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    transform().localScale = eng::vec3(0.0f);
    engine().Destroy(gameObject());
}

eng::Routine PlanetBehaviour::BounceRoutine() {
    float t = 0.0f;
    // Starts from initialScale and not from the current scale, so a payout during an earlier
    // bounce does not make the planet grow step by step.
    const eng::vec3 base = initialScale;
    while (t < ResourceGenAnim.LastKeyTime()) {
        transform().localScale = base * ResourceGenAnim.Evaluate(t);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
    transform().localScale = base;
}

// Moves a growing share of the distance that is left, so the planet starts gently and then closes
// in quickly. From 10 units away with frames of 0.1 seconds, the distance left goes 10, 9, 7.2,
// 5.04. The glide ends once t has reached 1, about a second in.
eng::Routine PlanetBehaviour::GlideRoutine() {
    float t = 0.0f;
    for (;;) {
        if (!currentNode) co_return;
        // Read again on each frame, so the glide follows a node that moves and stops if the planet
        // loses its node.
        const eng::vec3 target = currentNode->transform().position();
        const eng::vec3 here = transform().position();
        if (eng::Equal(here, target)) co_return;
        transform().SetPosition(eng::Lerp(here, target, t));
        // At t = 1 the planet is on the target; rounding through the parent must not keep it going.
        if (t >= 1.0f) co_return;
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
}
