/*
 * Sorts each SDL event into engine input or a request in FrontActions. Positions are turned into
 * drawable pixels with the origin at the bottom left, so SetSizes has to be called again whenever
 * the window or drawable changes size. State kept between events pairs presses with releases,
 * gives fingers stable pointer numbers and reports a pause only when it changes. The two inspector
 * flags hold mouse and keyboard input back from the game.
 */
#include "platform/sdl/InputTranslator.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace eng::sdl {

void InputTranslator::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    // At least 1, because ToScreen divides by the window size.
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawableW_ = std::max(1, drawableW);
    drawableH_ = std::max(1, drawableH);
}

// Scales to drawable pixels and turns y around. With a 540 x 960 window and a 1080 x 1920
// drawable, the point (100, 60) becomes (200, 1800).
vec2 InputTranslator::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return vec2(x * sx, (static_cast<float>(windowH_) - y) * sy);
}

// Both Enter keys share one name, and modifier keys give an empty name, which Translate drops.
// Letters come out as capitals whether or not Shift is held: SDLK_c is 'A' + 2, so "C".
std::string InputTranslator::KeyName(std::int32_t key) {
    switch (key) {
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
            return "";
        default:
            break;
    }
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    const char* name = SDL_GetKeyName(key);
    return name ? std::string(name) : std::string();
}

// Finds the pointer number of a finger, or -1 for an unknown one when create is false. Numbers
// start at 1, so they don't meet kMousePointer. With fingers on 1 and 2, lifting the first frees 1
// for the next touch while the other stays 2.
int InputTranslator::FingerPointer(std::int64_t id, bool create) {
    for (const Finger& f : fingers_)
        if (f.id == id) return f.pointer;
    if (!create) return -1;
    // The lowest free id from 1, as fingers come and go.
    int p = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.pointer == p; }))
        ++p;
    fingers_.push_back({id, p});
    return p;
}

void InputTranslator::ReleaseFinger(std::int64_t id) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [&](const Finger& f) { return f.id == id; }),
                   fingers_.end());
}

// Minimised and unfocused count as one paused state. Losing focus and then being minimised asks
// for a single pause, and the resume comes only when both have ended. Without a change,
// actions.pause is left alone.
void InputTranslator::UpdatePause(FrontActions& actions) {
    bool pause = minimised_ || !focused_;
    if (pause == paused_) return;
    paused_ = pause;
    actions.pause = pause ? 1 : 0;
}

void InputTranslator::Translate(const SDL_Event& e, Engine& engine, FrontActions& actions) {
    InputSystem& in = engine.input();
    switch (e.type) {
        case SDL_QUIT:
            actions.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    actions.resized = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    actions.resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    actions.quit = true;
                    break;
                default:
                    break;
            }
            UpdatePause(actions);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send mouse events; the finger events carry those touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (inspectorCapturesMouse && e.type == SDL_MOUSEBUTTONDOWN) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A release passes only if its press did. A press taken by the inspector thus has no
            // stray release in the game, while a press the game did get is released even over the
            // inspector.
            if (!down && !mouseDown_) break;
            mouseDown_ = down;
            in.PushPointer(
                down ? PointerPhase::Down : PointerPhase::Up, kMousePointer,
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // A drag that began in the game goes on over the inspector.
            if (inspectorCapturesMouse && !mouseDown_) break;
            in.PushPointer(
                PointerPhase::Move, kMousePointer,
                ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || inspectorCapturesMouse) break;
            int mx = 0, my = 0;
            // The wheel position is asked from SDL, in window coordinates like the other mouse
            // events.
            SDL_GetMouseState(&mx, &my);
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            // SDL reports flipped wheels with the opposite sign, so negating gives both kinds the
            // same direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            in.PushWheel(ToScreen(static_cast<float>(mx), static_cast<float>(my)), vec2(dx, dy));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 across the window, so they scale by the drawable
            // size directly. On 540 x 960, (0.25, 0.25) becomes (135, 720).
            vec2 pos(e.tfinger.x * static_cast<float>(drawableW_),
                     (1.0f - e.tfinger.y) * static_cast<float>(drawableH_));
            if (e.type == SDL_FINGERDOWN) {
                in.PushPointer(PointerPhase::Down, FingerPointer(e.tfinger.fingerId, true), pos);
            } else {
                int p = FingerPointer(e.tfinger.fingerId, false);
                // A move or lift of a finger whose press was not seen has no pointer to act on.
                if (p < 0) break;
                in.PushPointer(e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, p,
                               pos);
                if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // Quit, F1 and F11 are handled before the keyboard capture check, so they still work
            // while the inspector has the keyboard.
            if (down && key == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                actions.quit = true;
                break;
            }
            // Both press and release of F1 stop here, so the game does not see the key; F11 goes
            // on to it.
            if (key == SDLK_F1) {
                if (down && !e.key.repeat) actions.toggleInspector = true;
                break;
            }
            if (key == SDLK_F11 && down && !e.key.repeat) actions.toggleFullscreen = true;
            if (inspectorCapturesKeyboard) break;
            std::string name = KeyName(key);
            if (name.empty()) break;
            // Held editing keys repeat; other keys count once per press.
            if (e.key.repeat) {
                bool editing = key == SDLK_BACKSPACE || key == SDLK_DELETE || key == SDLK_LEFT ||
                               key == SDLK_RIGHT;
                if (!editing) break;
                // A repeat is sent as a release followed by a press, so a held Backspace arrives
                // as a row of separate presses.
                in.PushKey(name, false);
            }
            in.PushKey(name, down);
            break;
        }
        case SDL_TEXTINPUT:
            if (inspectorCapturesKeyboard) break;
            in.PushText(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace eng::sdl
