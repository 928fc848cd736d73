/*
 * Runs the life of game objects: it creates, clones, wakes, updates and destroys them, loads
 * scenes and advances time one frame per Step. objects_ owns the objects in a flat list, while the
 * root lists and the children of each Transform link them into trees by raw pointer. New
 * components pass through the awake queue and then the start queue before they are updated, and
 * ordinary destruction waits in queues until FlushDestroys. Hooks may create or destroy things at
 * nearly any point, so much of the code copies or swaps a list before calling them and holds a Ref
 * to notice what has gone. Changes to the tree go with HierarchyChanged, whose stamp tells the
 * update list when to rebuild.
 */
#include "platform/Engine.h"

#include <atomic>
#include <mutex>
#include <algorithm>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace eng {

namespace {
// The engine behind the static Time functions. It is set by the constructor, by MakeCurrent and,
// during teardown, by the destructor.
Engine* g_current = nullptr;
// Every engine alive, oldest first: when the current one goes, the newest left takes over.
std::mutex g_aliveMutex;
// Not owning: an engine adds itself when constructed and takes itself out when destroyed.
std::vector<Engine*> g_alive;
}  // namespace

Engine* Engine::Current() {
    return g_current;
}
void Engine::MakeCurrent() {
    g_current = this;
}

// InputSystem and Physics receive the engine while its members are still being built and before it
// is current, so their constructors cannot rely on Engine::Current being this one.
Engine::Engine()
    : input_(std::make_unique<InputSystem>(*this)), physics_(std::make_unique<Physics>(*this)) {
    g_current = this;
    {
        std::lock_guard<std::mutex> lock(g_aliveMutex);
        g_alive.push_back(this);
    }
    // Saves regrowth for the first 1024 objects. Growth beyond that is harmless to GameObject
    // pointers, since the list holds unique_ptrs.
    objects_.reserve(1024);
}

Engine::~Engine() {
    Engine* wasCurrent = g_current;
    g_current = this;  // the teardown's hooks run in this engine
    ClearScene();
    // Loops over a copy, because DestroyNow takes each root out of the list being walked.
    for (Transform* t : std::vector<Transform*>(persistentRoots_))
        DestroyNow(t->gameObject());
    // ClearScene has already removed the templates it found, so this catches those that hooks made
    // since.
    for (Transform* t : std::vector<Transform*>(templateRoots_))
        DestroyNow(t->gameObject());
    // The entries hold plain handles, so clearing the list would not free the routines behind
    // them; each has to be destroyed by hand.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    // The last set goes first: a service may use one that was there before it.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        services_[*it].reset();
    // Locked after the hooks and services are done. The mutex is not recursive, so a hook that
    // made or destroyed another engine while it was held would block.
    std::lock_guard<std::mutex> lock(g_aliveMutex);
    g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
    // With A, B and C alive and A current, destroying C leaves A current. If C was current, B, the
    // newest left, takes over. The search guards against a former current engine that is itself no
    // longer alive.
    bool keep = wasCurrent != this &&
                std::find(g_alive.begin(), g_alive.end(), wasCurrent) != g_alive.end();
    g_current = keep ? wasCurrent : (g_alive.empty() ? nullptr : g_alive.back());
}

std::size_t Engine::NewServiceSlot() {
    // One counter for the whole process, atomic so that two threads cannot draw the same slot.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// --- time facade -----------------------------------------------------------------------------
float Time::deltaTime() {
    // Without an engine the readers give neutral values: a time scale of 1 and zero for the rest.
    return g_current ? g_current->time().deltaTime : 0.0f;
}
float Time::unscaledDeltaTime() {
    return g_current ? g_current->time().unscaledDeltaTime : 0.0f;
}
float Time::timeScale() {
    return g_current ? g_current->time().timeScale : 1.0f;
}
void Time::SetTimeScale(float s) {
    // Clamped so that game time cannot run backwards: -2 becomes 0, which is a pause. deltaTime is
    // worked out at the start of Step, so a change made during a frame shows in the next one.
    if (g_current) g_current->mutableTime().timeScale = std::max(0.0f, s);
}
double Time::time() {
    return g_current ? g_current->time().time : 0.0;
}
double Time::realtimeSinceStartup() {
    return g_current ? g_current->time().realtimeSinceStartup : 0.0;
}
std::int64_t Time::frameCount() {
    return g_current ? g_current->time().frameCount : 0;
}

// --- objects ---------------------------------------------------------------------------------
GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    // Remembers the place in objects_, so that DestroyNow can remove the object without a search.
    raw->ownerIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    HierarchyChanged();
    if (parent) {
        // A child belongs to the container of its parent, so an object made under a template is
        // part of the template. It goes into the parent's children and not into a root list.
        raw->container_ = parent->gameObject()->container_;
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        sceneRoots_.push_back(&raw->transform_);
    }
    return raw;
}

