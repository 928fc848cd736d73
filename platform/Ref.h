#pragma once
// Weak reference to a game object or component: reads as null once the target is destroyed.
#include <memory>

namespace eng {

struct LifeToken {};
class GameObject;
class Component;
// Defined with the classes, so that a Ref can be made where only a declaration is visible.
std::weak_ptr<LifeToken> LifeOf(const GameObject* object);
std::weak_ptr<LifeToken> LifeOf(const Component* component);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    void Reset(T* p) {
        ptr_ = p;
        life_ = p ? LifeOf(p) : std::weak_ptr<LifeToken>();
    }
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

}  // namespace eng
