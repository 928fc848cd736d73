#include "platform/sdl/WindowedFront.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/ScreenArea.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "tests/platform/sdl/RenderFixture.h"

namespace eng::sdltest {
namespace {

class OffscreenRendererTest : public RenderFixture {};

// Buttons on a canvas placed in front of the camera, anchored around the screen: each is drawn
// exactly inside the box the hit test gives it.
TEST_F(OffscreenRendererTest, CameraCanvasButtonsAreDrawnWhereTheirRectsSay) {
    struct Case {
        vec2 anchor, position, size;
        vec4 color;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {300, 160}, {0.9f, 0.2f, 0.2f, 1}},
        {{0, 0}, {40, 60}, {200, 120}, {0.2f, 0.8f, 0.3f, 1}},
        {{1, 1}, {-30, -50}, {260, 140}, {0.2f, 0.4f, 0.95f, 1}},
        {{0, 1}, {0, 0}, {120, 120}, {0.95f, 0.85f, 0.1f, 1}},
    };
    Camera* cam = MakeCamera(vec3(0, 0, -10), CameraClear::Skybox);
    Canvas* canvas = MakeCanvas(Canvas::RenderMode::CameraPlaced, cam);
    std::vector<Image*> images;
    for (const Case& c : cases)
        images.push_back(MakeImage(canvas->transform(), c.anchor, c.position, c.size, c.color));
    Render();
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        vec2 lo, hi;
        Box(*images[i]->rectTransform(), lo, hi);
        vec3 want(cases[i].color);
        EXPECT_LT(Distance(Pixel((lo + hi) * 0.5f), want), 0.03f);
        EXPECT_LT(Distance(Pixel(lo + vec2(3)), want), 0.03f);
        EXPECT_LT(Distance(Pixel(hi - vec2(3)), want), 0.03f);
        // Just outside each edge (inside the screen) the button is not drawn.
        for (vec2 out :
             {vec2(lo.x - 4, (lo.y + hi.y) * 0.5f), vec2(hi.x + 4, (lo.y + hi.y) * 0.5f),
              vec2((lo.x + hi.x) * 0.5f, lo.y - 4), vec2((lo.x + hi.x) * 0.5f, hi.y + 4)}) {
            if (out.x < 0 || out.y < 0 || out.x >= 540 || out.y >= 960) continue;
            EXPECT_GT(Distance(Pixel(out), want), 0.3f) << out.x << "," << out.y;
        }
    }
}

TEST_F(OffscreenRendererTest, OverlayPanelCoversTheCameraCanvasAndTheWorld) {
    Camera* cam = MakeCamera();
    Canvas* world = MakeCanvas(Canvas::RenderMode::CameraPlaced, cam, "Hud");
    MakeImage(world->transform(), vec2(0.5f), vec2(0), vec2(600, 600), vec4(1, 0, 0, 1));
    MakeMesh("cube", vec3(0), 2.0f, Material::Create(Material::kUnlit, vec4(0, 1, 0, 1)));
    Canvas* overlay = MakeCanvas(Canvas::RenderMode::Overlay, nullptr, "Panel");
    MakeImage(overlay->transform(), vec2(0.5f), vec2(0, 0), vec2(60, 60), vec4(0, 0, 1, 1));
    Render();
    EXPECT_LT(Distance(Pixel(270, 480), vec3(0, 0, 1)), 0.03f);  // panel on top
    EXPECT_LT(Distance(Pixel(270, 480 + 35), vec3(0, 1, 0)),
              0.03f);  // the cube before the far canvas
    EXPECT_LT(Distance(Pixel(270 - 140, 480), vec3(1, 0, 0)), 0.03f);  // canvas around it
}

TEST_F(OffscreenRendererTest, SphereIsLitOnTheSideFacingTheLight) {
    MakeCamera();
    // Light from the upper left, towards the scene.
    MakeDirectionalLight(glm::normalize(vec3(1, -1, 1)));
    MakeMesh("sphere", vec3(0), 4.0f,
             Material::Create(Material::kStandard, vec4(0.8f, 0.8f, 0.8f, 1)));
    Render();
    vec3 centre = Pixel(270, 480);
    vec3 upperLeft = Pixel(270 - 60, 480 + 60);
    vec3 lowerRight = Pixel(270 + 60, 480 - 60);
    EXPECT_GT(Luma(centre), 0.35f);
    EXPECT_GT(Luma(upperLeft), Luma(lowerRight) + 0.2f);
    EXPECT_LT(Luma(Pixel(20, 20)), 0.02f);  // the black background around it
}

