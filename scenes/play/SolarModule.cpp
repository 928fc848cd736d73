#include "scenes/PlaySceneContext.h"

namespace scenes {
void BuildSolar(PlaySceneContext& ctx) { (void)ctx; }
}  // namespace scenes
