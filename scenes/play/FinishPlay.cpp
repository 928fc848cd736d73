/*
 * Offers the play scene a step that leaves its context untouched.
 */
#include "scenes/PlaySceneContext.h"

namespace scenes {
void FinishPlay(PlaySceneContext& ctx) {
    (void)ctx;
}
}  // namespace scenes
