/*
 * Adds the options panel and the debug panel to the play scene.
 */
#include "scenes/OptionsPanel.h"
#include "scenes/PlaySceneContext.h"

namespace scenes {

void BuildOptions(PlaySceneContext& ctx) {
    BuildOptionsPanel(*ctx.engine, *ctx.overlay, *ctx.managers, ctx.back);
    BuildDebugPanel(*ctx.engine);
}

}  // namespace scenes
