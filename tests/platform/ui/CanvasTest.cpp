#include "platform/ui/Canvas.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int w, h;
        float match;
        float expected;
    };
    const Case cases[] = {
        {540, 960, 0.5f, 0.5f},  {1080, 1920, 0.5f, 1.0f}, {1080, 960, 0.5f, std::sqrt(0.5f)},
        {1080, 960, 0.0f, 1.0f}, {1080, 960, 1.0f, 0.5f},  {2160, 960, 0.5f, 1.0f},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                     std::to_string(c.match));
        engine.SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
    }
    // The screen and match as in the last case: only the reference moves the scale.
    canvas->referenceResolution = vec2(540, 960);
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5f);
    canvas->scaleWithScreenSize = false;
    canvas->constantScaleFactor = 2.0f;
    EXPECT_EQ(canvas->scaleFactor(), 2.0f);
}

TEST_F(CanvasTest, OverlayWorldSpaceIsScreenPixels) {
    Canvas* canvas = MakeCanvas();
    RectTransform* full = MakeRect("Full", canvas->transform(), vec2(0), vec2(0));
    full->Stretch();
    RectTransform* corner = MakeRect("Corner", canvas->transform(), vec2(0), vec2(200, 100));
    corner->SetFixed(vec2(1, 1), vec2(1, 1), vec2(-20, -40), vec2(200, 100));
    Step();
    vec3 c[4];
    full->GetWorldCorners(c);
    ExpectNear(c[0], vec3(0, 0, 0));
    ExpectNear(c[2], vec3(540, 960, 0));
    EXPECT_EQ(canvas->rectTransform()->size(), vec2(1080, 1920));
    corner->GetWorldCorners(c);
    ExpectNear(c[2], vec3(540 - 10, 960 - 20, 0));
    ExpectNear(c[0], vec3(540 - 110, 960 - 70, 0));

    // A resized window re-lays the canvas at the next frame.
    engine.SetScreenSize(1080, 1920);
    Step();
    full->GetWorldCorners(c);
    ExpectNear(c[2], vec3(1080, 1920, 0));
}

TEST_F(CanvasTest, CameraPlacedCanvasCoversTheViewAndFollowsTheCamera) {
    Camera* cam = MakeCamera(vec3(3, -2, -50), Euler(10, 20, 0));
    Canvas* canvas = MakeCanvas("Hud", Canvas::RenderMode::CameraPlaced, cam);
    canvas->planeDistance = 10;
    RectTransform* full = MakeRect("Full", canvas->transform(), vec2(0), vec2(0));
    full->Stretch();
    Step();
    auto expectCoversScreen = [&] {
        vec3 c[4];
        full->GetWorldCorners(c);
        const vec2 screen[4] = {{0, 0}, {0, 960}, {540, 960}, {540, 0}};
        for (int i = 0; i < 4; ++i) {
            vec3 s = cam->WorldToScreenPoint(c[i]);
            EXPECT_NEAR(s.x, screen[i].x, 0.05f) << i;
            EXPECT_NEAR(s.y, screen[i].y, 0.05f) << i;
            EXPECT_NEAR(s.z, 10.0f, 1e-3f) << i;
        }
    };
    expectCoversScreen();
    cam->transform().localPosition += vec3(5, 5, 5);
    cam->transform().Rotate(vec3(0, 30, 0));
    Step();
    expectCoversScreen();

    // Switched to world placement it stays where it is when the camera moves on.
    canvas->renderMode = Canvas::RenderMode::World;
    vec3 before = canvas->transform().position();
    cam->transform().localPosition += vec3(0, 0, 30);
    Step();
    ExpectNear(canvas->transform().position(), before);
}

