/*
 * Manages one grid cell: the planet or bonus it holds and the text, trimming, highlight and recall
 * icon that show it. AddPlanet and RemovePlanet keep the node's pointer and the planet's own node
 * in step, and SwapPlanet builds on AddPlanet to move planets between cells. A planet in orbit
 * still belongs to its node, which is why several methods ask for its orbit and why RecallPlanet
 * can bring it back.
 */
#include "planets/Node.h"

#include <algorithm>

#include "planets/NodeBonus.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "core/RotateSimple.h"

void Node::Awake() {
    if (PlaceholderObject) {
        placeholderMeshRenderer = PlaceholderObject->GetComponent<eng::MeshRenderer>();
        placeholderMeshFilter = PlaceholderObject->GetComponent<eng::MeshFilter>();
    }
    // An empty cell shows nothing that could be read as a meaning.
    ShowEmpty();
    if (RecallIcon)
        if (auto* button = RecallIcon->GetComponent<eng::Button>())
            recallClick_ = button->onClick.Subscribe([this] { RecallPlanet(); });
}

void Node::References(eng::ReferenceVisitor& refs) {
    refs(RecallIcon, PlaceholderObject, levelText, trimming, trimRotator, highlightImage,
         placeholderMeshRenderer, placeholderMeshFilter);
}

void Node::OnCloned() {
    // A copy starts empty.
    currentPlanet = nullptr;
    currentBonus = nullptr;
    highlight = false;
}

void Node::SetShouldHighlight(bool value) {
    highlight = value;
    // A node with a bonus, or whose planet is in orbit, is never highlighted, whatever the caller
    // asks.
    if (currentBonus || (currentPlanet && currentPlanet->GetCurrentOrbit())) highlight = false;
    if (highlightImage) highlightImage->gameObject()->SetActive(highlight);
}

void Node::ShowText(const std::string& text) {
    if (levelText) levelText->SetText(text);
}

void Node::ShowEmpty() {
    ShowText("");
    if (trimming) trimming->gameObject()->SetActive(false);
}

void Node::AddPlanet(PlanetBehaviour* p, bool animate) {
    if (!p) return;
    // The planet already here is detached, not destroyed; a caller that still needs it must keep
    // its own pointer, as SwapPlanet does.
    if (currentPlanet) currentPlanet->SetNode(nullptr);
    currentPlanet = p;
    p->SetNode(this);
    SetShouldHighlight(false);
    UpdatePlaceholder(p);
    // Levels count from 0 but are shown from 1: PlanetLevel 0 reads "1".
    ShowText(eng::FormatInt(p->PlanetLevel + 1));
    if (trimming) trimming->gameObject()->SetActive(true);
    if (animate && trimRotator) trimRotator->RotateForSeconds(2.0f);
}

bool Node::RemovePlanet() {
    if (!currentPlanet) return false;
    currentPlanet->SetNode(nullptr);
    currentPlanet = nullptr;
    ShowEmpty();
    UpdateRecallDisplay(false);
    return true;
}

void Node::SwapPlanet(Node* otherNode) {
    if (!otherNode || otherNode == this) return;
    // Taken before AddPlanet below overwrites the other node's pointer.
    PlanetBehaviour* existing = otherNode->currentPlanet;
    bool existingOnGrid = existing && !existing->GetCurrentOrbit();
    // Refused when there is nothing to move, when the target holds a bonus, or when the target's
    // planet is in orbit, since that planet needs its node to return to.
    if (!currentPlanet || otherNode->currentBonus || (existing && !existingOnGrid)) return;
    PlanetBehaviour* moving = currentPlanet;
    otherNode->AddPlanet(moving, false);
    // Has to be cleared before the AddPlanet below: that call detaches whatever currentPlanet
    // points to, which would strip the moved planet of its new node.
    currentPlanet = nullptr;
    ShowEmpty();
    UpdateRecallDisplay(false);
    // Only after this node's planet has left, so a planet never has two owners.
    if (existingOnGrid) AddPlanet(existing, false);
}

void Node::UpdateRecallDisplay(bool active) {
    if (RecallIcon) RecallIcon->SetActive(active);
    if (PlaceholderObject) PlaceholderObject->SetActive(active);
}

void Node::RecallPlanet() {
    if (currentPlanet) currentPlanet->ReturnToNode();
    UpdateRecallDisplay(false);
}

void Node::AddBonus(NodeBonus* toAdd) {
    currentBonus = toAdd;
    SetShouldHighlight(false);
    if (toAdd) toAdd->PlaceOn(this);
    ShowText("!!");
}

void Node::RemoveBonus() {
    currentBonus = nullptr;
    // With a planet still here, the text and trimming are left as they are.
    if (!currentPlanet) ShowEmpty();
}

void Node::UpdatePlaceholder(PlanetBehaviour* p) {
    if (!p || !PlaceholderObject) return;
    auto* sourceFilter = p->GetComponent<eng::MeshFilter>();
    auto* sourceRenderer = p->GetComponent<eng::MeshRenderer>();
    if (placeholderMeshFilter && sourceFilter) placeholderMeshFilter->mesh = sourceFilter->mesh;
    PlaceholderObject->transform().localScale = p->transform().localScale;
    if (!placeholderMeshRenderer) return;
    std::shared_ptr<eng::Material> look;
    if (NodeManager* grid = NodeManager::Instance()) look = grid->ActivePlaceholderMaterial();
    std::size_t slots =
        sourceRenderer ? std::max<std::size_t>(1, sourceRenderer->materials.size()) : 1;
    placeholderMeshRenderer->materials.assign(slots, look);
}
