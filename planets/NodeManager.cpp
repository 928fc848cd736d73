/*
 * Builds a grid of nodes over a UI area and uses those nodes as the record of which planet is
 * where. The index of a node in `nodes` is its id, used by saving, loading and the queries alike,
 * while searches for a free node walk the same ids in the order kept in `searchOrder_`. The grid
 * has to exist before Load runs, because Load checks ids against it and puts planets on it
 * straight away. Ring places are only queued by Load; the SaveManager's OnLoad event then moves
 * those planets into their rings and, after a reset, hands out the starter planets.
 */
#include "planets/NodeManager.h"

#include <algorithm>
#include <string_view>

#include "core/GameEvents.h"
#include "core/RunState.h"
#include "core/SaveManager.h"
#include "core/SavedText.h"
#include "planets/Node.h"
#include "planets/NodeBonus.h"
#include "planets/PlanetBehaviour.h"
#include "planets/PlanetRings.h"
#include "planets/ProgressionData.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/render/Material.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void NodeManager::References(eng::ReferenceVisitor& refs) {
    refs(spawnArea, nodePlaceholder, trashArea);
}

// The copied pointers would lead to the original's nodes, and its queued ring places would be
// restored twice. Emptied like this, the copy fills its own grid in Start, and until then the
// queries find no nodes.
void NodeManager::OnCloned() {
    nodeArea = nullptr;
    nodes.clear();
    searchOrder_.clear();
    pendingOrbits_.clear();
}

void NodeManager::Awake() {
    // When registration is refused nothing is subscribed, so OnLoad never runs for this object and
    // cannot spawn starter planets on its account.
    if (!RegisterInstance(this)) return;
    onLoad_ = SaveManager::OnLoad.Subscribe([this] { OnLoad(); });
    // The result is dropped on purpose: the call is made for its side effect, which swaps in the
    // fallback now if the shader is already known to be unusable.
    ActivePlaceholderMaterial();
}

void NodeManager::OnDestroy() {
    // The handler captures `this`, so the subscription has to end before the object goes.
    onLoad_.Reset();
    UnregisterInstance(this);
}

void NodeManager::Start() {
    BuildGrid();
}

// The swap is lasting, since the fallback is written over PlaceholderMaterial itself. Ask again at
// each use rather than keeping the result, because `supported` can turn false after an earlier
// call. Without a fallback the answer is PlaceholderMaterial as it stands, which may be null.
std::shared_ptr<eng::Material> NodeManager::ActivePlaceholderMaterial() {
    // The renderer clears `supported` once it finds it cannot draw the shader.
    if (PlaceholderFallbackMaterial && (!PlaceholderMaterial || !PlaceholderMaterial->supported ||
                                        !eng::Material::IsKnownShader(PlaceholderMaterial->shader)))
        PlaceholderMaterial = PlaceholderFallbackMaterial;
    return PlaceholderMaterial;
}

// The cast drops the fraction, so 4.9 gives 4 columns. The minimum of 2, here and in rows(), keeps
// BuildGrid from dividing by zero when it spaces the nodes by cols - 1 and rowCount - 1.
int NodeManager::columns() const {
    return std::max(2, static_cast<int>(dimensions.x));
}
int NodeManager::rows() const {
    return std::max(2, static_cast<int>(dimensions.y));
}

