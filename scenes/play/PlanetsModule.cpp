#include "scenes/PlaySceneContext.h"

namespace scenes {
void BuildPlanets(PlaySceneContext& ctx) { (void)ctx; }
}  // namespace scenes