// Templates live in a root list of their own that ForEachObject, Find and CollectActive do not
// walk, so they are neither found nor updated. They serve as originals for Instantiate and go when
// the scene is cleared.
GameObject* Engine::CreateTemplate(std::string name) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    raw->ownerIndex_ = objects_.size();
    raw->container_ = Container::Template;
    objects_.push_back(std::move(go));
    HierarchyChanged();
    templateRoots_.push_back(&raw->transform_);
    return raw;
}

// Copies one object and then its children, depth first, and runs none of the Awake hooks. `map`
// collects the pairs of original and copy, `made` the new components with parents before children.
GameObject* Engine::CloneRecursive(const GameObject* src, Transform* parent, CloneMap& map,
                                   std::vector<std::pair<Component*, const Component*>>& made) {
    GameObject* dst = CreateObject(src->name, parent);
    // The copy's root starts in the scene wherever the original lives, so a clone of a template is
    // an ordinary object.
    if (!parent) dst->container_ = Container::Scene;
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->activeSelf_ = src->activeSelf_;
    dst->transform_.localPosition = src->transform_.localPosition;
    dst->transform_.localRotation = src->transform_.localRotation;
    dst->transform_.localScale = src->transform_.localScale;
    HierarchyChanged();
    map.Add(src, dst);
    map.Add(&src->transform_, &dst->transform_);
    for (auto& c : src->components_) {
        // A destroyed component stays in the list until FlushDestroys, and must not come back to
        // life in the copy.
        if (c->destroyed_) continue;
        auto copy = c->Clone();
        copy->owner_ = dst;
        map.Add(c.get(), copy.get());
        made.push_back({copy.get(), c.get()});
        dst->components_.push_back(std::move(copy));
        ++dst->componentListChanges_;
    }
    HierarchyChanged();
    for (Transform* ch : src->transform_.children())
        CloneRecursive(ch->gameObject(), &dst->transform_, map, made);
    return dst;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent,
                                bool worldPositionStays) {
    if (!original) return nullptr;
    CloneMap map;
    std::vector<std::pair<Component*, const Component*>> made;
    // Cloned without a parent, so the copy is a scene root until SetParent below.
    GameObject* copy = CloneRecursive(original, nullptr, map, made);
    // Before reparenting, so that OnCloned sees the original's local placement.
    ReferenceVisitor remap(map);
    // Runs after the whole tree is copied: a component may refer to an object that was cloned
    // later than itself, and the map has to hold that pair already.
    for (auto& [c, from] : made) {
        c->References(remap);
        c->OnCloned();
    }
    if (parent) copy->transform_.SetParent(parent, worldPositionStays);
    // The clone wakes like a freshly loaded object: every field is in place before Awake.
    BeginBuild();
    for (auto& [c, from] : made)
        QueueAwake(c);
    EndBuild();
    return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, vec3 position, quat rotation,
                                Transform* parent) {
    if (!original) return nullptr;
    // This outer build holds back Awake until the placement is set. The depth goes from 0 to 1,
    // the inner Instantiate takes it to 2 and back to 1, and the EndBuild below reaches 0 and
    // wakes the components.
    BeginBuild();
    GameObject* copy = Instantiate(original, parent, false);
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    EndBuild();
    return copy;
}

// The object stays alive and keeps running until FlushDestroys at the end of the frame. The
// pending flag keeps a second call from queueing it twice.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

