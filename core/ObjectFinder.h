#pragma once
#include <vector>

#include "platform/Engine.h"

// Every component implementing T in the active scene, inactive ones included, in scene order.
class ObjectFinder {
public:
    template <class T>
    static std::vector<T*> FindAllObjectsOfType() {
        eng::Engine* e = eng::Engine::Current();
        return e ? e->FindObjectsOfType<T>(true) : std::vector<T*>{};
    }
    template <class T>
    static T* FindObjectOfType() {
        eng::Engine* e = eng::Engine::Current();
        return e ? e->FindObjectOfType<T>(true) : nullptr;
    }
};
