#include "scenes/PlaySceneContext.h"

namespace scenes {
void BuildEconomy(PlaySceneContext& ctx) { (void)ctx; }
}  // namespace scenes