// The flag takes effect at once, so updates and clones skip the component, while OnDisable,
// OnDestroy and the deletion wait for FlushDestroys.
void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    ++component->gameObject()->componentListChanges_;
    HierarchyChanged();  // look-ups kept by the stamp pass over it from now on
    StopRoutines(component);
    componentDestroyQueue_.push_back(component);
}

// Hooks and deletion happen before this returns, so the caller's pointers into the object's tree
// are dead afterwards.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyNow(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Persistence belongs to whole trees: passing a child moves its root and everything under it.
    // Templates and trees that are already persistent are left as they are.
    GameObject* root = object->transform_.root()->gameObject();
    if (root->container_ == Container::Persistent || root->isTemplate()) return;
    auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), &root->transform_);
    if (it != sceneRoots_.end()) sceneRoots_.erase(it);
    persistentRoots_.push_back(&root->transform_);
    root->SetContainerRecursive(Container::Persistent);
    HierarchyChanged();
}

// Builds nest, and Awake waits for the outermost EndBuild, so that objects made together are
// complete before one of their hooks runs.
void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ == 0) RunAwakeQueue();
}

void Engine::QueueAwake(Component* c) {
    awakeQueue_.push_back(c);
}

void Engine::RunAwakeQueue() {
    // Awake then OnEnable, per object in the order the components were made.
    while (!awakeQueue_.empty()) {
        // An Awake may create objects and queue more, so the queue is swapped out first and the
        // outer loop runs until nothing is left. A component destroyed by an earlier Awake shows
        // as a null Ref.
        std::vector<Component*> queue;
        queue.swap(awakeQueue_);
        std::vector<Ref<Component>> refs(queue.begin(), queue.end());
        for (auto& r : refs) {
            Component* c = r.get();
            if (!c || c->destroyed_ || c->awoken_) continue;
            GameObject* go = c->gameObject();
            // A component on an inactive object leaves the queue here without waking.
            if (go->activeInHierarchy()) go->RunAwake(c);
        }
    }
}

void Engine::QueueStart(Component* c) {
    startQueue_.emplace_back(c);
}

void Engine::RunStarts() {
    // A Start may create components whose own Start then runs in the same frame, one round later.
    // The limit of 16 rounds keeps an endless chain from hanging the frame; what remains waits for
    // the next one.
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        std::vector<Ref<Component>> queue;
        queue.swap(startQueue_);
        // Lower orders run first and equal ones keep their queue order: 0, -5, 0 runs as second,
        // first, third. The order holds within one round, and a dead Ref counts as 0 and is
        // skipped below.
        std::stable_sort(queue.begin(), queue.end(),
                         [](const Ref<Component>& a, const Ref<Component>& b) {
                             int oa = a ? a->ExecutionOrder() : 0, ob = b ? b->ExecutionOrder() : 0;
                             return oa < ob;
                         });
        for (auto& r : queue) {
            Component* c = r.get();
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that leads back here does not start the component
            // twice.
            c->started_ = true;
            c->Start();
        }
    }
}

