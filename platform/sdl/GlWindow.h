#pragma once
// An SDL window with an OpenGL 3.3 core context. Hidden windows serve offscreen rendering
// (screenshots, tests); the picture then lives in the renderer's own framebuffer.
#include <string>

struct SDL_Window;

namespace eng::sdl {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Starts SDL video if needed. `hidden` windows never show; when no display can be opened
    // SDL's offscreen driver is tried.
    bool Open(const std::string& title, int width, int height, bool hidden, bool fullscreen,
              std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }
    void MakeCurrent();
    void Swap();
    // Pixels of the drawable (differs from the window size on high-DPI screens).
    void DrawableSize(int& w, int& h) const;
    void WindowSize(int& w, int& h) const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
};

}  // namespace eng::sdl
