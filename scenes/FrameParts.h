#pragma once
#include <string>

#include "platform/Engine.h"

namespace eng {
class Camera;
class Canvas;
}  // namespace eng
class CameraController;
class SlowTicker;
class GameManager;
class GameStateManager;
class SaveManager;

namespace scenes {
// The parts every scene has: camera with its controller, the HUD canvas, the fade overlay, the
// core managers and the splash card.
struct FrameParts {
    eng::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    eng::Canvas* overlay = nullptr;
    eng::Transform* managers = nullptr;
    GameManager* game = nullptr;
    GameStateManager* states = nullptr;
    SlowTicker* tick = nullptr;
    SaveManager* saves = nullptr;
};
FrameParts BuildSceneFrame(eng::Engine& engine, const std::string& title);
}  // namespace scenes