// The order is OnDisable on this object, then the children in full, then OnDestroy here, then
// unlinking and deletion. Hooks may destroy this very object, which is why `self` is tested after
// each stage.
void Engine::DestroyNow(GameObject* go) {
    Ref<GameObject> self(go);
    if (go->activeInHierarchy()) {
        // Goes by index because a hook may add components, which would invalidate iterators.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            StopRoutines(c);
            if (c->enabledCalled_) {
                // Cleared before the hook, so that destroying the object from within OnDisable
                // does not send it again.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    if (!self) return;
    // The children as they are now, on the stack child walks share (see PropagateActive).
    const std::size_t base = walkStack_.size();
    walkStack_.insert(walkStack_.end(), go->transform_.children_.begin(),
                      go->transform_.children_.end());
    const std::size_t end = walkStack_.size();
    // Indices, because the recursion grows the same vector and may move it. With three children at
    // 0 to 2, the walk of a child begins at 3 and shrinks back to 3 before it returns, so these
    // entries stay in place.
    for (std::size_t i = base; i < end; ++i)
        DestroyNow(walkStack_[i]->gameObject());
    walkStack_.resize(base);
    if (!self) return;
    // Its components stop counting from here, and OnDestroy hooks may look at the tree.
    HierarchyChanged();
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        StopRoutines(c);
        // OnDestroy answers Awake: a component that never woke does not get it. destroyed_ is set
        // before the call, so the hook already sees the component as gone.
        bool wasAwake = c->awoken_;
        c->destroyed_ = true;
        if (wasAwake) c->OnDestroy();
    }
    if (!self) return;
    HierarchyChanged();
    if (Transform* p = go->transform_.parent_) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), &go->transform_), ch.end());
        go->transform_.parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }
    // The children destroyed above have unlinked themselves, so these are ones that hooks attached
    // during the teardown. They are cut loose so that they do not point at a deleted parent.
    for (Transform* ch : go->transform_.children_)
        ch->parent_ = nullptr;
    go->transform_.children_.clear();
    HierarchyChanged();
    std::size_t idx = go->ownerIndex_;
    // Removal by swapping with the last entry: with five objects, removing index 1 moves the one
    // at 4 there and updates its ownerIndex_. The order of objects_ therefore says nothing about
    // age.
    if (idx < objects_.size() && objects_[idx].get() == go) {
        if (idx + 1 != objects_.size()) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->ownerIndex_ = idx;
        }
        objects_.pop_back();  // deletes
    }
}

void Engine::FlushDestroys() {
    // Hooks may queue further destructions, which the next round takes. After eight rounds the
    // rest waits for the next call.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
         ++round) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        std::vector<Ref<Component>> compRefs(comps.begin(), comps.end());
        for (auto& r : compRefs) {
            Component* c = r.get();
            if (!c) continue;
            GameObject* go = c->gameObject();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            auto& list = go->components_;
            // Searched for after the hooks, since they may have changed the list. Erasing the
            // entry deletes the component.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            ++go->componentListChanges_;
            HierarchyChanged();
        }
        std::vector<GameObject*> objs;
        // Taken after the component hooks, so objects they destroyed go in this same round.
        objs.swap(destroyQueue_);
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (GameObject* go = r.get()) DestroyNow(go);
    }
}

// --- scenes ----------------------------------------------------------------------------------
void Engine::RegisterScene(int index, SceneBuilder builder) {
    sceneBuilders_[index] = std::move(builder);
}

void Engine::LoadScene(int index) {
    // Just a note for the next Step, so the caller's scene is not torn down under it. A later call
    // in the same frame replaces the earlier one.
    pendingScene_ = index;
}

void Engine::ClearScene() {
    for (Transform* t : std::vector<Transform*>(sceneRoots_)) {
        Ref<GameObject> r(t->gameObject());
        if (r) DestroyNow(r.get());
    }
    sceneRoots_.clear();
    HierarchyChanged();
    // Templates belong to the scene that made them.
    for (Transform* t : std::vector<Transform*>(templateRoots_))
        DestroyNow(t->gameObject());
    templateRoots_.clear();
    destroyQueue_.clear();
    input_->Reset();
    physics_->Reset();
}

void Engine::LoadSceneNow(int index) {
    // An unknown index is logged and the running scene stays untouched.
    auto it = sceneBuilders_.find(index);
    if (it == sceneBuilders_.end()) {
        Log::Error("Scene " + std::to_string(index) + " does not exist");
        return;
    }
    MakeCurrent();
    // Fires while the old objects still exist, so listeners can look at them. A negative index
    // means that no scene was loaded before.
    if (sceneIndex_ >= 0) sceneUnloading(sceneIndex_);
    ClearScene();
    FlushDestroys();
    sceneIndex_ = index;
    // Copied, because the builder may register this index again and so replace the function that
    // is being run.
    SceneBuilder builder = it->second;
    Build([&] { builder(*this); });
    sceneLoaded(index);
}

