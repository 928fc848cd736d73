/*
 * Passes the play scene's shared parts to the panel builders; overlay and managers must be set.
 */
#include "scenes/OptionsPanel.h"
#include "scenes/PlaySceneContext.h"

namespace scenes {

void BuildOptions(PlaySceneContext& ctx) {
    BuildOptionsPanel(*ctx.engine, *ctx.overlay, *ctx.managers, ctx.back, ctx.states, ctx.ledger,
                      ctx.messages);
    BuildDebugPanel(*ctx.engine, ctx.ledger);
}

}  // namespace scenes
