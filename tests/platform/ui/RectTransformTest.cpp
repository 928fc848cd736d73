/*
 * Checks how a child rectangle gets its place and size from anchors, pivot, offset and size delta,
 * and how its corners follow the parent. Each test sets fields or calls a helper on the child,
 * runs the layout from the parent down, then reads world corners. The parent's pivot is off
 * centre, so a mix-up between its pivot and its centre shows in the numbers.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/ui/UiLayout.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

// A 400 x 300 parent whose pivot is at world (1000, 2000); corners are checked in world space.
class RectTransformTest : public UiFixture {
protected:
    void SetUp() override {
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Parent");
            go->transform().localPosition = vec3(1000, 2000, 0);
            parent = go->AddComponent<RectTransform>();
            parent->sizeDelta = vec2(400, 300);
            parent->pivot = vec2(0.25f, 0.5f);  // parent rect spans x -100..300, y -150..150
            child = engine.CreateObject("Child", &go->transform())->AddComponent<RectTransform>();
        });
    }
    // Starts at the parent, since the child's rectangle depends on the parent's size. Call it
    // after changing either one and before reading corners.
    void Layout() { UiLayout::LayoutTree(parent->transform()); }
    vec4 WorldBox() {
        vec3 c[4];
        child->GetWorldCorners(c);
        return vec4(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

struct AnchorCase {
    const char* name;
    vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    vec4 expectedBox;  // world min x, min y, max x, max y
};

// The size is the anchor span plus sizeDelta, and the pivot sits at anchoredPosition from the
// anchor point. For the margins case that is 400 - 40 = 360 by 300 - 60 = 240, centred on (1100 -
// 10, 2000 - 10), which gives x 910 to 1270 and y 1870 to 2110.
TEST_F(RectTransformTest, AnchorsPivotsAndOffsetsPlaceTheRect) {
    // Parent world box: x 900..1300, y 1850..2150.
    const AnchorCase cases[] = {
        {"stretch, no margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {900, 1850, 1300, 2150}},
        {"stretch with margins l10 b20 r30 t40",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {910, 1870, 1270, 2110}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -5},
         {50, 40},
         {1240, 2105, 1290, 2145}},
        {"bottom-left corner, pivot centre",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {25, 20},
         {50, 40},
         {900, 1850, 950, 1890}},
        {"centre, pivot bottom-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {60, 30},
         {1100, 2000, 1160, 2030}},
        {"top stretch band 50 high",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 50},
         {900, 2100, 1300, 2150}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {900, 1850, 1100, 2150}},
    };
    // One child serves all cases, so each sets all five fields and inherits nothing from the case
    // before.
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.anchoredPosition;
        child->sizeDelta = c.sizeDelta;
        Layout();
        vec4 box = WorldBox();
        EXPECT_NEAR(box.x, c.expectedBox.x, 1e-3f);
        EXPECT_NEAR(box.y, c.expectedBox.y, 1e-3f);
        EXPECT_NEAR(box.z, c.expectedBox.z, 1e-3f);
        EXPECT_NEAR(box.w, c.expectedBox.w, 1e-3f);
        // rect() is relative to the pivot.
        Rect r = child->rect();
        // With a centred pivot and a width of 360, the left edge lies at -180.
        EXPECT_NEAR(r.x, -c.pivot.x * r.width, 1e-4f);
        EXPECT_NEAR(r.y, -c.pivot.y * r.height, 1e-4f);
    }
}

TEST_F(RectTransformTest, HelpersSetTheIntendedRect) {
    // The margins are given as left, bottom, right, top, which matches the margins case of the
    // table above.
    child->Stretch(10, 20, 30, 40);
    Layout();
    EXPECT_EQ(WorldBox(), vec4(910, 1870, 1270, 2110));

    // A stretched rect made 100 wide keeps its pivot where it was.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    Layout();
    EXPECT_NEAR(child->size().x, 100, 1e-4f);
    // The stretched rect ran from 910 to 1270 with its pivot at 1090, so at 100 wide it starts at
    // 1040.
    EXPECT_NEAR(WorldBox().x, 1090 - 50, 1e-3f);

    child->pivot = vec2(0.5f);
    // The right edge lies 15 inside the parent's 1300, at 1285, and the width of 60 puts the left
    // edge at 1225.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 60);
    Layout();
    EXPECT_NEAR(WorldBox().z, 1300 - 15, 1e-3f);
    EXPECT_NEAR(WorldBox().x, 1300 - 75, 1e-3f);

    // The arguments are anchor, pivot, position and size. The parent's top-left is (900, 2150), so
    // the child's top-left lands on (905, 2145).
    child->SetFixed(vec2(0, 1), vec2(0, 1), vec2(5, -5), vec2(20, 10));
    Layout();
    EXPECT_EQ(WorldBox(), vec4(905, 2135, 925, 2145));
}

TEST_F(RectTransformTest, ChildFollowsParentResizeAndKeepsItsDepth) {
    child->Stretch();
    // The layout sets x and y but must leave this depth alone, so all four corners are expected at
    // z -7.
    child->transform().localPosition.z = -7;
    // The parent grows around its pivot: a quarter of 800 lies left of x 1000, so it now spans 800
    // to 1600.
    parent->sizeDelta = vec2(800, 100);
    Layout();
    EXPECT_EQ(child->size(), vec2(800, 100));
    vec3 c[4];
    child->GetWorldCorners(c);
    ExpectNear(c[0], vec3(800, 1950, -7));
    ExpectNear(c[1], vec3(800, 2050, -7));
    ExpectNear(c[2], vec3(1600, 2050, -7));
    ExpectNear(c[3], vec3(1600, 1950, -7));
}

TEST_F(RectTransformTest, ScaledAndRotatedParentsCarryTheCorners) {
    parent->transform().localScale = vec3(2.0f);
    parent->transform().localRotation = Euler(0, 0, 90);
    // The anchor equals the parent's own pivot, so the offset of 10 is measured from the point the
    // parent turns and scales about.
    child->SetFixed(vec2(0.25f, 0.5f), vec2(0.5f), vec2(10, 0), vec2(20, 10));
    Layout();
    // The child's centre is 10 units right of the parent pivot: 20 world units up after the
    // 90 degree turn and the doubling.
    vec3 c[4];
    child->GetWorldCorners(c);
    ExpectNear((c[0] + c[2]) * 0.5f, vec3(1000, 2020, 0));
    // Corners 0 and 3 bound the bottom side: 20 units doubled to 40, a length the rotation does
    // not change.
    EXPECT_NEAR(glm::length(c[3] - c[0]), 40.0f, 1e-3f);
}

}  // namespace
}  // namespace eng::uitest
