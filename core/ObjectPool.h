#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StringMap.h"

namespace eng {
class GameObject;
}

// One pool definition: `amountToPool` copies of `toPool` are made at start under `id`.
struct PoolableObject {
    std::string id;
    int amountToPool = 0;
    eng::GameObject* toPool = nullptr;
};

// Ready-made inactive copies of short-lived effect objects, handed out and taken back by id.
// Pooled objects carry their pool id as their name; that is how they find their way back.
class ObjectPool : public eng::Component, public eng::SingleInstance<ObjectPool> {
    ENG_COMPONENT(ObjectPool)
public:
    std::vector<PoolableObject> objectsToPool;
    using IdleList = std::vector<eng::Ref<eng::GameObject>>;
    // id -> idle objects, oldest first.
    eng::StringMap<IdleList> pool;

    // An active object detached from the holder (the caller positions and re-parents it), or
    // null with "Object does not exist" for an unknown id. A dry pool grows by one.
    eng::GameObject* GetFromPool(std::string_view toGet);
    void ReturnToPool(eng::GameObject* toReturn);
    // changeParent false: for objects that return while their parent is being switched off.
    void ReturnToPool(eng::GameObject* toReturn, bool changeParent);
    // A new inactive copy of the template under the holder, named with the id.
    eng::GameObject* CreateObjectForPool(const PoolableObject& definition);

    // Idle objects under `id` (0 for an unknown id).
    int IdleCount(std::string_view id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    const PoolableObject* Definition(std::string_view id) const;
    eng::GameObject* MakeActive(const PoolableObject& definition);
};
