#include "scenes/Scenes.h"

namespace scenes {
void RegisterAll(eng::Engine& engine) {
    engine.RegisterScene(0, [](eng::Engine&) {});
    engine.RegisterScene(1, [](eng::Engine&) {});
}
}  // namespace scenes