// Meant to run once per object: it appends to `nodes` and ends by enlarging the very area it
// measured, so a second run would add more nodes, spread over a wider area.
void NodeManager::BuildGrid() {
    if (!spawnArea || !nodePlaceholder) {
        eng::Log::Error("NodeManager has no spawn area or node template");
        return;
    }
    // Place the grid's canvas first: planets keep their world size when they join a node, so the
    // canvas must already have its final scale.
    if (auto* canvas = spawnArea->gameObject()->GetComponentInParent<eng::Canvas>())
        if (eng::Canvas* root = canvas->rootCanvas()) root->ForceUpdate();
    const int cols = columns(), rowCount = rows();
    // Read before the loop and kept, because the area's offsets change at the end of this method.
    const eng::Rect area = spawnArea->rect();
    const eng::vec2 centre = area.center();
    nodes.reserve(static_cast<std::size_t>(cols * rowCount));
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < cols; ++c) {
            eng::GameObject* go =
                engine().Instantiate(nodePlaceholder, &spawnArea->transform(), false);
            // The outer nodes sit right on the area's edges. With 5 columns over a width of 400
            // the step is 400 / 4 = 100, which puts them 0, 100, 200, 300 and 400 from the left
            // edge.
            eng::vec2 local(
                area.x + static_cast<float>(c) * area.width / static_cast<float>(cols - 1),
                area.y + static_cast<float>(r) * area.height / static_cast<float>(rowCount - 1));
            // Anchored at the area's centre, so the node stays put when the area grows below.
            if (auto* rt = go->GetComponent<eng::RectTransform>()) {
                rt->anchorMin = rt->anchorMax = eng::vec2(0.5f);
                rt->anchoredPosition = local - centre;
            }
            go->transform().SetPosition(
                spawnArea->transform().TransformPoint(eng::vec3(local, 0.0f)));
            go->name = "Node " + eng::FormatInt(r * cols + c);
            // Pushed even when the template has no Node component, so that the index stays equal
            // to r * cols + c. This is why the loops over `nodes` test each entry for null.
            nodes.push_back(go->GetComponent<Node>());
        }
    }
    searchOrder_.clear();
    searchOrder_.reserve(nodes.size());
    // With 3 columns and 2 rows the order is 3, 4, 5, 0, 1, 2: the top row first, each row from
    // the left.
    for (int r = rowCount - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c)
            searchOrder_.push_back(r * cols + c);

    // This is the same object as spawnArea, not a copy, so spawnArea's own rect grows as well.
    // Each side moves out by 300 across or 150 up and down, so a 400 wide area becomes 1000 wide.
    nodeArea = spawnArea;
    nodeArea->SetOffsets(nodeArea->offsetMin() - eng::vec2(300.0f, 150.0f),
                         nodeArea->offsetMax() + eng::vec2(300.0f, 150.0f));
}

// Any id off the grid gives null, including the -1 that FindEmptyNode and GetNodeID answer with,
// so callers can pass their result on and test once.
Node* NodeManager::GetNode(int id) const {
    if (id < 0 || id >= static_cast<int>(nodes.size())) return nullptr;
    return nodes[static_cast<std::size_t>(id)];
}

void NodeManager::SetNodeAreaActive(bool active) {
    if (nodeArea) nodeArea->gameObject()->SetActive(active);
}

bool NodeManager::NodeAvailable() const {
    for (const Node* n : nodes)
        if (n && !n->GetCurrentPlanet()) return true;
    return false;
}

// A planet away in a ring still counts as its node's current planet, so its home is not given to
// another while it is gone.
int NodeManager::FindEmptyNode() const {
    for (int id : searchOrder_) {
        const Node* n = nodes[static_cast<std::size_t>(id)];
        if (n && !n->GetCurrentPlanet() && !n->GetCurrentBonus()) return id;
    }
    return -1;
}

std::vector<int> NodeManager::GetEmptyNodes() const {
    std::vector<int> empty;
    for (int id : searchOrder_) {
        const Node* n = nodes[static_cast<std::size_t>(id)];
        if (n && !n->GetCurrentPlanet() && !n->GetCurrentBonus()) empty.push_back(id);
    }
    return empty;
}

int NodeManager::GetNodeID(const Node* n) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == n) return static_cast<int>(i);
    return -1;
}

// `toSpawn` is a template: a clone of it goes on the grid and the template stays untouched. With
// no free node the call does nothing and logs nothing.
void NodeManager::SpawnPlanet(PlanetBehaviour* toSpawn) {
    int id = FindEmptyNode();
    if (id < 0) return;
    if (!toSpawn) {
        eng::Log::Error("SpawnPlanet was given no planet");
        return;
    }
    Node* node = nodes[static_cast<std::size_t>(id)];
    PlanetBehaviour* planet = engine().Instantiate(toSpawn, nullptr);
    if (!planet) return;
    node->AddPlanet(planet, true);
    // Set after AddPlanet, so the planet ends at the node's position whatever joining the node did
    // to its transform.
    planet->transform().SetPosition(node->transform().position());
    // Raised last, so that listeners find the planet already placed on its node.
    GameEvents::Raise(engine(), PlanetSpawned{planet, node, planet->PlanetLevel});
}

