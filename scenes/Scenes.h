#pragma once
#include "platform/Engine.h"

namespace scenes {
// Scene 0: the play scene; scene 1: the central system.
inline constexpr int kSceneCount = 2;
void RegisterAll(eng::Engine& engine);
}  // namespace scenes
