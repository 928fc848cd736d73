/*
 * Pushes events into SDL's real queue and checks what comes out at the far end: clicks, pointer
 * ids, key states, window actions and field text. Most tests push events with the helpers and then
 * call Pump, which translates the whole queue and steps the engine one frame. Nothing pushed has
 * an effect before the next Pump, so a click's press and release get one each. Window coordinates
 * run from the top left, screen positions from the bottom left.
 */
#include "platform/sdl/InputTranslator.h"

#include <SDL.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/sdl/GlWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/sdl/RenderFixture.h"

namespace eng::sdltest {
namespace {

// Records the pointer ids that press it.
class PressRecorder : public Component, public IPointerDownHandler {
    ENG_COMPONENT(PressRecorder)
public:
    std::vector<int> ids;
    std::vector<vec2> positions;
    void OnPointerDown(PointerEventData& e) override {
        ids.push_back(e.pointerId);
        positions.push_back(e.position);
    }
};

// Real SDL events (pushed into SDL's queue and polled back) through the translation.
class InputTranslatorTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the drivers are chosen before any SetUp opens a window.
    static void SetUpTestSuite() { UseHeadlessDrivers(); }

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(window.Open("input test", 540, 960, true, false, &err)) << err;
        // Window and drawable are the same size here, so a mouse point keeps its x and only has
        // its y flipped.
        translator.SetSizes(540, 960, 540, 960);
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Canvas");
            canvas = go->AddComponent<Canvas>();
        });
    }

    // Centre and size are in canvas units from the bottom left corner. Two units make one pixel in
    // this window, so a 400 x 200 image covers 200 x 100 pixels.
    Image* MakeImage(vec2 centre, vec2 size) {
        Image* img = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Target", &canvas->transform());
            go->AddComponent<RectTransform>()->SetFixed(vec2(0), vec2(0.5f), centre, size);
            img = go->AddComponent<Image>();
        });
        return img;
    }

    // Takes a copy, so the stamp leaves the caller's event alone. SDL_PushEvent returns 1 only
    // when the event was queued; 0 means it was filtered out.
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void MouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.windowID = SDL_GetWindowID(window.window());
        Push(e);
    }
    // Finger positions are fractions of the window from 0 to 1, with y from the top, unlike the
    // whole pixels of MouseButton.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Key(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.windowID = SDL_GetWindowID(window.window());
        Push(e);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window.window());
        Push(e);
    }
    // Polls SDL's queue through the translation, then runs a frame.
    sdl::FrontActions Pump() {
        // Fresh for each call, so a returned flag comes only from events polled in this call.
        sdl::FrontActions actions;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            translator.Translate(e, engine, actions);
        engine.Step(1.0f / 60.0f);
        return actions;
    }

    // Declared first and so destroyed last, after the engine and the translator.
    sdl::GlWindow window;
    sdl::InputTranslator translator;
    Engine engine;
    Canvas* canvas = nullptr;
};

using sdl::FrontActions;

TEST_F(InputTranslatorTest, MouseClickReachesAButton) {
    // 200 x 100 pixels with its centre at (270, 300) from the bottom left.
    Image* img = MakeImage(vec2(540, 600), vec2(400, 200));
    Button* button = nullptr;
    engine.Build([&] { button = img->gameObject()->AddComponent<Button>(); });
    int clicks = 0;
    button->onClick.SubscribeForever([&] { ++clicks; });
    Pump();
    // Window rows run top down: y 660 is 300 pixels from the bottom of 960.
    MouseButton(true, 270, 660);
    Pump();
    MouseButton(false, 270, 660);
    Pump();
    EXPECT_EQ(clicks, 1);
    // A click beside it does nothing.
    MouseButton(true, 270, 200);
    // Window y 200 is 760 from the bottom, clear of the button, which spans 250 to 350.
    Pump();
    MouseButton(false, 270, 200);
    Pump();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTranslatorTest, TouchGivesPointersFromOneAndIgnoresItsMouseCopies) {
    // The image covers the whole canvas, so the recorder gets the press wherever a finger lands.
    Image* img = MakeImage(vec2(540, 960), vec2(1080, 1920));
    PressRecorder* rec = nullptr;
    engine.Build([&] { rec = img->gameObject()->AddComponent<PressRecorder>(); });
    Pump();
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f);
    // SDL's mouse event made from the touch is not a second press.
    MouseButton(true, 135, 720, SDL_TOUCH_MOUSEID);
    Pump();
    // Finger 91 stays down and keeps id 2, so lifting 77 frees only id 1, which the next finger
    // takes.
    Finger(SDL_FINGERUP, 77, 0.25f, 0.75f);
    Pump();
    Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f);
    Pump();
    ASSERT_EQ(rec->ids.size(), 3u);
    EXPECT_EQ(rec->ids[0], 1);
    EXPECT_EQ(rec->ids[1], 2);
    EXPECT_EQ(rec->ids[2], 1);  // the freed id comes back
    // 0.25 of 540 is 135; 0.75 of the way down 960 leaves 240 from the bottom.
    EXPECT_NEAR(rec->positions[0].x, 135.0f, 0.5f);
    EXPECT_NEAR(rec->positions[0].y, 240.0f, 0.5f);
}