TEST_F(OffscreenRendererTest, SphereEdgesAreSmooth) {
    MakeCamera();
    MakeMesh("sphere", vec3(0), 4.0f, Material::Create(Material::kUnlit, vec4(1, 1, 1, 1)));
    Render();
    // Along a row through the middle, the edge passes through in-between greys.
    int partial = 0;
    for (int x = 0; x < 270; ++x) {
        float l = Luma(Pixel(static_cast<float>(x), 480));
        if (l > 0.05f && l < 0.95f) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 3);
}

TEST_F(OffscreenRendererTest, FilledImagesShowTheirShare) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        vec2 shown, hidden;  // offsets from the centre, pixels
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, true, 0.3f, {-60, 0}, {20, 0}},
        {Image::FillMethod::Horizontal, Image::Right, true, 0.3f, {60, 0}, {-20, 0}},
        {Image::FillMethod::Vertical, Image::Bottom, true, 0.5f, {0, -30}, {0, 30}},
        {Image::FillMethod::Vertical, Image::Top, true, 0.25f, {0, 70}, {0, 0}},
        // A quarter from the bottom, clockwise: the lower-left quarter.
        {Image::FillMethod::Radial360, Image::RadialBottom, true, 0.25f, {-40, -40}, {40, -40}},
        {Image::FillMethod::Radial360, Image::RadialBottom, false, 0.25f, {40, -40}, {-40, -40}},
        {Image::FillMethod::Radial360, Image::RadialTop, true, 0.5f, {50, 0}, {-50, 0}},
    };
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " +
                     std::to_string(c.origin));
        // 400 units = 200 pixels square in the middle of the screen.
        Image* img =
            MakeImage(canvas->transform(), vec2(0.5f), vec2(0), vec2(400, 400), vec4(1, 1, 1, 1));
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        Render();
        EXPECT_GT(Luma(Pixel(vec2(270, 480) + c.shown)), 0.9f);
        EXPECT_LT(Luma(Pixel(vec2(270, 480) + c.hidden)), 0.1f);
        engine.DestroyImmediate(img->gameObject());
    }
}

TEST_F(OffscreenRendererTest, ShapesKeepTheirOutline) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    // 200 x 200 pixels each.
    Image* circle = MakeImage(canvas->transform(), vec2(0.5f), vec2(-270, 400), vec2(400, 400),
                              vec4(1), "circle");
    Image* ring =
        MakeImage(canvas->transform(), vec2(0.5f), vec2(270, 400), vec2(400, 400), vec4(1), "ring");
    Image* rounded = MakeImage(canvas->transform(), vec2(0.5f), vec2(0, -400), vec2(400, 400),
                               vec4(1), "rounded");
    Render();
    vec2 c = vec2(135, 680), r = vec2(405, 680), q = vec2(270, 280);
    EXPECT_GT(Luma(Pixel(c)), 0.95f);
    EXPECT_LT(Luma(Pixel(c + vec2(90, 90))), 0.05f);  // a circle's corner is empty
    EXPECT_LT(Luma(Pixel(r)), 0.05f);                 // a ring is hollow
    EXPECT_GT(Luma(Pixel(r + vec2(96, 0))), 0.9f);
    EXPECT_LT(Luma(Pixel(q + vec2(99, 99))), 0.05f);  // rounded corner cut away
    EXPECT_GT(Luma(Pixel(q + vec2(99, 0))), 0.9f);
    (void)circle;
    (void)ring;
    (void)rounded;
}

