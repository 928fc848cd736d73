/*
 * Opens an SDL window with an OpenGL context and takes both down again. Open works in steps,
 * video, window, then context, and a step that fails calls Close, which undoes whatever was
 * reached so far. With no window open the size calls give 0 and the drawing and full screen calls
 * do nothing.
 */
#include "platform/sdl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/Log.h"

namespace eng::sdl {

namespace {
// SDL counts the starts of a subsystem, so video that already runs is started once more to pair
// with the SDL_QuitSubSystem in Close. A driver named in SDL_VIDEODRIVER goes before the offscreen
// preference.
bool StartVideo(bool preferOffscreen, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (preferOffscreen && !driverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Copied now because the second attempt replaces SDL's error text.
    std::string first = SDL_GetError();
    // No display: the offscreen driver still gives a GL context.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        Log::Warning("No display (" + first + "), drawing offscreen");
        return true;
    }
    if (error) *error = "Could not start SDL video: " + first + " / " + SDL_GetError();
    return false;
}
}  // namespace

GlWindow::~GlWindow() {
    Close();
}

bool GlWindow::Open(const std::string& title, int width, int height, bool hidden, bool fullscreen,
                    std::string* error) {
    Close();
    if (!StartVideo(hidden, error)) return false;
    // Set before the window exists, so that Close also stops video on the failure paths below.
    videoStarted_ = true;
    // SDL uses these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (fullscreen && !hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        if (error) *error = std::string("Could not open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error) *error = std::string("Could not create the OpenGL context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy reports ten times the major version plus the minor, so 3.3 gives 33. It asks the
    // current context, hence the call after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available";
        Close();
        return false;
    }
    // Vsync where the driver has it; under Xvfb it fails and frames are paced by the loop.
    if (!hidden) SDL_GL_SetSwapInterval(1);
    fullscreen_ = fullscreen && !hidden;
    return true;
}

// Runs in the reverse order of Open, as the context belongs to the window and the window to SDL
// video. Each field is cleared, so a second call does nothing.
void GlWindow::Close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

void GlWindow::MakeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

void GlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void GlWindow::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void GlWindow::WindowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void GlWindow::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        Log::Warning(std::string("Full screen is not available: ") + SDL_GetError());
}

}  // namespace eng::sdl
