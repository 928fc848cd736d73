#include "scenes/PlaySceneContext.h"

namespace scenes {
void BuildSpinner(PlaySceneContext& ctx) { (void)ctx; }
}  // namespace scenes
