/*
 * Keeps one list of idle objects per id, filled in Awake and refilled by returns. GetFromPool
 * takes the front entry, ReturnToPool appends at the back, so the object idle longest goes out
 * first. When a list has nothing usable, one more copy is made, and it joins the list on its first
 * return. The object's name is the key for the way back, so a user must not rename it.
 */
#include "core/ObjectPool.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void ObjectPool::Awake() {
    if (!RegisterInstance(this)) return;
    for (const PoolableObject& definition : objectsToPool) {
        // Definitions sharing an id fill one list: amounts of 3 and 5 give 8 idle objects. Later
        // growth uses the first of them, as Definition stops at the first match.
        auto& idle = pool[definition.id];
        // Four spare places let the list grow a little without reallocating; an amount of 10
        // reserves 14.
        idle.reserve(static_cast<std::size_t>(std::max(definition.amountToPool, 0)) + 4);
        for (int i = 0; i < definition.amountToPool; ++i)
            idle.emplace_back(CreateObjectForPool(definition));
    }
}

void ObjectPool::OnDestroy() {
    UnregisterInstance(this);
}

const PoolableObject* ObjectPool::Definition(std::string_view id) const {
    for (const PoolableObject& d : objectsToPool)
        if (d.id == id) return &d;
    return nullptr;
}

eng::GameObject* ObjectPool::CreateObjectForPool(const PoolableObject& definition) {
    eng::GameObject* made = nullptr;
    // Built inactive, so the copy's hooks first run when it is handed out.
    engine().Build([&] {
        made = definition.toPool ? engine().Instantiate(definition.toPool, &transform())
                                 : engine().CreateObject(definition.id, &transform());
        made->name = definition.id;
        made->SetActive(false);
    });
    return made;
}

eng::GameObject* ObjectPool::MakeActive(const PoolableObject& definition) {
    eng::GameObject* made = CreateObjectForPool(definition);
    made->SetActive(true);
    return made;
}

eng::GameObject* ObjectPool::GetFromPool(std::string_view toGet) {
    const PoolableObject* definition = Definition(toGet);
    if (!definition) {
        eng::Log::Warning("Object does not exist");
        return nullptr;
    }
    auto found = pool.find(toGet);
    // A definition added after Awake has no list yet, so it gets an empty one and goes on to make
    // its first copy.
    if (found == pool.end()) found = pool.emplace(std::string(toGet), IdleList{}).first;
    auto& idle = found->second;
    if (idle.empty()) return MakeActive(*definition);
    eng::GameObject* object = idle.front().get();
    idle.erase(idle.begin());
    // An idle object may have been destroyed in the meantime. Its entry is already off the list,
    // and a new copy takes its place.
    if (!object || object->destroyPending()) return MakeActive(*definition);
    object->transform().SetParent(nullptr);
    object->SetActive(true);
    return object;
}

void ObjectPool::ReturnToPool(eng::GameObject* toReturn) {
    ReturnToPool(toReturn, true);
}

void ObjectPool::ReturnToPool(eng::GameObject* toReturn, bool changeParent) {
    if (!toReturn) return;
    auto it = pool.find(toReturn->name);
    if (it == pool.end()) {
        eng::Log::Warning("Object does not exist");
        // No list can take the object, so it is only switched off and keeps its parent.
        toReturn->SetActive(false);
        return;
    }
    auto& idle = it->second;
    // Returned twice, it would be handed out to two users at once.
    const bool listed =
        std::any_of(idle.begin(), idle.end(),
                    [&](const eng::Ref<eng::GameObject>& r) { return r.get() == toReturn; });
    if (!listed) idle.emplace_back(toReturn);
    if (changeParent) toReturn->transform().SetParent(&transform());
    toReturn->SetActive(false);
}

int ObjectPool::IdleCount(std::string_view id) const {
    auto it = pool.find(id);
    if (it == pool.end()) return 0;
    // Entries whose object is gone stay listed until GetFromPool reaches them, so the list's size
    // could be too high.
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(),
                      [](const eng::Ref<eng::GameObject>& r) { return r.get(); }));
}