TEST_F(OffscreenRendererTest, MaskClipsAndGroupFades) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    Image* mask =
        MakeImage(canvas->transform(), vec2(0.5f), vec2(0), vec2(200, 200), vec4(0, 0, 0, 0));
    engine.Build([&] { mask->gameObject()->AddComponent<RectMask2D>(); });
    MakeImage(mask->transform(), vec2(0.5f), vec2(0), vec2(600, 600), vec4(1, 1, 1, 1));
    Image* faded =
        MakeImage(canvas->transform(), vec2(0.5f), vec2(0, 500), vec2(200, 200), vec4(1, 1, 1, 1));
    CanvasGroup* group = nullptr;
    engine.Build([&] { group = faded->gameObject()->AddComponent<CanvasGroup>(); });
    group->alpha = 0.5f;
    Render();
    EXPECT_GT(Luma(Pixel(270, 480)), 0.95f);
    EXPECT_LT(Luma(Pixel(270 + 80, 480)), 0.05f);  // the child reaches here, the mask does not
    EXPECT_NEAR(Luma(Pixel(270, 480 + 250)), 0.5f, 0.05f);
    group->alpha = 0.0f;
    Render();
    EXPECT_LT(Luma(Pixel(270, 480 + 250)), 0.02f);
}

TEST_F(OffscreenRendererTest, TextIsDrawnInsideItsRectWithRealMetrics) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    Text* text = nullptr;
    engine.Build([&] {
        GameObject* go = engine.CreateObject("Label", &canvas->transform());
        go->AddComponent<RectTransform>()->SetFixed(vec2(0.5f), vec2(0), vec2(600, 100));
        text = go->AddComponent<Text>();
        text->SetText("Merge planets");
        text->fontSize = 60;
        text->alignment = TextAnchor::MiddleCenter;
    });
    Render();
    vec2 lo, hi;
    Box(*text->rectTransform(), lo, hi);
    int inside = 0, outside = 0;
    for (int y = 0; y < 960; y += 2)
        for (int x = 0; x < 540; x += 2) {
            bool lit = Luma(Pixel(static_cast<float>(x), static_cast<float>(y))) > 0.5f;
            bool in = x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1;
            (in ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    // The installed measure knows wide letters from narrow ones.
    EXPECT_GT(Text::Measure("WWW", 40, false).x, 2.0f * Text::Measure("iii", 40, false).x);
    EXPECT_GT(Text::Measure("Bold", 40, true).x, Text::Measure("Bold", 40, false).x);
}

// Text and shapes drawn by different programs still stack in the order of the interface:
// a panel over part of a label hides that part, a label over a panel shows, and shapes apart
// from the label are drawn wherever the batch puts them.
TEST_F(OffscreenRendererTest, ShapesAndTextStackInTheirOrder) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    auto label = [&](vec2 position, const char* name) {
        Text* text = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(name, &canvas->transform());
            go->AddComponent<RectTransform>()->SetFixed(vec2(0.5f), position, vec2(700, 120));
            text = go->AddComponent<Text>();
            text->SetText("MMMMMMMM");
            text->fontSize = 90;
            text->alignment = TextAnchor::MiddleCenter;
            text->color = vec4(1, 1, 1, 1);
        });
        return text;
    };
    const vec4 red(0.9f, 0.1f, 0.1f, 1), blue(0.1f, 0.2f, 0.9f, 1), green(0.1f, 0.8f, 0.2f, 1);
    // Top: a label under a blue panel over its right half. Bottom: a red panel under a label.
    Text* covered = label(vec2(0, 300), "Covered");
    Image* panel = MakeImage(canvas->transform(), vec2(0.5f), vec2(200, 300), vec2(400, 200), blue,
                             "", "Over");
    Image* under =
        MakeImage(canvas->transform(), vec2(0.5f), vec2(0, -300), vec2(800, 200), red, "", "Under");
    Text* shown = label(vec2(0, -300), "Shown");
    // Apart from both, after them in the list.
    Image* apart =
        MakeImage(canvas->transform(), vec2(0.5f), vec2(0, 0), vec2(200, 100), green, "", "Apart");
    Render();
    auto count = [&](const RectTransform& rt, float fromX, float toX, auto test) {
        vec2 lo, hi;
        Box(rt, lo, hi);
        int n = 0;
        for (float y = lo.y + 1; y < hi.y - 1; y += 1)
            for (float x = lo.x + (hi.x - lo.x) * fromX; x < lo.x + (hi.x - lo.x) * toX; x += 1)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto white = [](vec3 c) { return c.x > 0.6f && c.y > 0.6f && c.z > 0.6f; };
    // The covered label shows on its left and not under the panel.
    EXPECT_GT(count(*covered->rectTransform(), 0.05f, 0.4f, white), 200);
    EXPECT_EQ(count(*panel->rectTransform(), 0.0f, 1.0f, white), 0);
    EXPECT_GT(count(*panel->rectTransform(), 0.0f, 1.0f,
                    [&](vec3 c) { return Distance(c, vec3(blue)) < 0.03f; }),
              0);
    // The label over the red panel shows, with red around its letters.
    EXPECT_GT(count(*shown->rectTransform(), 0.1f, 0.9f, white), 200);
    EXPECT_GT(count(*under->rectTransform(), 0.0f, 1.0f,
                    [&](vec3 c) { return Distance(c, vec3(red)) < 0.03f; }),
              1000);
    vec2 lo, hi;
    Box(*apart->rectTransform(), lo, hi);
    EXPECT_LT(Distance(Pixel((lo + hi) * 0.5f), vec3(green)), 0.03f);
}

