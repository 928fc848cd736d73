#include "platform/web/WebFront.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Worker.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlRenderer.h"
#include "platform/web/OpenAlAudioDevice.h"

namespace eng::web {

namespace {

constexpr int kMousePointer = 0;

struct Page {
    Engine* engine = nullptr;
    PageOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<gl::GlRenderer> renderer;
    int drawW = 1, drawH = 1;
    double cssW = 1, cssH = 1;
    double lastTime = -1;
    bool mouseDown = false;
    bool hidden = false;
    bool soundUnlocked = false;
    bool lastPressTouch = false;  // the on-screen keyboard is for fingers only
    bool keyboard = false;        // the hidden input holds the keyboard
    struct Finger {
        long id;
        int pointer;
    };
    std::vector<Finger> fingers;
    FrameStats stats;
};

Page& ThePage() {
    static Page page;
    return page;
}

void HideKeyboard(Page& p) {
    if (!p.keyboard) return;
    p.keyboard = false;
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ if (Module.pellionKeyboard) Module.pellionKeyboard.stop(); });
    // clang-format on
}

// A text field that a finger pressed brings up the phone's keyboard (platform/web/keyboard.js);
// one the mouse pressed takes the keys from the window, as before.
struct PageTextInput : ITextInputFront {
    void StartTextInput(const TextInputRequest& request) override {
        Page& p = ThePage();
        if (!p.lastPressTouch) return;
        p.keyboard = true;
        // clang-format off
        // (JavaScript inside: the formatter would break its operators)
        EM_ASM({ if (Module.pellionKeyboard) Module.pellionKeyboard.start(UTF8ToString($0), !!$1); },
               request.text.c_str(), request.digitsOnly ? 1 : 0);
        // clang-format on
    }
    void StopTextInput() override { HideKeyboard(ThePage()); }
};

PageTextInput& TheTextInput() {
    static PageTextInput textInput;
    return textInput;
}

// CSS pixels of the canvas times the device's pixel ratio, capped.
void UpdateSize(Page& p) {
    double w = 0, h = 0;
    emscripten_get_element_css_size(p.options.canvas.c_str(), &w, &h);
    const double ratio =
        std::clamp(emscripten_get_device_pixel_ratio(), 1.0, p.options.maxPixelRatio);
    const int dw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int dh = std::max(1, static_cast<int>(std::lround(h * ratio)));
    p.cssW = std::max(1.0, w);
    p.cssH = std::max(1.0, h);
    if (dw == p.drawW && dh == p.drawH) return;
    p.drawW = dw;
    p.drawH = dh;
    emscripten_set_canvas_element_size(p.options.canvas.c_str(), dw, dh);
    p.engine->SetScreenSize(dw, dh);
}

// Canvas CSS pixels (origin top left) to the engine's screen pixels (origin bottom left).
vec2 ToScreen(const Page& p, double x, double y) {
    return vec2(static_cast<float>(x * p.drawW / p.cssW),
                static_cast<float>((p.cssH - y) * p.drawH / p.cssH));
}

int FingerPointer(Page& p, long id, bool create) {
    for (const auto& f : p.fingers)
        if (f.id == id) return f.pointer;
    if (!create) return -1;
    // The lowest free id from 1, as fingers come and go (the mouse is 0).
    int pointer = 1;
    while (std::any_of(p.fingers.begin(), p.fingers.end(),
                       [&](const Page::Finger& f) { return f.pointer == pointer; }))
        ++pointer;
    p.fingers.push_back({id, pointer});
    return pointer;
}