PlanetBehaviour* NodeManager::SpawnPlanet(int level, int nodeID) {
    Node* node = GetNode(nodeID);
    if (!node) {
        eng::Log::Error("No node " + eng::FormatInt(nodeID) + " on the grid");
        return nullptr;
    }
    // Refuses a taken node before anything is cloned, so a refusal leaves no stray planet behind.
    // Load counts on the null to skip the entry.
    if (node->GetCurrentPlanet() || node->GetCurrentBonus()) return nullptr;
    ProgressionData* data = PlanetBehaviour::PlanetProgressionData;
    PlanetBehaviour* tmpl = data ? data->GetObjectForLevel(level) : nullptr;
    if (!tmpl) return nullptr;
    PlanetBehaviour* planet = engine().Instantiate(tmpl, nullptr);
    if (!planet) return nullptr;
    node->AddPlanet(planet, false);
    planet->transform().SetPosition(node->transform().position());
    return planet;
}

void NodeManager::AddWormholeToNode(NodeBonus* toAdd) {
    std::vector<int> empty = GetEmptyNodes();
    if (empty.empty()) {
        // With nowhere to go the bonus is told so, instead of being left without a node to hold
        // it.
        if (toAdd) toAdd->Discard();
        return;
    }
    // The pick is an index into the list of free ids, not a node id: if `empty` holds 7 and 2, a
    // pick of 1 means node 2.
    int pick = eng::Random::Range(0, static_cast<int>(empty.size()));
    nodes[static_cast<std::size_t>(empty[static_cast<std::size_t>(pick)])]->AddBonus(toAdd);
}

bool NodeManager::IsWithinNodeArea(eng::vec3 point) const {
    if (!nodeArea) return false;
    // `point` is in world space. Taking it into the area's own space lets it be compared with the
    // rect whatever the canvas scale. The test for being below the grid has no limit to the left
    // or right.
    eng::vec3 local = nodeArea->transform().InverseTransformPoint(point);
    eng::Rect r = nodeArea->rect();
    // Everything below the grid counts too (the trash area and the bottom controls).
    return r.Contains(eng::vec2(local)) || local.y < r.y;
}

// Counts the planets per level first, then collects the first two of the chosen level. For levels
// 3, 1, 1, 3 in node order the counts are 3 twice and 1 twice; level 3 was met first, so the
// answer is the planets on nodes 0 and 3, although the level 1 pair is complete sooner. Planets in
// rings take part too, since their nodes still own them.
std::optional<std::pair<PlanetBehaviour*, PlanetBehaviour*>> NodeManager::FindPlanetPair() const {
    std::vector<std::pair<int, int>> counts;  // level, count, in the order first met
    for (const Node* n : nodes) {
        const PlanetBehaviour* p = n ? n->GetCurrentPlanet() : nullptr;
        if (!p) continue;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](auto& e) { return e.first == p->PlanetLevel; });
        if (it == counts.end())
            counts.emplace_back(p->PlanetLevel, 1);
        else
            ++it->second;
    }
    for (const auto& [level, count] : counts) {
        if (count < 2) continue;
        PlanetBehaviour* first = nullptr;
        for (const Node* n : nodes) {
            PlanetBehaviour* p = n ? n->GetCurrentPlanet() : nullptr;
            if (!p || p->PlanetLevel != level) continue;
            if (!first)
                first = p;
            else
                return std::make_pair(first, p);
        }
    }
    eng::Log::Info("No pairs available.");
    return std::nullopt;
}

PlanetBehaviour* NodeManager::GetFirstPlanet() const {
    for (const Node* n : nodes)
        if (n && n->GetCurrentPlanet()) return n->GetCurrentPlanet();
    return nullptr;
}

Node* NodeManager::GetFirstNodeWithOrbit() const {
    for (Node* n : nodes)
        if (n && n->GetCurrentPlanet() && n->GetCurrentPlanet()->GetCurrentOrbit()) return n;
    return nullptr;
}

int NodeManager::GetNumberOfPlanets() const {
    int count = 0;
    for (const Node* n : nodes)
        if (n && n->GetCurrentPlanet()) ++count;
    return count;
}