TEST_F(OffscreenRendererTest, FocusedTextEntryShowsItsCaret) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    InputField* field = nullptr;
    engine.Build([&] {
        GameObject* go = engine.CreateObject("Field", &canvas->transform());
        go->AddComponent<RectTransform>()->SetFixed(vec2(0.5f), vec2(0), vec2(600, 100));
        field = go->AddComponent<InputField>();
        GameObject* label = engine.CreateObject("Text", &go->transform());
        label->AddComponent<RectTransform>()->Stretch();
        Text* t = label->AddComponent<Text>();
        t->alignment = TextAnchor::MiddleCenter;
        field->textComponent = t;
    });
    auto litInField = [&] {
        int lit = 0;
        for (int y = 460; y < 500; ++y)
            for (int x = 120; x < 420; ++x)
                lit += Luma(Pixel(static_cast<float>(x), static_cast<float>(y))) > 0.5f ? 1 : 0;
        return lit;
    };
    Render();
    EXPECT_EQ(litInField(), 0);  // empty and not focused
    field->ActivateInputField();
    Render();
    ASSERT_TRUE(field->caretVisible());
    // An empty centred field: the caret stands in the middle, two pixels wide.
    EXPECT_GT(litInField(), 20);
    EXPECT_GT(Luma(Pixel(271, 480)), 0.5f);
    field->DeactivateInputField();
    Render();
    EXPECT_EQ(litInField(), 0);
}

TEST_F(OffscreenRendererTest, RenderTextureShowsOnAnInterfaceImage) {
    MakeCamera();
    // With a depth buffer and without one (a picture of flat interface-like content).
    const struct {
        const char* name;
        bool depth;
        float x;
    } cases[] = {{"shop-model", true, 100.0f}, {"flat-view", false, 300.0f}};
    Canvas* canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = std::make_shared<RenderTexture>();
        rt->name = c.name;
        rt->width = rt->height = 128;
        rt->depthBuffer = c.depth;
        engine.Build([&] {
            GameObject* go = engine.CreateObject(std::string(c.name) + " Camera");
            go->transform().localPosition = vec3(c.x, 0, -20);
            Camera* cam = go->AddComponent<Camera>();
            cam->clearFlags = CameraClear::SolidColor;
            cam->backgroundColor = vec4(0, 0, 0, 0);
            cam->targetTexture = rt;
            cam->cullingMask = 1u << 9;
        });
        MakeMesh("cube", vec3(c.x, 0, 0), 10.0f,
                 Material::Create(Material::kUnlit, vec4(1, 0, 0, 1)), 9);
        GameObject* shown = MakeImage(canvas->transform(), vec2(0.5f), vec2(0), vec2(300, 300),
                                      vec4(1), std::string("rt:") + c.name)
                                ->gameObject();
        Render();
        EXPECT_NE(rt->frontHandle, 0u);
        EXPECT_LT(Distance(Pixel(270, 480), vec3(1, 0, 0)), 0.03f);
        EXPECT_LT(Luma(Pixel(270, 480 + 120)), 0.02f);  // outside the image
        shown->SetActive(false);
    }
}