// The page may sound once the player has touched, clicked or typed.
void UnlockSound(Page& p) {
    if (p.soundUnlocked) return;
    p.soundUnlocked = true;
    OpenAlAudioDevice::Unlock();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) UnlockSound(p);
    InputSystem& in = p.engine->input();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const vec2 pos = ToScreen(p, t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            p.lastPressTouch = true;
            in.PushPointer(PointerPhase::Down, FingerPointer(p, t.identifier, true), pos);
            continue;
        }
        const int pointer = FingerPointer(p, t.identifier, false);
        if (pointer < 0) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            in.PushPointer(PointerPhase::Move, pointer, pos);
        } else {
            // A phone raises its keyboard only for a focus made inside the touch itself; the
            // engine's next frame would be too late. A field already typing into is pressed
            // again to bring back a keyboard the player put away.
            if (type == EMSCRIPTEN_EVENT_TOUCHEND && in.TextFieldAt(pos)) {
                p.keyboard = true;
                // clang-format off
                // (JavaScript inside: the formatter would break its operators)
                EM_ASM({ if (Module.pellionKeyboard) Module.pellionKeyboard.touched(); });
                // clang-format on
            }
            in.PushPointer(
                type == EMSCRIPTEN_EVENT_TOUCHEND ? PointerPhase::Up : PointerPhase::Cancel,
                pointer, pos);
            p.fingers.erase(
                std::remove_if(p.fingers.begin(), p.fingers.end(),
                               [&](const Page::Finger& f) { return f.id == t.identifier; }),
                p.fingers.end());
        }
    }
    // Handled: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    InputSystem& in = p.engine->input();
    const vec2 pos = ToScreen(p, e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            UnlockSound(p);
            if (e->button != 0) return EM_FALSE;
            p.lastPressTouch = false;
            p.mouseDown = true;
            in.PushPointer(PointerPhase::Down, kMousePointer, pos);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !p.mouseDown) return EM_FALSE;
            p.mouseDown = false;
            in.PushPointer(PointerPhase::Up, kMousePointer, pos);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            in.PushPointer(PointerPhase::Move, kMousePointer, pos);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    // The browser's wheel is down-positive in pixels or lines; the engine's is up-positive steps.
    const double scale = e->deltaMode == DOM_DELTA_PIXEL ? 1.0 / 100.0 : 1.0 / 3.0;
    p.engine->input().PushWheel(
        ToScreen(p, e->mouse.targetX, e->mouse.targetY),
        vec2(static_cast<float>(e->deltaX * scale), static_cast<float>(-e->deltaY * scale)));
    return EM_TRUE;
}

// The engine's key names for the browser's.
std::string KeyName(const EmscriptenKeyboardEvent& e) {
    const std::string key = e.key;
    static const std::pair<const char*, const char*> kNames[] = {
        {"Enter", "Return"},   {"Backspace", "Backspace"},
        {"Delete", "Delete"},  {"Escape", "Escape"},
        {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
        {"ArrowUp", "Up"},     {"ArrowDown", "Down"},
        {"Tab", "Tab"},        {"Home", "Home"},
        {"End", "End"},        {" ", "Space"}};
    for (const auto& [dom, ours] : kNames)
        if (key == dom) return ours;
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    if (key.size() >= 2 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1])))
        return key;
    if (key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0]))) return key;
    return "";
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    InputSystem& in = p.engine->input();
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    UnlockSound(p);
    const std::string name = KeyName(*e);
    if (!name.empty()) {
        if (!e->repeat)
            in.PushKey(name, down);
        else if (down &&
                 (name == "Backspace" || name == "Delete" || name == "Left" || name == "Right")) {
            in.PushKey(name, false);
            in.PushKey(name, true);
        }
    }
    // Typed text: a key that names one printed character (the browser's key is its text).
    const std::size_t len = std::strlen(e->key);
    const bool printable =
        len > 0 && len <= 4 && (len == 1 ? e->key[0] >= 0x20 : (e->key[0] & 0x80) != 0);
    if (down && printable && !e->ctrlKey && !e->metaKey && !e->altKey) in.PushText(e->key);
    // The browser keeps its own shortcuts (reload, zoom, developer tools).
    const bool functionKey = name.size() >= 2 && name[0] == 'F';
    if (e->ctrlKey || e->metaKey || functionKey) return EM_FALSE;
    return !name.empty() || printable;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    if (e->hidden) {
        PageHidden(*p.engine);
    } else if (p.hidden) {
        p.hidden = false;
        p.lastTime = -1;
        p.engine->SetApplicationPaused(false);
    }
    return EM_FALSE;
}

