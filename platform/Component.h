#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Engine;
class Collider;

// Maps originals to copies while a template is cloned, so that a copy's references point at
// the copy's own parts; anything outside the cloned tree maps to itself.
class CloneMap {
public:
    template <class T>
    T* operator()(T* original) const {
        if (!original) return nullptr;
        auto it = map_.find(static_cast<const void*>(original));
        return it == map_.end() ? original : static_cast<T*>(const_cast<void*>(it->second));
    }
    void Add(const void* from, const void* to) { map_[from] = to; }

private:
    std::unordered_map<const void*, const void*> map_;
};

// Walks the reference fields a component declares in Component::References: pointers to
// objects, transforms and components, Refs, lists and arrays of them, and structs that declare
// their own `void References(ReferenceVisitor&)`. The default copy copies every field; the
// declared list is what a clone then points at its own parts.
class ReferenceVisitor {
public:
    explicit ReferenceVisitor(const CloneMap& map) : map_(map) {}

    template <class... Fields>
    void operator()(Fields&... fields) {
        (Visit(fields), ...);
    }

private:
    template <class T>
    void Visit(T*& field) {
        field = map_(field);
    }
    template <class T>
    void Visit(Ref<T>& field) {
        field.Reset(map_(field.get()));
    }
    template <class T>
    void Visit(std::vector<T>& list) {
        for (T& item : list)
            Visit(item);
    }
    template <class T, std::size_t N>
    void Visit(std::array<T, N>& list) {
        for (T& item : list)
            Visit(item);
    }
    template <class S>
    requires requires(S& s, ReferenceVisitor& v) { s.References(v); }
    void Visit(S& holder) { holder.References(*this); }

    const CloneMap& map_;
};

// Base of every behaviour. Hooks run in the frame order documented in Engine.h.
class Component {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as having none, so the frame loop stops calling it.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger overlaps (sphere and box trigger volumes), raised on both sides.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    // Application focus: paused true when the window loses focus or is minimised.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Lower runs first among components starting in the same frame (the save system starts last).
    virtual int ExecutionOrder() const { return 0; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Names every field that points at an object or a component, once: `refs(a, b, list);`
    // (a derived class calls its base's first). A clone points these at its own parts.
    virtual void References(ReferenceVisitor& refs) {}
    // Runs on a fresh clone after its references are remapped, before it wakes: for state a
    // copy must not share with its original (subscriptions, caches, what it made). Plain fields
    // come over by the default copy, so a component writes no copy constructor.
    virtual void OnCloned() {}
    virtual std::string TypeName() const = 0;
    // A number of its own for every concrete class (ENG_COMPONENT), so that look-ups by type
    // cost an index rather than a dynamic_cast.
    virtual std::uint32_t ConcreteTypeId() const = 0;
    // ConcreteTypeId, kept after the first ask: look-ups by type read it without a call.
    std::uint32_t typeId() const {
        if (typeId_ == 0) typeId_ = ConcreteTypeId() + 1;
        return typeId_ - 1;
    }

    // Routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    std::weak_ptr<LifeToken> Life() const { return life_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    mutable std::uint32_t typeId_ = 0;  // ConcreteTypeId + 1; 0 until asked
    bool noUpdate_ = false;             // its Update is the empty default
    bool noLateUpdate_ = false;         // its LateUpdate is the empty default
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

namespace detail {
std::uint32_t NewComponentTypeId();
template <class T>
std::uint32_t ComponentTypeId() {
    static const std::uint32_t id = NewComponentTypeId();
    return id;
}
}  // namespace detail

namespace detail {
// Whether U declares its own ConcreteTypeId (ENG_COMPONENT) rather than inheriting a base's.
template <class U, class = void>
inline constexpr bool kOwnTypeId = false;
template <class U>
inline constexpr bool kOwnTypeId<U, std::void_t<decltype(&U::ConcreteTypeId)>> =
    std::is_same_v<decltype(&U::ConcreteTypeId), std::uint32_t (U::*)() const>;
}  // namespace detail

// `c` as a T (a component class or an interface a component implements), or null. A final
// class is its own type id. For any other, the answer for a concrete class is found once by
// dynamic_cast and kept: the offset of its T part, which is the same for every object of that
// class.
template <class T>
T* ComponentAs(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (std::is_final_v<U> && detail::kOwnTypeId<U>) {
        return c && c->typeId() == detail::ComponentTypeId<U>() ? static_cast<U*>(c) : nullptr;
    } else {
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNot = PTRDIFF_MIN + 1;
        static std::vector<std::ptrdiff_t> offsets;
        if (!c) return nullptr;
        const std::uint32_t id = c->typeId();
        if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[id];
        if (offset == kUnknown) {
            U* t = dynamic_cast<U*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNot;
        }
        if (offset == kNot) return nullptr;
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace eng

// Put at the top of every concrete component class.
#define ENG_COMPONENT(T)                                     \
public:                                                      \
    std::unique_ptr<eng::Component> Clone() const override { \
        return std::make_unique<T>(*this);                   \
    }                                                        \
    std::string TypeName() const override {                  \
        return #T;                                           \
    }                                                        \
    std::uint32_t ConcreteTypeId() const override {          \
        return eng::detail::ComponentTypeId<T>();            \
    }