// A texture camera looking at still spheres keeps its picture; anything its drawing reads
// that changes, a look that moves with time, or anything but spheres has it drawn again.
TEST_F(OffscreenRendererTest, TextureCameraKeepsItsPictureOnlyWhileNothingItShowsChanges) {
    struct Case {
        const char* what;
        int pattern;  // of the sphere's surface
        std::function<void(Camera&, MeshRenderer&, Light&)> change;
        bool kept;
        vec3 shown;  // colour in the middle of the image after the change (unlit: exact)
    };
    const vec3 red(1, 0, 0);
    auto none = [](Camera&, MeshRenderer&, Light&) {};
    const Case cases[] = {
        {"nothing", 0, none, true, red},
        {"the sphere's colour", 0,
         [](Camera&, MeshRenderer& r, Light&) { r.sharedMaterial()->color = vec4(0, 0, 1, 1); },
         false, vec3(0, 0, 1)},
        {"the sphere moves aside", 0,
         [](Camera&, MeshRenderer& r, Light&) { r.transform().localPosition += vec3(40, 0, 0); },
         false, vec3(0)},
        {"the camera turns away", 0,
         [](Camera& c, MeshRenderer&, Light&) { c.transform().SetRotation(Euler(0, 90, 0)); },
         false, vec3(0)},
        {"the light", 0, [](Camera&, MeshRenderer&, Light& l) { l.intensity = 0.5f; }, false, red},
        {"the background", 0,
         [](Camera& c, MeshRenderer&, Light&) { c.backgroundColor = vec4(0, 1, 0, 1); }, false,
         red},
        {"clouds drift with time", 4, none, false, vec3(-1)},
    };
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rt = std::make_shared<RenderTexture>();
        rt->name = "still";
        rt->width = rt->height = 64;
        rt->depthBuffer = true;
        Camera* cam = nullptr;
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Still Camera");
            go->transform().localPosition = vec3(500, 0, -20);
            cam = go->AddComponent<Camera>();
            cam->clearFlags = CameraClear::SolidColor;
            cam->backgroundColor = vec4(0, 0, 0, 1);
            cam->targetTexture = rt;
            cam->cullingMask = 1u << 9;
        });
        auto material =
            Material::Create(c.pattern ? Material::kStandard : Material::kUnlit, vec4(1, 0, 0, 1));
        if (c.pattern) material->SetFloat("_Pattern", static_cast<float>(c.pattern));
        MeshRenderer* sphere = MakeMesh("sphere", vec3(500, 0, 0), 14.0f, material, 9);
        Light* light = MakeDirectionalLight(vec3(0, 0, 1));
        GameObject* shown =
            MakeImage(canvas->transform(), vec2(0.5f), vec2(0), vec2(300, 300), vec4(1), "rt:still")
                ->gameObject();
        // Drawn, recorded, then kept.
        for (int i = 0; i < 3; ++i)
            Render();
        const int keptBefore = renderer().renderer()->stats().keptPictures;
        c.change(*cam, *sphere, *light);
        Render();
        EXPECT_EQ(renderer().renderer()->stats().keptPictures, c.kept ? 1 : 0);
        EXPECT_EQ(keptBefore, c.pattern ? 0 : 1);
        const bool judged = c.shown.x >= 0;
        if (judged) {
            EXPECT_LT(Distance(Pixel(270, 480), c.shown), 0.03f);
        }
        // Changed once, it is kept again from the frame after.
        if (!c.pattern) {
            Render();
            EXPECT_EQ(renderer().renderer()->stats().keptPictures, 1);
            if (judged) {
                EXPECT_LT(Distance(Pixel(270, 480), c.shown), 0.03f);
            }
        }
        engine.Build([&] {
            engine.Destroy(cam->gameObject());
            engine.Destroy(sphere->gameObject());
            engine.Destroy(light->gameObject());
            engine.Destroy(shown);
        });
        Render();
    }
}

