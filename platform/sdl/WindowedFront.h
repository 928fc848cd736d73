#pragma once
// The windowed front: an SDL2 window with the OpenGL renderer, the player's mouse, touch and
// keys fed into the engine, sound through SDL2_mixer. Also renders offscreen for screenshots.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScreenSize.h"

namespace eng {
class Engine;
class IAudioDevice;
}  // namespace eng

namespace eng::gl {
class GlRenderer;
}  // namespace eng::gl

namespace eng::sdl {

struct WindowOptions {
    int width = kDefaultScreenWidth, height = kDefaultScreenHeight;
    bool fullscreen = false;
    bool developerTools = false;  // F1 opens the object browser
    std::string title = "Pellion";
    std::string contentDir;  // holds fonts/; empty = the game's content folder
};

// Opens the window, installs the SDL audio device (dummy driver fallback) into the engine,
// runs the loop (input -> engine.Step(real dt) -> render) until quit. Returns exit code.
int RunWindowed(Engine& engine, const WindowOptions& opt, std::function<void()> onQuit);

// Renders `frames` frames of the current engine state (fixed dt 1/60) and writes a PNG.
bool Screenshot(Engine& engine, const WindowOptions& opt, int frames, const std::string& png,
                std::string* error);

// The sound device of the windowed game (SDL2_mixer, dummy driver when there is no sound
// card), or null when SDL sound cannot start at all. Fronts may install it before the scene
// starts so that the mixer the game sees is never replaced.
std::shared_ptr<IAudioDevice> OpenAudioDevice(std::string* error);

class GlWindow;
using gl::GlRenderer;

// For the headless `screenshot FILE` command: render the current state once, offscreen.
// The picture has the engine's screen size.
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Init(const WindowOptions& opt, std::string* err);
    bool RenderToPng(Engine& engine, const std::string& png, std::string* err);
    // Draws the current state and reads it back (rows bottom-up, RGBA).
    bool Render(Engine& engine, std::vector<std::uint8_t>& rgba, std::string* err);
    // Draws the current state and waits until it is done, without reading it back.
    bool Draw(Engine& engine, std::string* err);
    int width() const { return width_; }
    int height() const { return height_; }
    GlRenderer* renderer() { return renderer_.get(); }
    void Release();

private:
    bool EnsureTarget(int w, int h);
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng::sdl
