/*
 * Gives each test a fresh Engine and pixel buffer, while the renderer sits in static members
 * created and deleted with the suite. The Make helpers put objects into the engine, Render steps
 * it and fills the buffer, and Pixel, Distance and Luma judge the colours in it. Pixel indexes
 * that buffer directly, so Render has to succeed first.
 */
#pragma once
// Builds small scenes and draws them with the offscreen renderer (SDL's offscreen video
// driver, no display needed), then reads pixels back. One renderer serves a whole suite.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/WindowedFront.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace eng::sdltest {

// Drivers that need no display or sound card (CTest sets them too).
inline void UseHeadlessDrivers() {
    // The last argument, 0, keeps a value already in the environment, so a driver chosen outside
    // wins. SDL reads these when it starts, so this has to run before the renderer's Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    static void SetUpTestSuite() {
        UseHeadlessDrivers();
        renderer_ = new sdl::OffscreenRenderer();
        std::string err;
        // A failed start is stored instead of asserted here, so that SetUp can report it for each
        // test.
        ready_ = renderer_->Init(sdl::WindowOptions{}, &err);
        if (!ready_) initError_ = err;
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        // Other suites expect the interface's own text estimate.
        gl::GlRenderer::RemoveTextMeasure();
    }
    // A fatal failure in SetUp makes gtest skip the test body, so no test draws with a renderer
    // that did not start.
    void SetUp() override { ASSERT_TRUE(ready_) << initError_; }

    Engine engine;
    std::vector<std::uint8_t> pixels;

    Camera* MakeCamera(vec3 position = vec3(0, 0, -10), CameraClear clear = CameraClear::SolidColor,
                       vec4 background = vec4(0, 0, 0, 1)) {
        Camera* cam = nullptr;
        // The lambda writes to a local through a reference, so Build has to run it before
        // returning; the other helpers rely on this too.
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Main Camera");
            go->tag = "MainCamera";
            go->transform().localPosition = position;
            cam = go->AddComponent<Camera>();
            cam->clearFlags = clear;
            cam->backgroundColor = background;
        });
        return cam;
    }

    Canvas* MakeCanvas(Canvas::RenderMode mode = Canvas::RenderMode::Overlay,
                       Camera* camera = nullptr, const std::string& name = "Canvas") {
        Canvas* canvas = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name);
            canvas = go->AddComponent<Canvas>();
            canvas->renderMode = mode;
            canvas->worldCamera = camera;
        });
        return canvas;
    }

    // An image with a fixed size, its pivot at `anchor` of the parent placed at `position`
    // (canvas units).
    Image* MakeImage(Transform& parent, vec2 anchor, vec2 position, vec2 size, vec4 color,
                     const std::string& sprite = "", const std::string& name = "Image") {
        Image* img = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name, &parent);
            go->AddComponent<RectTransform>()->SetFixed(anchor, position, size);
            img = go->AddComponent<Image>();
            img->color = color;
            img->sprite = sprite;
        });
        return img;
    }

    MeshRenderer* MakeMesh(const std::string& mesh, vec3 position, float scale,
                           std::shared_ptr<Material> material, int layer = 0) {
        MeshRenderer* r = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(mesh);
            go->layer = layer;
            go->transform().localPosition = position;
            go->transform().localScale = vec3(scale);
            go->AddComponent<MeshFilter>()->mesh = Mesh::Get(mesh);
            r = go->AddComponent<MeshRenderer>();
            // Moves the helper's own parameter, captured by reference, so the lambda can hand it
            // over once. A caller that wants to change the material later keeps its own
            // shared_ptr.
            r->SetSharedMaterial(std::move(material));
        });
        return r;
    }

    // Light travelling along `direction`.
    Light* MakeDirectionalLight(vec3 direction) {
        Light* l = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Light");
            go->transform().SetRotation(LookRotation(direction));
            l = go->AddComponent<Light>();
        });
        return l;
    }

    // Steps a frame and draws it.
    void Render(int frames = 1) {
        // Render(30) advances half a second and draws once at the end; Render(0) draws the present
        // state without stepping.
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
        std::string err;
        // A failure here leaves Render but not the calling test, which carries on with whatever
        // the buffer holds.
        ASSERT_TRUE(renderer_->Render(engine, pixels, &err)) << err;
    }

    // Colour at a screen pixel (origin bottom left), 0..1.
    vec3 Pixel(float x, float y) const {
        int w = renderer_->width(), h = renderer_->height();
        // Truncates, then clamps, so a point past the edge reads the nearest border pixel. With
        // four bytes a pixel and a width of 100, (3.7, 2) reads from byte (2 * 100 + 3) * 4 = 812.
        int ix = std::clamp(static_cast<int>(x), 0, w - 1),
            iy = std::clamp(static_cast<int>(y), 0, h - 1);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(iy) * w + ix) * 4];
        return vec3(p[0], p[1], p[2]) / 255.0f;
    }
    vec3 Pixel(vec2 p) const { return Pixel(p.x, p.y); }

    static float Distance(vec3 a, vec3 b) { return glm::length(a - b); }
    // The weights add up to 1, so white gives 1 and pure green 0.7152.
    static float Luma(vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

    // The screen box of a rect, as the hit test sees it.
    static void Box(const RectTransform& rt, vec2& lo, vec2& hi) { ScreenBox(rt, lo, hi); }

    static sdl::OffscreenRenderer& renderer() { return *renderer_; }

private:
    static inline sdl::OffscreenRenderer* renderer_ = nullptr;
    static inline bool ready_ = false;
    static inline std::string initError_;
};

}  // namespace eng::sdltest
