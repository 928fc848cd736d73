/*
 * The first instance to start claims the static pointer; later ones destroy their own object.
 */
#include "core/DontDestroySetter.h"

#include "platform/Engine.h"

void DontDestroySetter::Start() {
    if (instance_ && instance_ != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
}

void DontDestroySetter::OnDestroy() {
    // A rejected copy must leave the survivor's claim alone.
    if (instance_ == this) instance_ = nullptr;
}