// Two cameras drawing into one picture: the second draws over the first, so neither may
// keep what it drew.
TEST_F(OffscreenRendererTest, CamerasSharingAPictureDrawItEveryFrame) {
    MakeCamera();
    auto rt = std::make_shared<RenderTexture>();
    rt->name = "shared";
    rt->width = rt->height = 64;
    rt->depthBuffer = true;
    for (float x : {500.0f, 700.0f}) {
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Shared Camera");
            go->transform().localPosition = vec3(x, 0, -20);
            Camera* cam = go->AddComponent<Camera>();
            cam->clearFlags = CameraClear::SolidColor;
            cam->targetTexture = rt;
            cam->cullingMask = 1u << 9;
        });
        MakeMesh("sphere", vec3(x, 0, 0), 14.0f,
                 Material::Create(Material::kUnlit, vec4(x > 600.0f ? 0 : 1, 0, 1, 1)), 9);
    }
    MakeImage(MakeCanvas()->transform(), vec2(0.5f), vec2(0), vec2(300, 300), vec4(1), "rt:shared");
    for (int i = 0; i < 4; ++i) {
        Render();
        EXPECT_EQ(renderer().renderer()->stats().keptPictures, 0) << "frame " << i;
    }
    // The last camera's picture is the one shown.
    EXPECT_LT(Distance(Pixel(270, 480), vec3(0, 0, 1)), 0.03f);
}

TEST_F(OffscreenRendererTest, LayersOutsideTheCullingMaskAreNotDrawn) {
    Camera* cam = MakeCamera();
    MeshRenderer* cube =
        MakeMesh("cube", vec3(0), 3.0f, Material::Create(Material::kUnlit, vec4(1)), 8);
    Render();
    EXPECT_GT(Luma(Pixel(270, 480)), 0.95f);
    cam->cullingMask = ~(1u << 8);
    Render();
    EXPECT_LT(Luma(Pixel(270, 480)), 0.02f);
    (void)cube;
}

TEST_F(OffscreenRendererTest, FogDarkensEverythingButTheHighlight) {
    Camera* cam = MakeCamera(vec3(0, 0, -10), CameraClear::SolidColor, vec4(0.8f, 0.8f, 0.8f, 1));
    Render();
    vec3 before = Pixel(100, 100);
    ImageEffect* fog = nullptr;
    engine.Build([&] {
        fog = cam->gameObject()->AddComponent<ImageEffect>();
        fog->material = Material::Create(Material::kFog);
        fog->material->SetVector("_Highlight", vec4(0.5f, 0.5f, 0.1f, 0.01f));
    });
    Render();
    EXPECT_LT(Distance(Pixel(270, 480), before), 0.03f);  // inside the hole
    EXPECT_LT(Luma(Pixel(100, 100)), Luma(before) * 0.5f);
    fog->SetEnabled(false);
    Render();
    EXPECT_LT(Distance(Pixel(100, 100), before), 0.03f);
}

// A fog that covers the overlays below a sorting order darkens those outside its hole, leaves
// those inside it alone, and stays under the overlays from that order on.
TEST_F(OffscreenRendererTest, FogCoversTheOverlaysBelowItsOrder) {
    struct Case {
        int covers;
        bool hudDark, boxDark;
    };
    const Case cases[] = {
        {ImageEffect::kNoOverlays, false, false},
        {50, true, false},
        {51, true, true},
    };
    Camera* cam = MakeCamera(vec3(0, 0, -10), CameraClear::SolidColor, vec4(0.3f, 0.3f, 0.3f, 1));
    Canvas* hud = MakeCanvas(Canvas::RenderMode::Overlay, nullptr, "Hud");
    Canvas* box = MakeCanvas(Canvas::RenderMode::Overlay, nullptr, "Box");
    engine.Build([&] {
        hud->sortingOrder = 10;
        box->sortingOrder = 50;
    });
    const vec4 white(1.0f);
    // One control in the hole at the centre, one far from it; the box on its own canvas.
    Image* inside = MakeImage(hud->transform(), vec2(0.5f), vec2(0), vec2(120, 120), white);
    Image* outside =
        MakeImage(hud->transform(), vec2(0.5f, 0.0f), vec2(0, 200), vec2(300, 120), white);
    Image* instruction =
        MakeImage(box->transform(), vec2(0.5f, 1.0f), vec2(0, -250), vec2(600, 160), white);
    ImageEffect* fog = nullptr;
    engine.Build([&] {
        fog = cam->gameObject()->AddComponent<ImageEffect>();
        fog->material = Material::Create(Material::kFog);
        fog->material->SetVector("_Highlight", vec4(0.5f, 0.5f, 0.12f, 0.01f));
    });
    auto centre = [](const Image* img) {
        vec2 lo, hi;
        Box(*img->rectTransform(), lo, hi);
        return (lo + hi) * 0.5f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("covers below " + std::to_string(c.covers));
        fog->coversOverlaysBelow = c.covers;
        Render();
        EXPECT_GT(Luma(Pixel(centre(inside))), 0.97f);
        EXPECT_EQ(Luma(Pixel(centre(outside))) < 0.5f, c.hudDark);
        EXPECT_EQ(Luma(Pixel(centre(instruction))) < 0.5f, c.boxDark);
        // The scene outside the hole is dark whichever overlays the fog covers.
        EXPECT_LT(Luma(Pixel(40, 480)), 0.15f);
    }
}

