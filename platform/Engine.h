#pragma once
// The engine loop. One frame (Engine::Step), in this fixed order:
//   1. pending scene load (requested with LoadScene during the previous frame)
//   2. the hand-over queue (MainLoopQueue): work other threads posted since the last drain, in
//      posting order. After the scene load, so the work meets the scene this frame runs; before
//      everything else, so this frame's logic sees its effects and no Update is ever cut into
//   3. Start of every component enabled since the last frame (by ExecutionOrder, then creation)
//   4. input events (pointer down / move / up, wheel, keys, text) -> interface, then colliders
//   5. physics overlaps: trigger enter / exit on both sides
//   6. Update, in scene order (roots in order, each depth first)
//   7. routines resume, in the order they were started
//   8. LateUpdate, in scene order
//   9. interface layout and image effects (hooks registered by the interface and renderer)
//  10. deferred destroys
// Rendering happens after Step, from the state it leaves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/MainLoopQueue.h"
#include "platform/Routine.h"
#include "platform/ScreenSize.h"
#include "platform/Time.h"

namespace eng {

class Camera;
class InputSystem;
class Physics;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Raised by everything that changes the tree, activation, containers or component lists;
    // what is worked out from those (activeInHierarchy, the frame's update list) is kept until
    // the count moves.
    void HierarchyChanged() { ++hierarchyStamp_; }
    std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }
    const std::uint64_t& hierarchyStampRef() const { return hierarchyStamp_; }

    // The engine game code runs in (the most recently created one that is alive).
    static Engine* Current();
    void MakeCurrent();

    // --- objects ---------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // An inert object that is only cloned: no hooks run, it is not found, drawn or hit.
    GameObject* CreateTemplate(std::string name);
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject* original, vec3 position, quat rotation,
                            Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T* originalComponent, Transform* parent = nullptr) {
        GameObject* copy = Instantiate(originalComponent->gameObject(), parent, false);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }
    // Takes effect at the end of the frame (children go too).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // While building, Awake / OnEnable wait until EndBuild, so fields set after AddComponent
    // are in place when the hooks run (like objects loaded with a scene).
    void BeginBuild();
    void EndBuild();
    template <class F>
    void Build(F&& f) {
        BeginBuild();
        f();
        EndBuild();
    }
    bool building() const { return buildDepth_ > 0; }

    // --- scenes ----------------------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int index, SceneBuilder builder);
    // Replaces the current scene at the start of the next frame.
    void LoadScene(int index);
    // Replaces the current scene now (start-up and tests).
    void LoadSceneNow(int index);
    int activeSceneIndex() const { return sceneIndex_; }
    // Raised with the index of the scene that goes, before its objects are destroyed.
    Event<int> sceneUnloading;
    // Raised with the index of the scene that has been built.
    Event<int> sceneLoaded;
    // Destroys every scene object now (not the survivors).
    void ClearScene();

    // --- finding (scene order: roots in order, each depth first) ------------------------------
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = true) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject* go) {
                for (auto& c : go->components_)
                    if (!c->destroyed_)
                        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectUntil(
            [&](GameObject* go) {
                for (auto& c : go->components_)
                    if (!c->destroyed_)
                        if (auto* t = ComponentAs<T>(c.get())) {
                            found = t;
                            return true;
                        }
                return false;
            },
            includeInactive);
        return found;
    }
    // Walks scene roots, then survivors; inactive ones only when asked.
    void ForEachObject(const std::function<void(GameObject*)>& fn,
                       bool includeInactive = true) const;
    void ForEachObjectUntil(const std::function<bool(GameObject*)>& fn,
                            bool includeInactive = true) const;
    // An active object by name, or by path "Root/Child".
    GameObject* Find(std::string_view nameOrPath) const;
    // Any object (active or not) by path from its root.
    GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
    std::vector<GameObject*> SceneRoots() const;
    std::vector<GameObject*> PersistentRoots() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // --- the loop ----------------------------------------------------------------------------
    void Step(float realDeltaSeconds);
    const FrameTime& time() const { return time_; }
    FrameTime& mutableTime() { return time_; }
    InputSystem& input() { return *input_; }
    Physics& physics() { return *physics_; }
    // Where other threads hand work to the main loop (phase 2).
    MainLoopQueue& mainLoop() { return *mainLoop_; }
    // Hooks the interface and renderer add to phase 9 (layout, image effects).
    Event<> beforeRender;

    // --- application -------------------------------------------------------------------------
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Raises OnApplicationQuit on every object; the front then stops.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    // Raised after every component's OnApplicationPause: a listener here sees what they did.
    Event<bool> applicationPaused_;

    // --- screen and cameras
    // -----------------------------------------------------------------------
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
    Event<> screenResized;
    void SetScreenSize(int w, int h);
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // --- services (save store, clock, adverts, ...)
    // -------------------------------------------------
    // Services are found by a slot number per type (some are asked for many times a frame).
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        const std::size_t slot = ServiceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1);
        if (!services_[slot]) serviceOrder_.push_back(slot);
        services_[slot] = std::move(service);
    }
    template <class T>
    T* Service() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }

    // --- internals used by GameObject / Component / Transform ---------------------------------
    // A stack that walks over children push copies of child lists on, so that steady play
    // does not allocate; each walk takes back what it pushed.
    std::vector<Transform*>& walkStack() { return walkStack_; }
    std::vector<Transform*>* RootList(const GameObject* go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    RoutineId AddRoutine(Component* owner, Routine::Handle h);
    void StopRoutine(Component* owner, RoutineId id);
    void StopRoutines(Component* owner);
    void QueueAwake(Component* c);
    void QueueStart(Component* c);
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    bool inRoutinePhase() const { return inRoutinePhase_; }

private:
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void RunStarts();
    void RunAwakeQueue();
    void ResumeRoutines();
    void CollectActive(std::vector<GameObject*>& out) const;
    GameObject* CloneRecursive(const GameObject* src, Transform* parent, CloneMap& map,
                               std::vector<std::pair<Component*, const Component*>>& made);

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };

    // Before the services: a service's worker may post until the service is gone.
    std::unique_ptr<MainLoopQueue> mainLoop_ = std::make_unique<MainLoopQueue>();
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> sceneRoots_, persistentRoots_, templateRoots_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Component*> awakeQueue_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutineId_ = 1;
    bool inRoutinePhase_ = false;
    int buildDepth_ = 0;
    std::map<int, SceneBuilder> sceneBuilders_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    FrameTime time_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<Physics> physics_;
    std::vector<Camera*> cameras_;
    static std::size_t NewServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NewServiceSlot();
        return slot;
    }
    std::vector<std::shared_ptr<void>> services_;
    std::vector<std::size_t> serviceOrder_;  // slots in the order they were first set
    bool paused_ = false;
    bool quitRequested_ = false;
    std::uint64_t hierarchyStamp_ = 1;
    // The frame's update list: the objects active at the start of the frame, in tree order,
    // each with the components that have an Update (or LateUpdate) of their own, in order.
    // Made again only when the hierarchy stamp has moved since it was made.
    // One list for Update and one for LateUpdate, each holding only the objects that have some.
    struct UpdateObject {
        Ref<GameObject> object;
        std::uint32_t first, count;  // its components in the pass's component list
    };
    struct UpdatePass {
        std::vector<UpdateObject> objects;
        std::vector<Component*> components;
    };
    void RefreshUpdateList();
    void RunUpdateList(bool late);
    std::uint64_t updateListStamp_ = 0;
    UpdatePass updatePass_, latePass_;
    std::vector<GameObject*> scratchActive_;
    std::vector<Transform*> walkStack_;
};

}  // namespace eng
