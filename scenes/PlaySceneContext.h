#pragma once
// What the play scene's builders share while they build: the camera, the canvases and the
// objects other builders need to wire to. Builders run in the order of BuildPlayScene (Scenes.cpp).
#include "platform/Engine.h"

namespace eng {
class Canvas;
class Camera;
}  // namespace eng
class AdHub;
class AudioManager;
class BackHandler;
class BonusManager;
class CameraController;
class SlowTicker;
class GameManager;
class GameStateManager;
class MessageHandler;
class NodeManager;
class ObjectPool;
class ProgressionData;
class ResourceManager;
class SaveManager;
class ShopBehaviour;
class SolarSystemManager;
class StatTracking;
class LevelUpRewardPanel;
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
    // The scene's managers, each set by the builder that makes it; a builder hands a component
    // the ones it uses.
    GameManager* game = nullptr;
    GameStateManager* states = nullptr;
    SlowTicker* tick = nullptr;
    SaveManager* saves = nullptr;
    ResourceManager* ledger = nullptr;
    StatTracking* stats = nullptr;
    ObjectPool* pool = nullptr;
    AudioManager* audio = nullptr;
    MessageHandler* messages = nullptr;
    SolarSystemManager* solar = nullptr;
    ShopBehaviour* shop = nullptr;
    BonusManager* bonuses = nullptr;
    AdHub* adHub = nullptr;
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
    // The level-up choice, which prices its refund with the shop built after it.
    LevelUpRewardPanel* rewardPanel = nullptr;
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