// Visits parents before children and scene roots before persistent ones. Without includeInactive,
// an inactive object hides its whole subtree. The loops go by index, so objects that `fn` appends
// to a list being walked are visited as well.
void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    std::function<void(Transform*)> walk = [&](Transform* t) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeSelf_) return;
        fn(go);
        for (std::size_t i = 0; i < t->children_.size(); ++i)
            walk(t->children_[i]);
    };
    for (std::size_t i = 0; i < sceneRoots_.size(); ++i)
        walk(sceneRoots_[i]);
    for (std::size_t i = 0; i < persistentRoots_.size(); ++i)
        walk(persistentRoots_[i]);
}

void Engine::ForEachObjectUntil(const std::function<bool(GameObject*)>& fn,
                                bool includeInactive) const {
    // Once `fn` returns true, the flag ends every level of the recursion.
    bool stop = false;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        if (stop) return;
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeSelf_) return;
        if (fn(go)) {
            stop = true;
            return;
        }
        for (std::size_t i = 0; i < t->children_.size() && !stop; ++i)
            walk(t->children_[i]);
    };
    for (std::size_t i = 0; i < sceneRoots_.size() && !stop; ++i)
        walk(sceneRoots_[i]);
    for (std::size_t i = 0; i < persistentRoots_.size() && !stop; ++i)
        walk(persistentRoots_[i]);
}

// A slash makes it a path, otherwise it is a plain name. Inactive objects are not found, and among
// equal names the first in walk order wins.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* g = FindByPath(nameOrPath, false);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    GameObject* found = nullptr;
    ForEachObjectUntil(
        [&](GameObject* go) {
            if (go->name == nameOrPath) {
                found = go;
                return true;
            }
            return false;
        },
        false);
    return found;
}

GameObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
    // "UI/Panel/Title" looks for a root "UI" and asks it for "Panel/Title". Without a slash the
    // whole text is the root's name.
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    auto tryRoots = [&](const std::vector<Transform*>& roots) -> GameObject* {
        // A root with the right name but without the rest of the path does not end the search; the
        // next one of that name is tried, and scene roots come before persistent ones.
        for (Transform* r : roots) {
            if (r->gameObject()->name != rootName) continue;
            if (!includeInactive && !r->gameObject()->activeSelf_) continue;
            if (slash == std::string_view::npos) return r->gameObject();
            Transform* t = r->Find(path.substr(slash + 1));
            if (t && (includeInactive || t->gameObject()->activeInHierarchy()))
                return t->gameObject();
        }
        return nullptr;
    };
    if (GameObject* g = tryRoots(sceneRoots_)) return g;
    return tryRoots(persistentRoots_);
}

// Returns a copy, so the caller may create or destroy roots while going through it.
std::vector<GameObject*> Engine::SceneRoots() const {
    std::vector<GameObject*> out;
    for (Transform* t : sceneRoots_)
        out.push_back(t->gameObject());
    return out;
}

std::vector<GameObject*> Engine::PersistentRoots() const {
    std::vector<GameObject*> out;
    for (Transform* t : persistentRoots_)
        out.push_back(t->gameObject());
    return out;
}

// The list follows from container_, so that must be set before AddRoot. The final nullptr is for
// values outside the enum.
std::vector<Transform*>* Engine::RootList(const GameObject* go) {
    switch (go->container_) {
        case Container::Scene:
            return &sceneRoots_;
        case Container::Persistent:
            return &persistentRoots_;
        case Container::Template:
            return &templateRoots_;
    }
    return nullptr;
}

void Engine::AddRoot(GameObject* go) {
    auto* list = RootList(go);
    // A root listed twice would be visited and collected twice, so adding it again changes nothing
    // in the list.
    if (std::find(list->begin(), list->end(), &go->transform_) == list->end())
        list->push_back(&go->transform_);
    HierarchyChanged();
}

void Engine::RemoveRoot(GameObject* go) {
    // Searches all three lists and does not rely on container_, so it also works when that has
    // already been changed.
    for (auto* list : {&sceneRoots_, &persistentRoots_, &templateRoots_}) {
        auto it = std::find(list->begin(), list->end(), &go->transform_);
        if (it != list->end()) {
            list->erase(it);
            HierarchyChanged();
            return;
        }
    }
}

