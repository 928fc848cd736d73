/*
 * Builds the play scene by passing one context through a fixed run of builders, and registers both
 * scenes with the engine.
 */
#include "scenes/Scenes.h"

#include "scenes/EngineData.h"
#include "scenes/PlaySceneContext.h"

namespace scenes {

void BuildPlayScene(eng::Engine& engine) {
    // Lives only for this call, so a builder must not keep its address.
    PlaySceneContext ctx;
    ctx.engine = &engine;
    BuildFrame(ctx);
    BuildEconomy(ctx);
    BuildPlanets(ctx);
    BuildSolar(ctx);
    BuildShop(ctx);
    BuildSpinner(ctx);
    BuildOptions(ctx);
    BuildFeedback(ctx);
    BuildAdverts(ctx);
    BuildBonuses(ctx);
    BuildDaily(ctx);
    BuildTutorial(ctx);
}

void RegisterAll(eng::Engine& engine) {
    InstallEngineData(engine);
    engine.RegisterScene(0, BuildPlayScene);
    engine.RegisterScene(1, BuildCentralScene);
}

}  // namespace scenes
