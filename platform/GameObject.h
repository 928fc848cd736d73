#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace eng {

class Engine;

// Where an object lives: in the scene, in the survivor set kept across scene loads, or among
// the inert templates that are only ever cloned.
enum class Container { Scene, Persistent, Template };

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        // Asked many times a frame: the kept answer is read here without a call.
        if (chainStamp_ == *hierarchyStamp_) return chainActive_ && !isTemplate();
        return chainActive() && !isTemplate();
    }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // Counts changes to this object's component list (added, destroyed, removed), for what is
    // worked out from the list and kept.
    std::uint32_t componentListChanges() const { return componentListChanges_; }
    bool isTemplate() const { return container_ == Container::Template; }
    Container container() const { return container_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // Look-ups by type rely on every concrete class having a type id of its own.
        static_assert(detail::kOwnTypeId<T>, "a component class needs ENG_COMPONENT");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* ch : transform_.children())
            ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    std::weak_ptr<LifeToken> Life() const { return life_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void AdoptContainer(const GameObject* parent);
    void SetContainerRecursive(Container c);
    void PropagateActive(bool nowActive);
    void RunAwake(Component* c);
    // Every activeSelf up the chain, kept while the engine's hierarchy stamp holds.
    bool chainActive() const;

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    mutable bool chainActive_ = false;
    mutable std::uint64_t chainStamp_ = 0;
    const std::uint64_t* hierarchyStamp_;  // the engine's
    std::uint32_t componentListChanges_ = 0;
    bool destroyPending_ = false;
    Container container_ = Container::Scene;
    std::size_t ownerIndex_ = 0;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace eng
