#pragma once
// Builds small interface trees for the interface tests and drives them with real pointer
// events through the engine's input path.
#include <string>

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng::uitest {

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    Engine engine;

    // An overlay canvas over the default 540 x 960 screen: 1080 x 1920 canvas units, so one
    // canvas unit is half a pixel.
    Canvas* MakeCanvas(const std::string& name = "Canvas",
                       Canvas::RenderMode mode = Canvas::RenderMode::Overlay,
                       Camera* camera = nullptr) {
        Canvas* canvas = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name);
            canvas = go->AddComponent<Canvas>();
            canvas->renderMode = mode;
            canvas->worldCamera = camera;
        });
        return canvas;
    }

    Camera* MakeCamera(vec3 position, quat rotation = quat(1, 0, 0, 0)) {
        Camera* cam = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Main Camera");
            go->tag = "MainCamera";
            go->transform().localPosition = position;
            go->transform().localRotation = rotation;
            cam = go->AddComponent<Camera>();
        });
        return cam;
    }

    // A rect with a fixed size whose centre sits at `center` (canvas units from the parent's
    // bottom-left corner).
    RectTransform* MakeRect(const std::string& name, Transform& parent, vec2 center, vec2 size) {
        RectTransform* rt = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name, &parent);
            rt = go->AddComponent<RectTransform>();
            rt->SetFixed(vec2(0.0f), vec2(0.5f), center, size);
        });
        return rt;
    }

    Image* MakeImage(const std::string& name, Transform& parent, vec2 center, vec2 size) {
        Image* img = nullptr;
        engine.Build([&] {
            RectTransform* rt = MakeRect(name, parent, center, size);
            img = rt->gameObject()->AddComponent<Image>();
        });
        return img;
    }

    Button* MakeButton(const std::string& name, Transform& parent, vec2 center, vec2 size,
                       const std::string& label = "") {
        Button* b = nullptr;
        engine.Build([&] {
            Image* img = MakeImage(name, parent, center, size);
            b = img->gameObject()->AddComponent<Button>();
            if (!label.empty()) {
                Text* t = MakeText("Label", img->transform(), label);
                t->raycastTarget = false;
            }
        });
        return b;
    }

    Text* MakeText(const std::string& name, Transform& parent, const std::string& value) {
        Text* t = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name, &parent);
            go->AddComponent<RectTransform>()->Stretch();
            t = go->AddComponent<Text>();
            t->SetText(value);
        });
        return t;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }

    // Press and release at a screen point (pixels, origin bottom left), a frame each.
    void Click(vec2 screen, int pointer = 1) {
        engine.input().PushPointer(PointerPhase::Down, pointer, screen);
        Step();
        engine.input().PushPointer(PointerPhase::Up, pointer, screen);
        Step();
    }

    // Press at `from`, move to `to` in `moves` frames, release there.
    void Drag(vec2 from, vec2 to, int moves = 6, int pointer = 1) {
        engine.input().PushPointer(PointerPhase::Down, pointer, from);
        Step();
        for (int i = 1; i <= moves; ++i) {
            engine.input().PushPointer(
                PointerPhase::Move, pointer,
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            Step();
        }
        engine.input().PushPointer(PointerPhase::Up, pointer, to);
        Step();
    }

    // Canvas units of an overlay canvas to screen pixels.
    static vec2 Px(vec2 canvasUnits) { return canvasUnits * 0.5f; }
};

inline void ExpectNear(vec3 a, vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace eng::uitest
