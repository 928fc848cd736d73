#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class MeshRenderer;
class MeshFilter;
}  // namespace eng
class PlanetBehaviour;
class RotateSimple;
class NodeBonus;

// One grid cell. Owns at most one planet (also while that planet is away in an orbit) or one
// wormhole, and shows the planet's level with a trim ring round it, a drop highlight and,
// while the planet is away, a ghost placeholder with a recall button. An empty cell shows
// neither text nor trim.
class Node : public eng::Component {
    ENG_COMPONENT(Node)
public:
    eng::GameObject* RecallIcon = nullptr;
    eng::GameObject* PlaceholderObject = nullptr;
    eng::Text* levelText = nullptr;
    // Decorative ring round a held planet; its rotator spins it for a while after a spawn.
    eng::Transform* trimming = nullptr;
    RotateSimple* trimRotator = nullptr;
    eng::Image* highlightImage = nullptr;
    eng::MeshRenderer* placeholderMeshRenderer = nullptr;
    eng::MeshFilter* placeholderMeshFilter = nullptr;
    PlanetBehaviour* currentPlanet = nullptr;
    NodeBonus* currentBonus = nullptr;
    bool highlight = false;

    bool ShouldHighlight() const { return highlight; }
    // Forced off while the node holds a bonus or its planet is in an orbit.
    void SetShouldHighlight(bool value);

    PlanetBehaviour* GetCurrentPlanet() const { return currentPlanet; }
    NodeBonus* GetCurrentBonus() const { return currentBonus; }

    void AddPlanet(PlanetBehaviour* p, bool animate);
    bool RemovePlanet();
    // This node owns the dragged planet; exchanges with otherNode where that is allowed.
    void SwapPlanet(Node* otherNode);
    void UpdateRecallDisplay(bool active);
    // Bound to the recall button.
    void RecallPlanet();
    void AddBonus(NodeBonus* toAdd);
    void RemoveBonus();
    void UpdatePlaceholder(PlanetBehaviour* p);

    // Also binds the recall icon's button (when it has one) to RecallPlanet.
    void Awake() override;
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

private:
    void ShowText(const std::string& text);
    void ShowEmpty();
    eng::Connection recallClick_;
};