TEST_F(InputTranslatorTest, WindowPointsScaleToDrawablePixelsFromTheBottom) {
    struct Case {
        int ww, wh, dw, dh;
        vec2 in, out;
    };
    // In the last row the drawable is twice the window: x 10 becomes 20, and y 900 is 60 from the
    // bottom, which becomes 120.
    const Case cases[] = {
        {540, 960, 540, 960, {0, 0}, {0, 960}},
        {540, 960, 540, 960, {270, 960}, {270, 0}},
        {540, 960, 1080, 1920, {270, 480}, {540, 960}},
        {540, 960, 1080, 1920, {10, 900}, {20, 120}},
    };
    for (const Case& c : cases) {
        translator.SetSizes(c.ww, c.wh, c.dw, c.dh);
        vec2 p = translator.ToScreen(c.in.x, c.in.y);
        EXPECT_NEAR(p.x, c.out.x, 1e-3f);
        EXPECT_NEAR(p.y, c.out.y, 1e-3f);
    }
}

TEST_F(InputTranslatorTest, KeysPassWithTheEngineNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, "Escape"},
        {SDLK_o, "O"},
        {SDLK_a, "A"},
        {SDLK_F11, "F11"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_DELETE, "Delete"},
        {SDLK_HOME, "Home"},
        {SDLK_END, "End"},
        {SDLK_LCTRL, ""},
        {SDLK_RSHIFT, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl::InputTranslator::KeyName(c.key), c.name);
    Key(SDLK_ESCAPE, true);
    Key(SDLK_o, true);
    Pump();
    EXPECT_TRUE(engine.input().GetKey("Escape"));
    EXPECT_TRUE(engine.input().GetKey("O"));
    Key(SDLK_ESCAPE, false);
    Pump();
    EXPECT_FALSE(engine.input().GetKey("Escape"));
    EXPECT_TRUE(engine.input().GetKey("O"));
}

TEST_F(InputTranslatorTest, FrontKeysAndWindowEventsBecomeActions) {
    Key(SDLK_q, true, KMOD_LCTRL);
    EXPECT_TRUE(Pump().quit);
    Key(SDLK_q, true);
    EXPECT_FALSE(Pump().quit);  // plain Q is a game key
    Key(SDLK_F11, true);
    EXPECT_TRUE(Pump().toggleFullscreen);
    Key(SDLK_F1, true);
    EXPECT_TRUE(Pump().toggleInspector);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Pause is 1 to pause, 0 to resume and -1 for no change. Lost focus and a minimised window
    // each hold the pause, so it ends only when both are over: here focus returns first, and the
    // restore then gives 0.
    EXPECT_EQ(Pump().pause, 1);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Pump().pause, -1);  // already paused
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Pump().pause, -1);  // still minimised
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    FrontActions a = Pump();
    EXPECT_EQ(a.pause, 0);
    EXPECT_TRUE(a.resized);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Pump().quit);
}

TEST_F(InputTranslatorTest, TypedTextAndEditingKeysReachASelectedField) {
    InputField* field = nullptr;
    engine.Build([&] {
        GameObject* go = engine.CreateObject("Field", &canvas->transform());
        go->AddComponent<RectTransform>()->SetFixed(vec2(0), vec2(540, 960), vec2(600, 120));
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        GameObject* label = engine.CreateObject("Text", &go->transform());
        label->AddComponent<RectTransform>()->Stretch();
        Text* t = label->AddComponent<Text>();
        // The label stretches over the whole field, so as a raycast target it could take the click
        // meant for the field.
        t->raycastTarget = false;
        field->textComponent = t;
    });
    Pump();
    // Row 480 is the middle of 960, so the click lands on the field's centre at canvas point (540,
    // 960).
    MouseButton(true, 270, 480);
    Pump();
    MouseButton(false, 270, 480);
    Pump();
    ASSERT_TRUE(field->isFocused());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event was zeroed and the copy stops one byte short of the buffer, so the text ends in a
    // null whatever its length.
    std::strncpy(text.text.text, "Héllo", sizeof text.text.text - 1);
    Push(text);
    Pump();
    // Down and up arrive in one Pump and must delete one character: the o goes and the é stays
    // whole.
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_BACKSPACE, false);
    Pump();
    EXPECT_EQ(field->text(), "Héll");
}

}  // namespace
}  // namespace eng::sdltest
