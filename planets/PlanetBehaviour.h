#pragma once
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Node;
class Orbit;
class ProgressionData;
class AudioManager;
class GameStateManager;
class ResourceManager;
class ObjectPool;
class MessageHandler;

// A planet: dragged between nodes, merged with an equal one, dropped into a ring where it
// yields Matter every revolution, or thrown into the trash area. It always belongs to a node,
// also while it is in a ring.
class PlanetBehaviour : public eng::Component,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler {
    ENG_COMPONENT(PlanetBehaviour)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<AudioManager> audioManager;
    eng::Ref<GameStateManager> gameStates;
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<ObjectPool> objectPool;
    eng::Ref<MessageHandler> messageHandler;
    // The yield bounce, set by PlanetStaticSetter.
    static inline eng::AnimationCurve ResourceGenAnim;
    // Set by ProgressionData when it is enabled.
    static inline ProgressionData* PlanetProgressionData = nullptr;

    int PlanetLevel = 0;
    // Marked in the planet list; the shop shows moons larger (their models are small).
    bool moon = false;
    // Local x at the last orbit position update; owned by the orbit.
    float previousX = 0.0f;
    // Nodes overlapping this planet, in the order the overlaps began (never its own node).
    std::vector<Node*> currentlyColliding;
    Node* currentNode = nullptr;
    Orbit* currentOrbit = nullptr;
    eng::vec3 initialScale{1.0f};
    bool shouldDestroy = false;
    // Over its own cell: a drop there goes home, even where a ring runs behind the cell.
    bool overOwnNode = false;
    // This drag took it out of a ring.
    bool draggedFromOrbit = false;
    bool spawning = false;

    PlanetBehaviour() = default;
    // A copy starts with no node, no orbit and no overlaps.
    void OnCloned() override;

    // Radius of the sphere trigger, in local units.
    float Radius() const { return radius_; }
    // 5 x 2^PlanetLevel.
    double Mass() const;
    static double MassForLevel(int level);

    Orbit* GetCurrentOrbit() const { return currentOrbit; }
    Node* GetNode() const { return currentNode; }
    void SetNode(Node* n);
    void SetOrbit(Orbit* o) { currentOrbit = o; }
    void ResetScale();
    void ReturnToNode();
    void GenerateResources();
    // Despawn: the spawn curve backwards, then the planet is destroyed.
    void StartDespawn();

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void Merge(PlanetBehaviour* partner, Node* partnerNode);
    eng::Routine SpawnRoutine();
    eng::Routine DespawnRoutine();
    eng::Routine BounceRoutine();
    eng::Routine GlideRoutine();
    // The burst beside the merge sound, where the merged planet lands.
    void PlayMergeBurst(eng::vec3 at) const;
    float radius_ = 0.5f;
    bool created_ = false;
};