int NodeManager::HighestPlanetLevel() const {
    int best = -1;
    for (const Node* n : nodes)
        if (n && n->GetCurrentPlanet()) best = std::max(best, n->GetCurrentPlanet()->PlanetLevel);
    return best;
}

namespace {
eng::vec2 ToScreen(const eng::Engine& engine, eng::vec3 world) {
    eng::Camera* cam = engine.mainCamera();
    // Without a main camera the answer is (0, 0), which differs from the (-1, -1) that callers
    // give for a missing node or trash area.
    if (!cam) return eng::vec2(0.0f);
    return eng::vec2(cam->WorldToScreenPoint(world));
}

// Where the layout pass puts an element, also before its first pass or while it is hidden.
eng::vec3 LaidOutPosition(const eng::GameObject& go) {
    auto* rt = go.GetComponent<eng::RectTransform>();
    const eng::Transform* parent = go.transform().parent();
    // Without a rect transform or a parent rect there is no layout to work from, so the current
    // world position is used.
    if (!rt || !parent || !rt->parentRect()) return go.transform().position();
    return parent->TransformPoint(
        eng::vec3(rt->LocalPivotPosition(), go.transform().localPosition.z));
}
}  // namespace

eng::vec2 NodeManager::NodeScreenPosition(int id) const {
    const Node* n = GetNode(id);
    if (!n) return eng::vec2(-1.0f);
    return ToScreen(engine(), LaidOutPosition(*n->gameObject()));
}

eng::vec2 NodeManager::PlanetScreenPosition(int id) const {
    const Node* n = GetNode(id);
    if (!n || !n->GetCurrentPlanet()) return NodeScreenPosition(id);
    return ToScreen(engine(), n->GetCurrentPlanet()->transform().position());
}

eng::vec2 NodeManager::TrashScreenPosition() const {
    if (!trashArea) return eng::vec2(-1.0f);
    return ToScreen(engine(), LaidOutPosition(*trashArea));
}

// Writes one "level,node,ring" entry per planet, joined by colons, with -1 for a planet that is in
// no ring. "2,0,-1:5,7,1" is a level 2 planet on node 0 and a level 5 planet that belongs to node
// 7 and is in ring 1. Load reads the same layout, so the two have to change together.
std::string NodeManager::PlanetInformation() const {
    PlanetRings* solar = PlanetRings::Current();
    std::string text;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const PlanetBehaviour* p = nodes[i] ? nodes[i]->GetCurrentPlanet() : nullptr;
        if (!p) continue;
        int orbit = (solar && p->GetCurrentOrbit()) ? solar->GetOrbitID(p->GetCurrentOrbit()) : -1;
        if (!text.empty()) text += ':';
        text += eng::FormatInt(p->PlanetLevel);
        text += ',';
        text += eng::FormatInt(static_cast<long long>(i));
        text += ',';
        text += eng::FormatInt(orbit);
    }
    return text;
}

void NodeManager::Save(SaveDataWrapper& saveData) {
    saveData.Add("PlanetInformation", PlanetInformation());
    // Saved along with the grid, so that a manager loading this data after a reset still knows
    // that starter planets are due.
    saveData.Add("Resetting", resetting);
}