TEST_F(CanvasTest, DrawListIsDepthFirstAndCarriesMaskClipping) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", canvas->transform(), vec2(540, 960), vec2(1080, 1920));
    Image* view = MakeImage("View", canvas->transform(), vec2(540, 960), vec2(400, 200));
    view->gameObject()->AddComponent<RectMask2D>();
    Image* inside = MakeImage("Inside", view->transform(), vec2(200, 100), vec2(600, 50));
    Image* front = MakeImage("Front", canvas->transform(), vec2(100, 100), vec2(50, 50));
    Step();
    const std::vector<UiDrawItem>& list = canvas->CollectDrawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].graphic, back);
    EXPECT_EQ(list[1].graphic, view);
    EXPECT_EQ(list[2].graphic, inside);
    EXPECT_EQ(list[3].graphic, front);
    EXPECT_LT(inside->drawOrder(), front->drawOrder());
    EXPECT_FALSE(list[1].clipped);
    ASSERT_TRUE(list[2].clipped);
    // The view's box on screen: centre (270, 480), 200 x 100 pixels.
    EXPECT_NEAR(list[2].clipScreen.x, 170, 1e-3f);
    EXPECT_NEAR(list[2].clipScreen.y, 430, 1e-3f);
    EXPECT_NEAR(list[2].clipScreen.z, 200, 1e-3f);
    EXPECT_NEAR(list[2].clipScreen.w, 100, 1e-3f);

    inside->gameObject()->SetActive(false);
    EXPECT_EQ(canvas->CollectDrawList().size(), 3u);
}

// A row across the canvas: a caption sized to its text, then an icon, laid out by a group;
// beside the row a free badge placed by its own fields.
class CanvasLayoutTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        engine.Build([&] {
            GameObject* rowGo = engine.CreateObject("Row", &canvas->transform());
            row = rowGo->AddComponent<RectTransform>();
            row->Stretch(0, 1700, 0, 0);
            group = rowGo->AddComponent<HorizontalLayoutGroup>();
            group->spacing = 10;
            group->childControlWidth = true;
            group->childForceExpandWidth = false;
            caption = MakeText("Caption", row->transform(), "Matter");
            caption->fontSize = 40;
            icon = MakeImage("Icon", row->transform(), vec2(0), vec2(80, 80));
            iconSize = icon->gameObject()->AddComponent<LayoutElement>();
            iconSize->preferredWidth = 80;
            badge = MakeRect("Badge", canvas->transform(), vec2(500, 500), vec2(60, 60));
            fitter = badge->gameObject()->AddComponent<ContentSizeFitter>();
            MakeText("Count", badge->transform(), "12");
        });
    }
    // World boxes (min x, min y, max x, max y) of every rect under the canvas.
    std::vector<vec4> Boxes() {
        std::vector<vec4> out;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            if (auto* rt = t.gameObject()->GetComponent<RectTransform>()) {
                vec3 c[4];
                rt->GetWorldCorners(c);
                out.emplace_back(c[0].x, c[0].y, c[2].x, c[2].y);
            }
            for (Transform* k : t.children())
                walk(*k);
        };
        walk(canvas->transform());
        return out;
    }
    float IconLeft() {
        vec3 c[4];
        icon->rectTransform()->GetWorldCorners(c);
        return c[0].x;
    }

    Canvas* canvas = nullptr;
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    Text* caption = nullptr;
    Image* icon = nullptr;
    LayoutElement* iconSize = nullptr;
    RectTransform* badge = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

TEST_F(CanvasLayoutTest, ATextWhoseWidthChangesMovesItsSiblingsInTheSameFrame) {
    Step();
    // Half a pixel per canvas unit; the row starts at the screen's left edge.
    EXPECT_NEAR(IconLeft(), (caption->PreferredWidth() + 10) * 0.5f, 1e-3f);
    float before = IconLeft();
    caption->SetText("Matter per second");
    Step();
    EXPECT_GT(IconLeft(), before);
    EXPECT_NEAR(IconLeft(), (caption->PreferredWidth() + 10) * 0.5f, 1e-3f);
}