// --- routines --------------------------------------------------------------------------------
RoutineId Engine::AddRoutine(Component* owner, Routine::Handle h) {
    // Ids count upwards and are not handed out again, so an old id cannot stop a newer routine.
    RoutineId id = nextRoutineId_++;
    routines_.push_back({id, owner, h});
    return id;
}

// Only marks the entry; ResumeRoutines destroys it after its loop. A routine may stop itself while
// it is running, and its frame must not be destroyed then. The owner has to match as well as the
// id.
void Engine::StopRoutine(Component* owner, RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id && r.owner == owner) r.stopped = true;
}

// Entries keep a raw pointer to their owner, so this has to run before a component is deleted, as
// Destroy and DestroyNow do.
void Engine::StopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.stopped = true;
}

void Engine::ResumeRoutines() {
    inRoutinePhase_ = true;
    // The count is fixed beforehand, so routines started during this pass wait for the next one.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped) continue;
        routines_[i].running = true;
        // The entry is looked up by index again after Step, because a routine that starts another
        // may make the vector move.
        Routine::Handle h = routines_[i].handle;
        bool done = Routine::Step(h, time_.time, time_.realtimeSinceStartup, time_.frameCount);
        routines_[i].running = false;
        if (done) routines_[i].stopped = true;
    }
    inRoutinePhase_ = false;
    // Closes the gaps in place and keeps the order: a, b, c with b stopped becomes a, c. The
    // handle of a stopped entry is destroyed before its slot is overwritten.
    auto keep = routines_.begin();
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->stopped) {
            if (it->handle) it->handle.destroy();
        } else {
            *keep++ = *it;
        }
    }
    routines_.erase(keep, routines_.end());
}

// --- loop ------------------------------------------------------------------------------------
namespace {
void CollectActiveUnder(Transform* t, std::vector<GameObject*>& out) {
    GameObject* go = t->gameObject();
    // An inactive object cuts off everything below it.
    if (!go->activeSelf()) return;
    out.push_back(go);
    for (Transform* c : t->children())
        CollectActiveUnder(c, out);
}
}  // namespace

void Engine::RefreshUpdateList() {
    // An unchanged stamp means the tree and the component lists are as they were, and steady
    // frames skip the rebuild.
    if (updateListStamp_ == hierarchyStamp_) return;
    updateListStamp_ = hierarchyStamp_;
    // Kept between frames so that steady play does not allocate here.
    CollectActive(scratchActive_);
    for (UpdatePass* pass : {&updatePass_, &latePass_}) {
        pass->objects.clear();
        pass->components.clear();
    }
    for (GameObject* go : scratchActive_) {
        // Components lie packed in one array per pass and each object keeps a range of it: objects
        // with two and three updating components get (0, 2) and (2, 3). One with none gets no
        // entry.
        const auto firstUpdate = static_cast<std::uint32_t>(updatePass_.components.size());
        const auto firstLate = static_cast<std::uint32_t>(latePass_.components.size());
        for (auto& c : go->components_) {
            if (c->destroyed_) continue;  // stays destroyed until it is removed
            if (!c->noUpdate_) updatePass_.components.push_back(c.get());
            if (!c->noLateUpdate_) latePass_.components.push_back(c.get());
        }
        for (auto [pass, first] : {std::pair{&updatePass_, firstUpdate}, {&latePass_, firstLate}}) {
            const auto count = static_cast<std::uint32_t>(pass->components.size()) - first;
            if (count > 0) pass->objects.push_back({Ref<GameObject>(go), first, count});
        }
    }
}

