#include "scenes/PlaySceneContext.h"

namespace scenes {
void BuildShop(PlaySceneContext& ctx) { (void)ctx; }
}  // namespace scenes