EM_BOOL OnFrame(double time, void* data) {
    Page& p = *static_cast<Page*>(data);
    if (p.hidden) return EM_TRUE;
    const double start = emscripten_get_now();
    UpdateSize(p);
    const double dt = p.lastTime < 0 ? 1.0 / 60.0 : (time - p.lastTime) / 1000.0;
    p.lastTime = time;
    // A long stall (a background tab, a debugger) counts as a quarter second.
    p.engine->Step(static_cast<float>(std::clamp(dt, 0.0, 0.25)));
    p.stats.stepMs += emscripten_get_now() - start;
    // A touch that focused the keyboard for a field that then took no typing.
    if (p.keyboard && !p.engine->input().textInputActive()) HideKeyboard(p);
    emscripten_webgl_make_context_current(p.context);
    p.renderer->Render(*p.engine, 0, p.drawW, p.drawH);
    const double end = emscripten_get_now();
    p.stats.workMs += end - start;
    if (p.stats.frames++ == 0) {
        p.stats.firstFrameMs = end;
        OpenAlAudioDevice::FirstFrameDrawn();
        // clang-format off
        // (JavaScript inside: the formatter would break its operators)
        EM_ASM({ if (Module.pellionFirstFrame) Module.pellionFirstFrame($0); }, end);
        // clang-format on
    }
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ Module.pellionStats = ({firstFrameMs: $0, frames: $1, workMs: $2, stepMs: $3}); },
           p.stats.firstFrameMs, static_cast<double>(p.stats.frames), p.stats.workMs,
           p.stats.stepMs);
    // clang-format on
    return EM_TRUE;
}

void RunQueuedWork(void*) {
    Worker::RunQueued();
}

}  // namespace

void Mark(const char* phase) {
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ if (Module.pellionPhases) Module.pellionPhases[UTF8ToString($0)] = performance.now(); },
           phase);
    // clang-format on
}

const FrameStats& Stats() {
    return ThePage().stats;
}

void SyncSaveFolder() {
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ if (Module.pellionSaveFolder) Module.pellionSaveFolder.sync(); });
    // clang-format on
}

void PageHidden(Engine& engine) {
    Page& p = ThePage();
    if (!p.hidden) {
        p.hidden = true;
        // The game saves when it is paused; the folder flush and the sync follow at once, as a
        // hidden page may never run another timer.
        engine.SetApplicationPaused(true);
    }
    Worker::RunQueued();
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ if (Module.pellionSaveFolder) Module.pellionSaveFolder.leaving(); });
    // clang-format on
}

bool Start(Engine& engine, const PageOptions& options, std::string* error) {
    Page& p = ThePage();
    p.engine = &engine;
    p.options = options;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    p.context = emscripten_webgl_create_context(options.canvas.c_str(), &attrs);
    if (p.context <= 0) {
        if (error)
            *error =
                "This browser cannot show the game: it has no WebGL 2. Try a current Chrome, "
                "Firefox or Safari, or turn on hardware acceleration.";
        return false;
    }
    emscripten_webgl_make_context_current(p.context);
    Mark("context");
    p.renderer = std::make_unique<gl::GlRenderer>();
    p.renderer->SetIconsLater(true);
    if (!p.renderer->Init(options.contentDir, error)) {
        p.renderer.reset();
        return false;
    }
    Mark("renderer");
    p.drawW = p.drawH = 0;
    UpdateSize(p);

    const char* c = options.canvas.c_str();
    emscripten_set_touchstart_callback(c, &p, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(c, &p, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(c, &p, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(c, &p, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(c, &p, EM_FALSE, OnMouse);
    // Moves and releases outside the canvas still belong to a drag begun on it.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(c, &p, EM_FALSE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(&p, EM_FALSE, OnVisibility);
    engine.input().SetTextInputFront(&TheTextInput());
    // Work that would have had a thread of its own runs from a timer between frames.
    Worker::SetWakeUp([] { emscripten_async_call(RunQueuedWork, nullptr, 0); });
    emscripten_request_animation_frame_loop(OnFrame, &p);
    return true;
}

}  // namespace eng::web

// The phone's keyboard (platform/web/keyboard.js): text it put in, and keys (Backspace for what
// it took out, Return).
extern "C" EMSCRIPTEN_KEEPALIVE void pellion_web_text(const char* utf8) {
    eng::web::Page& p = eng::web::ThePage();
    if (p.engine && utf8) p.engine->input().PushText(utf8);
}

extern "C" EMSCRIPTEN_KEEPALIVE void pellion_web_key(const char* name) {
    eng::web::Page& p = eng::web::ThePage();
    if (!p.engine || !name) return;
    p.engine->input().PushKey(name, true);
    p.engine->input().PushKey(name, false);
}

// Bytes of the wasm heap in use (bench/web watches it over a long play).
extern "C" EMSCRIPTEN_KEEPALIVE double pellion_web_heap_used() {
    return static_cast<double>(mallinfo().uordblks);
}

// The page calls this from its pagehide handler (the last moment a leaving page has).
extern "C" EMSCRIPTEN_KEEPALIVE void pellion_web_hidden() {
    eng::web::Page& p = eng::web::ThePage();
    if (p.engine) eng::web::PageHidden(*p.engine);
}