// Each change is seen by the next frame: the tree then stands where an unconditional pass puts
// it, and the change moved something (or was undone, for a hand-moved laid-out element).
TEST_F(CanvasLayoutTest, EveryChangeUnderTheCanvasIsLaidOutByTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    const Case cases[] = {
        {"text value", [&] { caption->SetText("Matter per second"); }, true},
        {"font size", [&] { caption->fontSize = 60; }, true},
        {"group spacing", [&] { group->spacing = 30; }, true},
        {"group padding", [&] { group->padding.left = 25; }, true},
        {"group off, spacing changed",
         [&] {
             group->SetEnabled(false);
             group->spacing = 50;
         },
         false},
        {"group on again", [&] { group->SetEnabled(true); }, true},
        {"element size", [&] { iconSize->preferredWidth = 120; }, true},
        {"free rect moved", [&] { badge->anchoredPosition = vec2(300, 400); }, true},
        {"free rect resized", [&] { badge->sizeDelta = vec2(90, 90); }, true},
        {"fitter switched on",
         [&] { fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize; }, true},
        {"laid-out element moved by hand", [&] { caption->transform().localPosition.x += 200.0f; },
         false},
        {"caption hidden", [&] { caption->gameObject()->SetActive(false); }, true},
        {"caption shown", [&] { caption->gameObject()->SetActive(true); }, true},
        {"screen size", [&] { engine.SetScreenSize(720, 960); }, true},
        // An element that leaves the layout keeps the place it had.
        {"element ignores layout", [&] { iconSize->ignoreLayout = true; }, false},
        {"child added",
         [&] {
             engine.Build([&] { MakeImage("Extra", row->transform(), vec2(0), vec2(40, 40)); });
         },
         true},
        // Changes to the tree itself: the pass must reach what is under the canvas now.
        {"siblings reordered", [&] { icon->transform().SetSiblingIndex(0); }, true},
        {"badge moved into the row", [&] { badge->transform().SetParent(&row->transform()); },
         true},
        {"row cloned", [&] { engine.Instantiate(row->gameObject(), &canvas->transform()); }, true},
        {"badge out of the row again",
         [&] { badge->transform().SetParent(&canvas->transform(), false); }, true},
        {"row hidden", [&] { row->gameObject()->SetActive(false); }, false},
        {"badge put back in the hidden row, row shown",
         [&] {
             badge->transform().SetParent(&row->transform(), false);
             row->gameObject()->SetActive(true);
         },
         true},
        {"icon destroyed at once", [&] { engine.DestroyImmediate(icon->gameObject()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step();
        std::vector<vec4> before = Boxes();
        c.change();
        Step();
        std::vector<vec4> after = Boxes();
        UiLayout::LayoutTree(canvas->transform());
        EXPECT_EQ(after, Boxes());
        if (c.moves)
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, before);
    }
}

// Layout components that come or go count from the next pass, including one destroyed this
// frame (gone for the pass, though still on the object) and one put in the place of another.
TEST_F(CanvasLayoutTest, LayoutComponentsAddedOrDestroyedCountFromTheNextPass) {
    LayoutElement* captionSize = nullptr;
    RectMask2D* mask = nullptr;
    float captionWidth = 0.0f;  // the caption's slot the case expects
    auto addCaptionSize = [&](float width) {
        captionSize = caption->gameObject()->AddComponent<LayoutElement>();
        captionSize->preferredWidth = width;
        captionWidth = width;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool laidOut;  // whether a group places the row after the change
    };
    const Case cases[] = {
        {"a mask added",
         [&] {
             mask = caption->gameObject()->AddComponent<RectMask2D>();
             captionWidth = caption->PreferredWidth();
         },
         true},
        // The list is as long as before, with a layout part where the mask was.
        {"the mask traded for an element",
         [&] {
             engine.Destroy(mask);
             Step();
             addCaptionSize(140);
         },
         true},
        {"element destroyed as the text changes",
         [&] {
             engine.Destroy(captionSize);
             caption->SetText("Matter per second");
             captionWidth = caption->PreferredWidth();
         },
         true},
        {"element added", [&] { addCaptionSize(300); }, true},
        {"element replaced by another",
         [&] {
             engine.Destroy(captionSize);
             Step();
             addCaptionSize(260);
         },
         true},
        {"group destroyed as the slot changes",
         [&] {
             engine.Destroy(group);
             captionSize->preferredWidth = 500;
         },
         false},
        {"group added",
         [&] {
             group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
             group->spacing = 10;
             group->childForceExpandWidth = false;
             captionWidth = 500;
         },
         true},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float before = IconLeft();
        c.change();
        Step();
        if (c.laidOut)
            EXPECT_NEAR(IconLeft(), (captionWidth + 10) * 0.5f, 1e-3f);
        else
            EXPECT_EQ(IconLeft(), before);  // the icon keeps its place
    }
}

}  // namespace
}  // namespace eng::uitest
