// Cost of a frame of the windowed front's renderer, drawn offscreen (llvmpipe on machines
// without a graphics card): an empty sky, many small planets, a busy interface.
// Built only when the windowed front is linked into the benchmarks.
#if defined(PELLION_HAS_WINDOW)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StarField.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/WindowedFront.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace eng;

// Returns the one renderer that the benchmarks here share. The static pointer is filled by the
// lambda on the first call, so setup is paid once, before Run starts timing. The object is not
// deleted, so no teardown runs at process exit.
sdl::OffscreenRenderer& Renderer() {
    static sdl::OffscreenRenderer* r = [] {
        // The last argument 0 keeps a driver already set in the environment. This has to come
        // before Init, which needs the choice made.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* o = new sdl::OffscreenRenderer();
        std::string err;
        if (!o->Init(sdl::WindowOptions{}, &err)) std::abort();
        return o;
    }();
    return *r;
}

void Sky(Engine& e) {
    e.Build([&] {
        GameObject* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = vec3(0, 0, -20);
        cam->AddComponent<Camera>();
        e.CreateObject("Stars")->AddComponent<StarField>();
    });
}

// Lays out count spheres in rows of eight under one point light. The shader name decides how they
// are drawn, so the same scene serves the lit and the see-through benchmark.
void Planets(Engine& e, int count, const char* shader) {
    e.Build([&] {
        GameObject* light = e.CreateObject("Sun light");
        light->AddComponent<Light>()->type = LightType::Point;
        light->GetComponent<Light>()->range = 60.0f;
        const char* looks[] = {"rocky", "bands", "craters", "clouds", "", "lava"};
        for (int i = 0; i < count; ++i) {
            GameObject* go = e.CreateObject("Planet");
            // Column i % 8 and row i / 8, spaced 1.6 apart: i = 10 gives x = (2 - 3.5) * 1.6 =
            // -2.4 and y = (1 - 3.5) * 1.6 = -4. Rows past the eighth go on upwards.
            go->transform().localPosition =
                vec3(static_cast<float>(i % 8) - 3.5f, static_cast<float>(i / 8) - 3.5f, 0) * 1.6f;
            go->transform().localScale = vec3(0.8f);
            go->AddComponent<MeshFilter>()->mesh = Mesh::Get("sphere");
            // Each planet gets its own material. Red steps with i % 5 and the look with i % 6, so
            // a pairing comes back only after 30 planets.
            auto m = Material::Create(shader,
                                      vec4(0.4f + 0.1f * static_cast<float>(i % 5), 0.6f, 0.8f, 1));
            m->texture = looks[i % 6];
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        }
    });
}

void Interface(Engine& e) {
    e.Build([&] {
        GameObject* go = e.CreateObject("Canvas");
        go->AddComponent<Canvas>();
        for (int i = 0; i < 40; ++i) {
            GameObject* b = e.CreateObject("Button", &go->transform());
            // Five columns and eight rows, 200 apart: the first button is at (140, 200), and the
            // last, i = 39, at (940, 1600).
            b->AddComponent<RectTransform>()->SetFixed(
                vec2(0), vec2(0.5f), vec2(140 + (i % 5) * 200, 200 + (i / 5) * 200),
                vec2(180, 150));
            auto* img = b->AddComponent<Image>();
            img->sprite = i % 3 == 0 ? "rounded" : (i % 3 == 1 ? "circle" : "icon-star");
            GameObject* t = e.CreateObject("Label", &b->transform());
            t->AddComponent<RectTransform>()->Stretch();
            auto* text = t->AddComponent<Text>();
            text->SetText("12.5K");
            text->alignment = TextAnchor::MiddleCenter;
            text->color = vec4(0, 0, 0, 1);
        }
    });
}

// Times one engine step plus one draw per iteration, for whatever scene the caller has built in e.
void Run(benchmark::State& state, Engine& e) {
    sdl::OffscreenRenderer& r = Renderer();
    std::string err;
    // Three untimed frames take the first-use work out of the measurement. Their result is
    // ignored, since a lasting failure shows again in the timed loop.
    for (int i = 0; i < 3; ++i) {
        e.Step(1.0f / 60.0f);
        r.Draw(e, &err);
    }
    for (auto _ : state) {
        e.Step(1.0f / 60.0f);
        if (!r.Draw(e, &err)) state.SkipWithError(err.c_str());
    }
    // Read after the loop, so it describes what was drawn and not how long it took.
    state.counters["triangles"] = static_cast<double>(r.renderer()->stats().triangles);
}

// The sky alone. The other benchmarks start from the same Sky call, so their time above this one
// is the cost of what they add.
void BM_RenderEmptySky(benchmark::State& state) {
    Engine e;
    Sky(e);
    Run(state, e);
}
BENCHMARK(BM_RenderEmptySky)->Unit(benchmark::kMillisecond);

void BM_RenderLitPlanets(benchmark::State& state) {
    Engine e;
    Sky(e);
    Planets(e, static_cast<int>(state.range(0)), Material::kStandard);
    Run(state, e);
}
BENCHMARK(BM_RenderLitPlanets)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

// The same spheres see-through, so they go through the triangle path with level of detail.
void BM_RenderGhostPlanets(benchmark::State& state) {
    Engine e;
    Sky(e);
    Planets(e, static_cast<int>(state.range(0)), Material::kPlaceholder);
    Run(state, e);
}
BENCHMARK(BM_RenderGhostPlanets)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_RenderInterface(benchmark::State& state) {
    Engine e;
    Sky(e);
    Interface(e);
    Run(state, e);
}
BENCHMARK(BM_RenderInterface)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