void Engine::RunUpdateList(bool late) {
    // Components are only ever removed from a live object at the end of a frame (or with the
    // whole object), so the kept pointers hold while their object does. One that stops being
    // usable during the frame (disabled, destroyed, its object deactivated) is passed over the
    // way the walk over the tree would pass over it.
    const UpdatePass& pass = late ? latePass_ : updatePass_;
    for (const UpdateObject& u : pass.objects) {
        GameObject* go = u.object.get();
        if (!go || !go->activeInHierarchy()) continue;
        const std::uint32_t end = u.first + u.count;
        for (std::uint32_t i = u.first; i < end; ++i) {
            Component* c = pass.components[i];
            // started_ makes sure that Update does not come before Start. These flags are tested
            // at the call because the list keeps disabled components too.
            if (c->started_ && c->enabled_ && !c->destroyed_ && c->enabledCalled_) {
                if (late)
                    c->LateUpdate();
                else
                    c->Update();
            }
            // The call may have destroyed or deactivated its own object. The Ref is tested first,
            // as `go` may no longer be read once it is empty.
            if (!u.object || !go->activeInHierarchy()) break;
        }
    }
}

void Engine::CollectActive(std::vector<GameObject*>& out) const {
    out.clear();
    for (std::size_t i = 0; i < sceneRoots_.size(); ++i)
        CollectActiveUnder(sceneRoots_[i], out);
    for (std::size_t i = 0; i < persistentRoots_.size(); ++i)
        CollectActiveUnder(persistentRoots_[i], out);
}

void Engine::Step(float realDelta) {
    MakeCurrent();
    // With realDelta 0.02 and a time scale of 0.5, game time advances by 0.01 and real time by
    // 0.02. A negative delta counts as zero, so neither clock runs backwards.
    if (realDelta < 0) realDelta = 0;
    time_.unscaledDeltaTime = realDelta;
    time_.deltaTime = realDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += realDelta;
    time_.frameCount += 1;

    if (pendingScene_ >= 0) {
        int s = pendingScene_;
        // Cleared before loading, so that a LoadScene called while the scene is being built is
        // kept for the next frame.
        pendingScene_ = -1;
        LoadSceneNow(s);
    }
    mainLoop_->Drain();
    RunStarts();
    input_->ProcessEvents();
    physics_->UpdateOverlaps();

    // Comes after starts, input and overlaps, so the list includes what they created. A component
    // that is new since RunStarts is passed over until its Start has run in a later frame.
    RefreshUpdateList();
    RunUpdateList(false);
    // Routines run between Update and LateUpdate, so LateUpdate sees what they changed.
    ResumeRoutines();
    RunUpdateList(true);
    beforeRender();
    // Comes after beforeRender, so objects queued by Destroy during the frame are still there for
    // LateUpdate and for the listeners.
    FlushDestroys();
    input_->UpdateTextInput();
    input_->EndFrame();
}

// --- application -----------------------------------------------------------------------------
void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Collected first and called afterwards, so hooks can change the tree without disturbing the
    // walk, and components that an earlier hook destroyed are skipped.
    std::vector<Ref<Component>> all;
    ForEachObject(
        [&](GameObject* go) {
            if (!go->activeInHierarchy()) return;
            for (auto& c : go->components_)
                if (!c->destroyed_ && c->awoken_ && c->enabled_) all.emplace_back(c.get());
        },
        false);
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationPause(paused);
    applicationPaused_(paused);
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a Quit from within one returns at once. Unlike the pause, this also
    // reaches disabled components, as long as they have woken.
    quitRequested_ = true;
    std::vector<Ref<Component>> all;
    ForEachObject(
        [&](GameObject* go) {
            if (!go->activeInHierarchy()) return;
            for (auto& c : go->components_)
                if (!c->destroyed_ && c->awoken_) all.emplace_back(c.get());
        },
        false);
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationQuit();
}

void Engine::SetScreenSize(int w, int h) {
    // Empty sizes and repeats are dropped, so listeners hear of real changes and find both
    // dimensions already updated.
    if (w <= 0 || h <= 0 || (w == screenWidth && h == screenHeight)) return;
    screenWidth = w;
    screenHeight = h;
    screenResized();
}

void Engine::RegisterCamera(Camera* c) {
    // Registering twice has no effect, and the order of registration decides between equal
    // candidates in mainCamera.
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

// The list holds raw pointers, so a camera has to be taken out before it is deleted. Removing one
// that is not listed does nothing.
void Engine::UnregisterCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

// The first active camera tagged MainCamera wins, then the first active one of any tag. The result
// is null when none is active, so callers must check it.
Camera* Engine::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace eng
