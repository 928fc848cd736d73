#pragma once
#include "platform/Component.h"

// Keeps its object across scene loads; a copy brought by a later load of the scene removes itself.
class DontDestroySetter : public eng::Component {
    ENG_COMPONENT(DontDestroySetter)
public:
    static DontDestroySetter* Instance() { return instance_; }
    void Start() override;
    void OnDestroy() override;

private:
    static inline DontDestroySetter* instance_ = nullptr;
};