// A camera that clears draws the whole window, so its fog darkens all of it, also outside the
// centred picture of a game made for another shape; the hole is placed within the picture.
TEST_F(OffscreenRendererTest, FogCoversTheWindowAroundACentredPicture) {
    // A square game in the 540 x 960 window: the picture is 540 x 540, 210 pixels up.
    engine.Build([&] { ScreenArea::SetShape(engine, {1.0f, 1.0f}); });
    Camera* cam = MakeCamera(vec3(0, 0, -10), CameraClear::SolidColor, vec4(0.8f, 0.8f, 0.8f, 1));
    ASSERT_EQ(cam->pixelRect(), (PixelRect{0, 210, 540, 540}));
    Render();
    const vec3 before = Pixel(270, 100);
    ASSERT_GT(Luma(before), 0.7f);
    engine.Build([&] {
        auto* fog = cam->gameObject()->AddComponent<ImageEffect>();
        fog->material = Material::Create(Material::kFog);
        // At the middle of the picture's bottom edge.
        fog->material->SetVector("_Highlight", vec4(0.5f, 0.0f, 0.1f, 0.01f));
    });
    Render();
    EXPECT_LT(Distance(Pixel(270, 215), before), 0.03f);  // in the hole
    EXPECT_LT(Distance(Pixel(270, 170), before), 0.03f);  // the hole goes on below the picture
    EXPECT_LT(Luma(Pixel(270, 400)), 0.3f);               // the picture outside it
    EXPECT_LT(Luma(Pixel(270, 60)), 0.3f);                // below the picture
    EXPECT_LT(Luma(Pixel(270, 900)), 0.3f);               // above it
    EXPECT_LT(Luma(Pixel(500, 215)), 0.3f);               // beside the hole
}

TEST_F(OffscreenRendererTest, LinesAndParticlesAreDrawn) {
    MakeCamera();
    LineRenderer* line = nullptr;
    ParticleSystem* ps = nullptr;
    engine.Build([&] {
        line = engine.CreateObject("Line")->AddComponent<LineRenderer>();
        line->SetPositions(std::vector<vec3>{vec3(-10, 2, 0), vec3(10, 2, 0)});
        line->startWidth = line->endWidth = 0.1f;
        line->SetColors(vec4(0, 1, 0, 1), vec4(0, 1, 0, 1));
        GameObject* go = engine.CreateObject("Sparks");
        go->transform().localPosition = vec3(0, -2, 0);
        ps = go->AddComponent<ParticleSystem>();
        ps->main.startSpeed = MinMaxCurve(0.0f);
        ps->main.startSize = MinMaxCurve(1.0f);
        ps->main.startColor = MinMaxGradient(vec4(1, 0.5f, 0, 1));
        ps->emission.rateOverTime = MinMaxCurve(0.0f);
        ps->shape.enabled = false;
    });
    ps->Emit(1);
    Render();
    // 2 world units up at distance 10 with a 60 degree view: 2 / (2 x 10 x tan 30) of half the
    // height.
    float lineY = 480.0f + 2.0f * 960.0f / (2.0f * 10.0f * std::tan(30.0f * Deg2Rad));
    float particleY = 480.0f - (lineY - 480.0f);
    EXPECT_GT(Pixel(270, lineY).y, 0.8f);
    EXPECT_LT(Pixel(270, lineY + 12).y, 0.05f);
    vec3 spark = Pixel(270, particleY);
    EXPECT_GT(spark.x, 0.5f);
    EXPECT_GT(spark.x, spark.z + 0.4f);
}

