#pragma once
// The single-instance rule of every manager: the first one registered wins; a later duplicate
// destroys itself. Call RegisterInstance from Awake and UnregisterInstance from OnDestroy.
#include "platform/Engine.h"

namespace eng {

template <class T>
class SingleInstance {
public:
    static T* Instance() { return instance_; }

protected:
    bool RegisterInstance(T* self) {
        if (instance_ && instance_ != self) {
            self->engine().Destroy(static_cast<Component*>(self));
            return false;
        }
        instance_ = self;
        return true;
    }
    void UnregisterInstance(T* self) {
        if (instance_ == self) instance_ = nullptr;
    }
    static inline T* instance_ = nullptr;
};

}  // namespace eng