void NodeManager::Load(LoadDataWrapper loadedData) {
    // Drops ring places left from an earlier load, which would otherwise be applied to the planets
    // of this one.
    pendingOrbits_.clear();
    std::string text;
    if (saved::Text(loadedData, "PlanetInformation", text)) {
        ProgressionData* data = PlanetBehaviour::PlanetProgressionData;
        const int levels = data ? data->GetNumberOfLevels() : 0;
        PlanetRings* solar = PlanetRings::Current();
        const int rings = solar ? solar->OrbitCount() : 0;
        const int nodeCount = static_cast<int>(nodes.size());
        std::vector<std::string_view> fields;
        saved::ForEachEntry("PlanetInformation", text, ':', [&](std::string_view entry) {
            int level = 0, nodeID = 0, orbitID = -1;
            // Each upper bound is a count less one, so a count of 0 leaves no valid value. With no
            // progression data every level is refused; with no rings the only ring id accepted is
            // -1, and "2,0,1" is turned down as a whole.
            if (!saved::Fields(entry, ',', 3, fields) ||
                !saved::Whole(fields[0], 0, levels - 1, level) ||
                !saved::Whole(fields[1], 0, nodeCount - 1, nodeID) ||
                !saved::Whole(fields[2], -1, rings - 1, orbitID) || !GetNode(nodeID))
                return false;
            // A node already holding a planet or a bonus keeps it; the entry is dropped.
            if (!SpawnPlanet(level, nodeID)) {
                eng::Log::Warning("Saved planet \"" + std::string(entry) +
                                  "\" names a node that is taken; it was skipped.");
                // True, although no planet was placed: the entry was well formed and its warning
                // has just been logged.
                return true;
            }
            // Reached only after this entry's own planet is on the node, so RestoreOrbits does not
            // move a planet that held the node before.
            if (orbitID >= 0) pendingOrbits_.push_back({nodeID, orbitID});
            return true;
        });
    }
    if (loadedData.HasTag("Resetting"))
        resetting = loadedData.LoadData<bool>("Resetting", resetting);
}

void NodeManager::RestoreOrbits() {
    // Run once loading has finished, so every saved upgrade has unlocked its ring by now,
    // whatever the order the saved objects load in.
    PlanetRings* solar = PlanetRings::Current();
    for (const PendingOrbit& pending : pendingOrbits_) {
        Node* node = GetNode(pending.nodeID);
        PlanetBehaviour* planet = node ? node->GetCurrentPlanet() : nullptr;
        if (!planet || !solar) continue;
        // A ring that cannot take the planet leaves it on its node.
        if (!solar->AddPlanetToOrbit(planet, pending.orbitID)) continue;
        planet->transform().localPosition = eng::vec3(0.0f);
        node->UpdateRecallDisplay(true);
    }
    // Emptied so that a later OnLoad does not put the same planets into rings again.
    pendingOrbits_.clear();
}

void NodeManager::Reset() {
    resetting = true;
    for (Node* n : nodes) {
        PlanetBehaviour* p = n ? n->GetCurrentPlanet() : nullptr;
        if (!p) continue;
        // Must come before RemovePlanet: it takes the planet out of its ring while the planet
        // still has its node, which the PlanetRecalled event carries.
        p->ReturnToNode();
        n->RemovePlanet();
        // The planet's object goes with the scene change that follows every reset.
        engine().Destroy(static_cast<eng::Component*>(p));
    }
}

void NodeManager::OnLoad() {
    // Goes first, and whether or not a reset is under way, because ring places come from the saved
    // data.
    RestoreOrbits();
    if (!resetting) return;
    ProgressionData* data = PlanetBehaviour::PlanetProgressionData;
    if (data && data->GetNumberOfLevels() > 0) {
        int level = RunState::CurrentStartingPlanetLevel();
        // Keeps the level within the progression: with 10 levels a starting level of 12 becomes 9.
        // The test above for at least one level matters here, since clamp needs an upper bound no
        // lower than the lower one.
        level = std::clamp(level, 0, data->GetNumberOfLevels() - 1);
        PlanetBehaviour* tmpl = data->GetObjectForLevel(level);
        for (int i = 0; i < starterPlanetNum; ++i)
            SpawnPlanet(tmpl);
    }
    // Cleared even when no progression data was found, so a later load does not hand out starter
    // planets again.
    resetting = false;
}

void NodeManager::ReportState(nlohmann::json& state) const {
    PlanetRings* solar = PlanetRings::Current();
    nlohmann::json out = nlohmann::json::object();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node* n = nodes[i];
        const PlanetBehaviour* p = n ? n->GetCurrentPlanet() : nullptr;
        int orbit =
            (solar && p && p->GetCurrentOrbit()) ? solar->GetOrbitID(p->GetCurrentOrbit()) : -1;
        // Each grid slot gets an entry under its id as text, with -1 for level and ring when it
        // owns no planet, so a reader can tell an empty node from an absent one.
        out[eng::FormatInt(static_cast<long long>(i))] = {
            {"level", p ? p->PlanetLevel : -1},
            {"orbit", orbit},
            {"bonus", n && n->GetCurrentBonus() != nullptr}};
    }
    state["nodes"] = std::move(out);
}