TEST_F(OffscreenRendererTest, WorldTextSitsOnItsAnchor) {
    MakeCamera();
    TextMesh* text = nullptr;
    engine.Build([&] {
        text = engine.CreateObject("Floating")->AddComponent<TextMesh>();
        text->SetText("+125");
        text->SetCharacterSize(1.0f);
    });
    Render();
    // One world unit per line at distance 10: about 83 pixels tall, centred on the middle.
    int around = 0, above = 0;
    for (int y = 380; y < 580; y += 2)
        for (int x = 100; x < 440; x += 2) {
            bool lit = Luma(Pixel(static_cast<float>(x), static_cast<float>(y))) > 0.5f;
            if (!lit) continue;
            if (std::abs(y - 480) < 45)
                ++around;
            else
                ++above;
        }
    EXPECT_GT(around, 50);
    EXPECT_EQ(above, 0);
    // Anchored at its upper left, the text hangs below and to the right of the point.
    text->SetAnchor(TextAnchor::UpperLeft);
    Render();
    int belowRight = 0, elsewhere = 0;
    for (int y = 300; y < 660; y += 2)
        for (int x = 60; x < 480; x += 2) {
            if (Luma(Pixel(static_cast<float>(x), static_cast<float>(y))) <= 0.5f) continue;
            (x >= 268 && y <= 482 ? belowRight : elsewhere) += 1;
        }
    EXPECT_GT(belowRight, 50);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(OffscreenRendererTest, TrailFollowsItsObject) {
    MakeCamera();
    TrailRenderer* trail = nullptr;
    engine.Build([&] {
        GameObject* go = engine.CreateObject("Comet");
        go->transform().localPosition = vec3(-3, 0, 0);
        trail = go->AddComponent<TrailRenderer>();
        trail->time = 10.0f;
        trail->startWidth = trail->endWidth = 0.2f;
        trail->startColor = trail->endColor = vec4(0, 1, 0, 1);
    });
    for (int i = 0; i <= 30; ++i) {
        trail->transform().localPosition = vec3(-3.0f + 0.2f * static_cast<float>(i), 0, 0);
        engine.Step(kFrame);
    }
    Render();
    // From x = -3 to 3 world units: 250 pixels either side of the middle.
    for (float x : {270.0f - 200.0f, 270.0f, 270.0f + 200.0f})
        EXPECT_GT(Pixel(x, 480).y, 0.8f) << x;
    EXPECT_LT(Pixel(270.0f - 280.0f + 10.0f, 480).y, 0.05f);  // before where it started
    EXPECT_LT(Pixel(270, 480 + 30).y, 0.05f);
}

TEST_F(OffscreenRendererTest, SmallSpheresThatAreNotOpaqueUseTheLowDetailMesh) {
    MakeCamera(vec3(0, 0, -40));
    MeshRenderer* ghost =
        MakeMesh("sphere-high", vec3(0), 0.5f, Material::Create(Material::kPlaceholder, vec4(1)));
    Render();
    EXPECT_EQ(renderer().renderer()->stats().triangles, Mesh::Get("sphere-low")->triangleCount());
    ghost->transform().localScale = vec3(20.0f);
    Render();
    EXPECT_EQ(renderer().renderer()->stats().triangles, Mesh::Get("sphere-high")->triangleCount());
}

TEST_F(OffscreenRendererTest, ScreenshotsArePicturesOfTheAskedSize) {
    MakeCamera(vec3(0, 0, -10), CameraClear::Skybox);
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->transform(), vec2(0.5f), vec2(0), vec2(100, 100), vec4(1, 1, 0, 1));
    std::string file = (std::filesystem::temp_directory_path() / "pellion-sdl-shot.png").string();
    struct Case {
        int w, h;
    };
    for (Case c : {Case{540, 960}, Case{300, 400}}) {
        std::filesystem::remove(file);
        sdl::WindowOptions opt;
        opt.width = c.w;
        opt.height = c.h;
        std::string err;
        ASSERT_TRUE(sdl::Screenshot(engine, opt, 2, file, &err)) << err;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // Rows run top down in the file; the yellow square sits in the middle, opaque.
        const unsigned char* mid = data + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
        EXPECT_GT(mid[0], 240);
        EXPECT_GT(mid[1], 240);
        EXPECT_LT(mid[2], 20);
        EXPECT_EQ(data[3], 255);
        stbi_image_free(data);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace eng::sdltest
