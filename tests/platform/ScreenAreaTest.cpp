// The game's shape kept in any window: where the area lies, and that cameras, overlay canvases
// and pointer input all use the same one.
#include "platform/ScreenArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Camera.h"
#include "platform/ui/Controls.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

constexpr float kPortrait = 9.0f / 16.0f;

TEST(ScreenAreaFitTest, TheLargestCentredRectOfTheShape) {
    struct Case {
        int w, h;
        ScreenShape shape;
        PixelRect area;
    };
    const Case cases[] = {
        {540, 960, {kPortrait, kPortrait}, {0, 0, 540, 960}},
        {1280, 720, {kPortrait, kPortrait}, {437, 0, 405, 720}},
        {1920, 1080, {kPortrait, kPortrait}, {656, 0, 608, 1080}},
        {400, 700, {kPortrait, kPortrait}, {3, 0, 394, 700}},
        // Taller than the shape: bands above and below.
        {300, 900, {kPortrait, kPortrait}, {0, 183, 300, 533}},
        // Within a range of shapes the whole window is used.
        {450, 1000, {0.4f, kPortrait}, {0, 0, 450, 1000}},
        {300, 900, {0.4f, kPortrait}, {0, 75, 300, 750}},
        // No limits: the whole window.
        {1280, 720, {}, {0, 0, 1280, 720}},
        {0, 720, {kPortrait, kPortrait}, {0, 0, 0, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PixelRect r = ScreenArea::Fit(c.w, c.h, c.shape);
        EXPECT_EQ(r.x, c.area.x);
        EXPECT_EQ(r.y, c.area.y);
        EXPECT_EQ(r.width, c.area.width);
        EXPECT_EQ(r.height, c.area.height);
    }
}

TEST(ScreenAreaFitTest, AShapeThatMakesNoSenseIsMended) {
    Engine engine;
    engine.SetScreenSize(1280, 720);
    ScreenArea::SetShape(engine, {-1.0f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(ScreenArea::Of(engine), (PixelRect{0, 0, 1280, 720}));
    // A narrowest shape wider than the widest one is the widest one.
    ScreenArea::SetShape(engine, {2.0f, kPortrait});
    EXPECT_EQ(ScreenArea::Of(engine), (PixelRect{437, 0, 405, 720}));
}

// A landscape window around the portrait game.
class LandscapeTest : public UiFixture {
protected:
    void SetUp() override {
        engine.SetScreenSize(1280, 720);
        ScreenArea::SetShape(engine, {kPortrait, kPortrait});
        area = ScreenArea::Of(engine);
    }
    PixelRect area;
};

TEST_F(LandscapeTest, TheCameraSeesThroughTheAreaOnly) {
    Camera* cam = MakeCamera(vec3(0, 0, -10));
    EXPECT_EQ(cam->pixelWidth(), area.width);
    EXPECT_EQ(cam->pixelHeight(), area.height);
    EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(area.width) / area.height);
    // The middle of the view is the middle of the area; the area's edges are the view's.
    const float cx = static_cast<float>(area.x) + 0.5f * static_cast<float>(area.width);
    const float aspect = cam->aspect();
    const float half = std::tan(cam->fieldOfView * Deg2Rad * 0.5f) * 10.0f;
    struct Case {
        vec3 world;
        vec2 screen;
    };
    const Case cases[] = {
        {vec3(0, 0, 0), vec2(cx, 360)},
        {vec3(-half * aspect, 0, 0), vec2(area.x, 360)},
        {vec3(half * aspect, 0, 0), vec2(area.x + area.width, 360)},
        {vec3(0, half, 0), vec2(cx, 720)},
    };
    for (const Case& c : cases) {
        vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        // And back: the ray through that window pixel passes through the point.
        Ray r = cam->ScreenPointToRay(c.screen);
        float t = (c.world.z - r.origin.z) / r.direction.z;
        ExpectNear(r.GetPoint(t), c.world, 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint(vec3(c.screen, 10.0f)), c.world, 1e-3f);
    }
}

TEST_F(LandscapeTest, OverlayCanvasesFillTheAreaAndTakeClicksThere) {
    Canvas* canvas = MakeCanvas();
    // The layout is made for 1080 x 1920 units whatever the window.
    canvas->ForceUpdate();
    EXPECT_NEAR(canvas->rectTransform()->size().x, 1080.0f, 0.5f);
    EXPECT_NEAR(canvas->rectTransform()->size().y, 1920.0f, 0.5f);
    const float unit = static_cast<float>(area.height) / 1920.0f;
    // A button in the layout's bottom-left corner.
    int clicks = 0;
    Button* b = MakeButton("Corner", canvas->transform(), vec2(60, 60), vec2(100, 100));
    b->onClick.SubscribeForever([&] { ++clicks; });
    const vec2 corner(static_cast<float>(area.x) + 60.0f * unit, 60.0f * unit);
    Click(vec2(60.0f * unit, 60.0f * unit));  // the same spot of the window, beside the area
    EXPECT_EQ(clicks, 0);
    Click(corner);
    EXPECT_EQ(clicks, 1);
    vec2 lo, hi;
    ScreenBox(*b->gameObject()->GetComponent<RectTransform>(), lo, hi);
    EXPECT_NEAR(lo.x, static_cast<float>(area.x) + 10.0f * unit, 0.01f);
    EXPECT_NEAR(hi.x, static_cast<float>(area.x) + 110.0f * unit, 0.01f);
}

TEST_F(LandscapeTest, ACameraPlacedCanvasTakesClicksWhereItIsDrawn) {
    Camera* cam = MakeCamera(vec3(0, 0, -10));
    Canvas* canvas = MakeCanvas("Grid", Canvas::RenderMode::CameraPlaced, cam);
    canvas->planeDistance = 5.0f;
    int clicks = 0;
    Button* b = MakeButton("Middle", canvas->transform(), vec2(540, 960), vec2(200, 200));
    b->onClick.SubscribeForever([&] { ++clicks; });
    Click(vec2(640, 360));
    EXPECT_EQ(clicks, 1);
    // Its screen box is where the camera draws it: the middle of the area.
    vec2 lo, hi;
    ScreenBox(*b->gameObject()->GetComponent<RectTransform>(), lo, hi);
    EXPECT_NEAR(0.5f * (lo.x + hi.x), static_cast<float>(area.x) + 0.5f * area.width, 0.05f);
    EXPECT_NEAR(0.5f * (lo.y + hi.y), 360.0f, 0.05f);
}

}  // namespace
}  // namespace eng::uitest
