#pragma once
// What the play scene's builders share while they build: the camera, the canvases and the
// objects other builders need to wire to. Builders run in the order of BuildPlayScene (Scenes.cpp).
#include "platform/Engine.h"

namespace eng {
class Canvas;
class Camera;
}  // namespace eng
class BackHandler;
class CameraController;
class NodeManager;
class ProgressionData;
class UpgradeManager;

struct PlaySceneContext {
    eng::Engine* engine = nullptr;
    eng::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    // Screen-space interface on top of everything (HUD, panels, toasts).
    eng::Canvas* overlay = nullptr;
    // Interface placed in front of the camera at the grid distance (node grid, trash area).
    eng::Canvas* gridCanvas = nullptr;
    // Parent of the managers.
    eng::Transform* managers = nullptr;
    // Where panels register how the back key closes them.
    BackHandler* back = nullptr;
    // Parent of the 3-D world (sun, rings, planets in rings).
    eng::Transform* world = nullptr;
    // The timer icons' row on the HUD.
    eng::Transform* timerRow = nullptr;
    // The planet list (spinner stages are appended by the spinner's builder) and the grid.
    ProgressionData* progressionData = nullptr;
    NodeManager* nodeManager = nullptr;
    // Where the builders built after it register what their reward kinds do.
    UpgradeManager* upgrades = nullptr;
};

namespace scenes {
// One builder per subsystem, each in scenes/play/<Name>Module.cpp.
void BuildFrame(PlaySceneContext& ctx);
void BuildEconomy(PlaySceneContext& ctx);
void BuildPlanets(PlaySceneContext& ctx);
void BuildSolar(PlaySceneContext& ctx);
void BuildShop(PlaySceneContext& ctx);
void BuildSpinner(PlaySceneContext& ctx);
void BuildOptions(PlaySceneContext& ctx);
void BuildFeedback(PlaySceneContext& ctx);
void BuildAdverts(PlaySceneContext& ctx);
void BuildBonuses(PlaySceneContext& ctx);
void BuildDaily(PlaySceneContext& ctx);
void BuildTutorial(PlaySceneContext& ctx);
void BuildPlayScene(eng::Engine& engine);
void BuildCentralScene(eng::Engine& engine);
}  // namespace scenes
