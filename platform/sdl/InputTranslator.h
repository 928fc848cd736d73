#pragma once
// Turns SDL events into the engine's input (pointers, wheel, keys, text) and tells the front
// what else an event asks for (quit, full screen, pause, resize, the inspector).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/ScreenSize.h"

union SDL_Event;

namespace eng {
class Engine;
}

namespace eng::sdl {

struct FrontActions {
    bool quit = false;
    bool toggleFullscreen = false;
    bool toggleInspector = false;
    bool resized = false;
    int pause = -1;  // 1 pause, 0 resume, -1 no change
};

class InputTranslator {
public:
    static constexpr int kMousePointer = 0;

    // Window size (event coordinates) and drawable size (engine pixels).
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    void Translate(const SDL_Event& e, Engine& engine, FrontActions& actions);
    // Screen pixels (origin bottom left) of a window point.
    vec2 ToScreen(float windowX, float windowY) const;
    // The engine's key name for an SDL key code ("" when the key is not passed on).
    static std::string KeyName(std::int32_t sdlKeycode);
    // Let the inspector take the mouse and keyboard instead of the game.
    bool inspectorCapturesMouse = false;
    bool inspectorCapturesKeyboard = false;

private:
    int FingerPointer(std::int64_t fingerId, bool create);
    void ReleaseFinger(std::int64_t fingerId);
    void UpdatePause(FrontActions& actions);

    int windowW_ = kDefaultScreenWidth, windowH_ = kDefaultScreenHeight;
    int drawableW_ = kDefaultScreenWidth, drawableH_ = kDefaultScreenHeight;
    bool mouseDown_ = false;
    bool focused_ = true, minimised_ = false, paused_ = false;
    struct Finger {
        std::int64_t id;
        int pointer;
    };
    std::vector<Finger> fingers_;
};

}  // namespace eng::sdl
