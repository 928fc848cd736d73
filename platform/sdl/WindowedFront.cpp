/*
 * Runs the engine behind an SDL window, or offscreen for pictures. RunWindowed opens the window
 * and renderer, puts the SDL sound device under the engine, then repeats one cycle until quit:
 * events, engine step, text input, drawing, waiting. OffscreenRenderer draws the engine into a
 * framebuffer of its own, and Screenshot drives it through a number of fixed steps. Both paths
 * release their GL objects while the context is current and before the window goes.
 */
#include "platform/sdl/WindowedFront.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/sdl/FramePacing.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/ObjectBrowser.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "platform/gl/PngWriter.h"

namespace eng::sdl {
using gl::PngWriter;

namespace {

// A real device plays what it is given at once: the sounds' samples are rendered on a thread
// of their own from the start, so a first play does not wait for them (a play that comes
// sooner renders its own sound, or waits for the thread to finish it).
void RenderSoundsAhead() {
    // A finished thread stays joinable until it is joined, so the work is started once per
    // process. At exit the destructor asks for a stop and joins, waiting at most for the clip in
    // hand.
    static std::jthread renderer;
    if (renderer.joinable()) return;
    renderer = std::jthread([](std::stop_token stop) {
        for (const std::string& name : SoundSynth::Names())
            for (const auto& clip : SoundSynth::Make(name)) {
                if (stop.stop_requested()) return;
                clip->samples();
            }
    });
}

// Puts the SDL device under the engine's sound, keeping the volumes the game has set.
void InstallDevice(Engine& engine) {
    // A front may have installed the SDL device already; doing it again would replace the mixer
    // the game holds.
    if (dynamic_cast<MixerAudioDevice*>(engine.Service<IAudioDevice>())) return;
    std::string err;
    auto device = OpenAudioDevice(&err);
    if (!device) {
        Log::Warning(err);
        return;
    }
    // The groups and volumes are copied out before Install puts a new system in place. A group
    // whose parameter has no value is still mapped later, just without a volume.
    AudioMixer* old = engine.Service<AudioMixer>();
    std::vector<std::pair<std::string, std::string>> groups;
    std::vector<std::pair<std::string, float>> volumes;
    if (old)
        for (const auto& [group, param] : old->groups()) {
            groups.emplace_back(group, param);
            float db = 0.0f;
            if (old->GetFloat(param, db)) volumes.emplace_back(param, db);
        }
    AudioSystem& system = AudioSystem::Install(engine, device);
    RenderSoundsAhead();
    for (const auto& [param, db] : volumes) {
        system.mixer().ExposeParameter(param, db);
        system.mixer().SetFloat(param, db);
    }
    for (const auto& [group, param] : groups)
        system.mixer().MapGroup(group, param);
}

// Typed text only while a field has focus or the object browser is open (its own text
// boxes): no input-method window over the game otherwise.
struct SdlTextInput : ITextInputFront {
    // Start and stop only note the wish; the loop calls Apply each frame, which compares it with
    // SDL's own state and acts on a difference.
    void StartTextInput(const TextInputRequest&) override { field = true; }
    void StopTextInput() override { field = false; }
    void Apply(bool browser) const {
        const bool want = field || browser;
        if (want != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (want)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
    }
    bool field = false;
};
}  // namespace

std::shared_ptr<IAudioDevice> OpenAudioDevice(std::string* error) {
    auto d = MixerAudioDevice::Open(error);
    if (d) Log::Info("Sound through " + d->driver());
    return d;
}

// Returns 1, without calling onQuit, when the window or the renderer cannot start, and 0 after a
// normal quit. Missing sound is only a warning.
int RunWindowed(Engine& engine, const WindowOptions& opt, std::function<void()> onQuit) {
    std::string err;
    // Declared before the renderer and the inspector, so it is destroyed after them.
    GlWindow window;
    if (!window.Open(opt.title, opt.width, opt.height, false, opt.fullscreen, &err)) {
        Log::Error(err);
        return 1;
    }
    GlRenderer renderer;
    if (!renderer.Init(opt.contentDir, &err)) {
        Log::Error(err);
        return 1;
    }
    // The game's scene plays the music; the device is normally in place before it starts.
    InstallDevice(engine);
    ObjectBrowser inspector;
    if (opt.developerTools && ObjectBrowser::available())
        inspector.Init(window.window(), window.context());
    InputTranslator input;
    int drawW = opt.width, drawH = opt.height;
    // On a high-density display the drawable is larger than the window, for example 2560x1440
    // pixels for a 1280x720 window. The engine's screen is the drawable; the input translator gets
    // both sizes.
    auto updateSizes = [&] {
        int ww, wh;
        window.WindowSize(ww, wh);
        window.DrawableSize(drawW, drawH);
        input.SetSizes(ww, wh, drawW, drawH);
        engine.SetScreenSize(drawW, drawH);
    };
    updateSizes();
    SdlTextInput textInput;
    // A field may have taken focus before this front was attached, so the first state is read from
    // the engine.
    textInput.field = engine.input().textInputActive();
    textInput.Apply(inspector.visible());
    engine.input().SetTextInputFront(&textInput);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacing pacing;
    while (!engine.quitRequested()) {
        FrontActions actions;
        SDL_Event e;
        // The capture flags are read once, before polling, and hold for the whole run of events
        // below.
        input.inspectorCapturesMouse = inspector.wantsMouse();
        input.inspectorCapturesKeyboard = inspector.wantsKeyboard();
        while (SDL_PollEvent(&e)) {
            inspector.ProcessEvent(e);
            input.Translate(e, engine, actions);
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        pacing.SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        pacing.SetMinimised(false);
                        pacing.Exposed();
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        pacing.SetHidden(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        pacing.SetHidden(false);
                        pacing.SetMinimised(false);
                        pacing.Exposed();
                        break;
                    // SDL sends this when the window needs redrawing; a window that comes back or
                    // changes size is reported to the pacing in the same way.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        pacing.Exposed();
                        break;
                    default:
                        break;
                }
            }
        }
        // The switch comes before updateSizes so that the sizes read are those of the new mode.
        if (actions.toggleFullscreen) window.SetFullscreen(!window.fullscreen());
        if (actions.resized || actions.toggleFullscreen) updateSizes();
        if (actions.toggleInspector && opt.developerTools) inspector.Toggle();
        // Three-way: 1 pauses, 0 resumes, any other value leaves the state as it is.
        if (actions.pause == 1) engine.SetApplicationPaused(true);
        if (actions.pause == 0) engine.SetApplicationPaused(false);
        if (actions.quit) {
            // The game saves on quit.
            engine.Quit();
            break;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        // A long stall (a dragged window, a debugger) counts as a quarter second.
        engine.Step(std::clamp(dt, 0.0f, 0.25f));
        if (engine.quitRequested()) break;
        // Applied after the step, since the game may have moved the focus during it.
        textInput.Apply(inspector.visible());
        const FramePacing::Plan plan = pacing.Next(engine.applicationPaused());
        // The engine has been stepped by now even when the plan skips drawing. The inspector is
        // drawn after the game so that it lies on top.
        if (plan.draw) {
            renderer.Render(engine, 0, drawW, drawH);
            inspector.Draw(engine);
            window.Swap();
        }
        if (plan.waitMs > 0) {
            // With a null event SDL leaves what arrives in the queue, so input ends the wait early
            // and the next poll still finds it.
            SDL_WaitEventTimeout(nullptr, plan.waitMs);
            continue;
        }
        // Without vsync, hold the loop near 60 frames a second.
        if (SDL_GL_GetSwapInterval() == 0) {
            // A pass that took 5 ms leaves 11.67 ms, cut to a delay of 11. One that took longer
            // than a sixtieth of a second is not delayed.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    // textInput is a local that the engine points at, so it is unhooked before this function
    // returns.
    engine.input().SetTextInputFront(nullptr);
    SDL_StopTextInput();
    // Runs while the window, the GL context and the sound device still exist.
    if (onQuit) onQuit();
    window.MakeCurrent();
    inspector.Shutdown();
    renderer.Release();
    // The device stays installed in the engine after the window is gone, so its voices are stopped
    // here.
    if (IAudioDevice* d = engine.Service<IAudioDevice>()) d->StopAll();
    return 0;
}

// Both are defined here because the header only declares GlWindow and GlRenderer, and unique_ptr
// needs the full types to delete them.
OffscreenRenderer::OffscreenRenderer() = default;
OffscreenRenderer::~OffscreenRenderer() {
    Release();
}

bool OffscreenRenderer::Init(const WindowOptions& opt, std::string* err) {
    // A second call keeps the first window and ignores opt; Draw adapts the target to the engine's
    // screen size.
    if (renderer_) return true;
    window_ = std::make_unique<GlWindow>();
    // The window only carries the context; pictures go to our own framebuffer.
    if (!window_->Open(opt.title, std::max(1, opt.width), std::max(1, opt.height), true, false,
                       err)) {
        window_.reset();
        return false;
    }
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(opt.contentDir, err)) {
        renderer_.reset();
        window_.reset();
        return false;
    }
    return EnsureTarget(std::max(1, opt.width), std::max(1, opt.height));
}

// Remakes the framebuffer only when the size changes, so pictures of a steady size share one.
// Needs the context current, and leaves framebuffer 0 bound after a rebuild.
bool OffscreenRenderer::EnsureTarget(int w, int h) {
    if (fbo_ && w == width_ && h == height_) return true;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = w;
    height_ = h;
    return ok;
}

bool OffscreenRenderer::Draw(Engine& engine, std::string* err) {
    if (!renderer_) {
        if (err) *err = "The offscreen renderer is not started";
        return false;
    }
    window_->MakeCurrent();
    int w = engine.screenWidth, h = engine.screenHeight;
    if (!EnsureTarget(w, h)) {
        if (err)
            *err = "Could not make a " + std::to_string(w) + "x" + std::to_string(h) + " picture";
        return false;
    }
    renderer_->Render(engine, fbo_, w, h);
    // Waits for the GPU, so a frame that is never read back is still complete on return.
    glFinish();
    return true;
}

bool OffscreenRenderer::Render(Engine& engine, std::vector<std::uint8_t>& rgba, std::string* err) {
    if (!Draw(engine, err)) return false;
    // Draw has brought width_ and height_ in line with the target, so the read covers the whole
    // picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    PngWriter::ReadPixels(width_, height_, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool OffscreenRenderer::RenderToPng(Engine& engine, const std::string& png, std::string* err) {
    if (!Render(engine, pixels_, err)) return false;
    return PngWriter::Write(png, width_, height_, pixels_, err);
}

void OffscreenRenderer::Release() {
    // No window means nothing was started or all is released already, so the destructor may follow
    // an explicit call. The window goes last, as the deletions need its context.
    if (!window_) return;
    window_->MakeCurrent();
    if (renderer_) renderer_->Release();
    renderer_.reset();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    window_.reset();
}

bool Screenshot(Engine& engine, const WindowOptions& opt, int frames, const std::string& png,
                std::string* error) {
    OffscreenRenderer r;
    if (!r.Init(opt, error)) return false;
    engine.SetScreenSize(opt.width, opt.height);
    std::vector<std::uint8_t> pixels;
    const int n = std::max(1, frames);
    for (int i = 0; i < n; ++i) {
        engine.Step(1.0f / 60.0f);
        // Only the last frame is read back: with 3 frames, 0 and 1 use Draw and 2 uses Render. A
        // count of 0 or less still gives one frame.
        bool ok = i + 1 < n ? r.Draw(engine, error) : r.Render(engine, pixels, error);
        if (!ok) return false;
    }
    return PngWriter::Write(png, r.width(), r.height(), pixels, error);
}

}  // namespace eng::sdl
