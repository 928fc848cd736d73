#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/IResettable.h"
#include "core/ISaveLoad.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

namespace eng {
class GameObject;
class Material;
class RectTransform;
}  // namespace eng
class Node;
class PlanetBehaviour;
class NodeBonus;

// The node grid: builds the nodes over spawnArea, finds free nodes, spawns planets, finds a
// pair for the merge hint, saves which planet sits where and clears the grid for a new run.
// Node ids run row by row from the bottom row, left to right; the search order for free
// nodes runs from the top row down, left to right.
class NodeManager : public eng::Component,
                    public eng::SingleInstance<NodeManager>,
                    public ISaveLoad,
                    public IResettable,
                    public eng::IStateReporter {
    ENG_COMPONENT(NodeManager)
public:
    eng::AnimationCurve SpawnAnimation;
    std::shared_ptr<eng::Material> PlaceholderMaterial;
    std::shared_ptr<eng::Material> PlaceholderFallbackMaterial;
    // x = columns, y = rows (each at least 2).
    eng::vec2 dimensions{};
    eng::RectTransform* spawnArea = nullptr;
    // The node template (an inert template object with a Node).
    eng::GameObject* nodePlaceholder = nullptr;
    float gridDistance = 0.0f;
    int starterPlanetNum = 0;
    bool resetting = false;
    // spawnArea grown by (300, 150) each way; a dragged planet inside it is over the grid.
    eng::RectTransform* nodeArea = nullptr;
    std::vector<Node*> nodes;

    NodeManager() = default;
    // A copy owns no nodes and is not subscribed.
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

    float GetGridDistance() const { return gridDistance; }
    // PlaceholderMaterial, or the fallback when the renderer cannot draw its shader.
    std::shared_ptr<eng::Material> ActivePlaceholderMaterial();
    void IncreaseStarterPlanets(int amount) { starterPlanetNum += amount; }
    void SetNodeAreaActive(bool active);
    bool NodeAvailable() const;
    // -1 when every node holds a planet or a bonus.
    int FindEmptyNode() const;
    std::vector<int> GetEmptyNodes() const;
    int GetNodeID(const Node* n) const;
    Node* GetNode(int id) const;

    void SpawnPlanet(PlanetBehaviour* toSpawn);
    // For loading: no animation, statistics or tutorial; null when the node is taken.
    PlanetBehaviour* SpawnPlanet(int level, int nodeID);
    void AddWormholeToNode(NodeBonus* toAdd);
    bool IsWithinNodeArea(eng::vec3 point) const;
    // The first two planets of the first level met twice, in node order; "No pairs available."
    std::optional<std::pair<PlanetBehaviour*, PlanetBehaviour*>> FindPlanetPair() const;
    PlanetBehaviour* GetFirstPlanet() const;
    Node* GetFirstNodeWithOrbit() const;
    int GetNumberOfPlanets() const;
    // The highest level among the planets the nodes own (on the grid or in a ring); -1: none.
    int HighestPlanetLevel() const;

    // Screen pixels (origin bottom left) of a node through the main camera (headless drags).
    eng::vec2 NodeScreenPosition(int id) const;
    // Screen pixels of the planet a node owns, wherever it is (on the grid or in its orbit);
    // the node's own position when it owns none.
    eng::vec2 PlanetScreenPosition(int id) const;
    // Screen pixels of the trash area's centre; set by the scene (trashArea).
    eng::vec2 TrashScreenPosition() const;
    eng::GameObject* trashArea = nullptr;

    // The "PlanetInformation" text of the grid as it stands.
    std::string PlanetInformation() const;

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override {}
    void Reset() override;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // A loaded planet that goes back into its ring once loading has finished.
    struct PendingOrbit {
        int nodeID;
        int orbitID;
    };
    void OnLoad();
    void RestoreOrbits();
    void BuildGrid();
    int columns() const;
    int rows() const;
    eng::Connection onLoad_;
    std::vector<int> searchOrder_;
    std::vector<PendingOrbit> pendingOrbits_;
};
