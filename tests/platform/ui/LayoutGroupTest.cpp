/*
 * Checks how vertical, horizontal and grid groups place and size three items in a box, and how a
 * size fitter resizes the box itself. Each test adds a group to the box, sets its options, runs
 * the layout directly on the tree and compares the items' world boxes with worked-out numbers. Y
 * grows upward, so the first row of a list touches the top at 400. Changed settings show up in the
 * boxes only after another Layout call.
 */
#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

// A 300 x 400 container (pivot bottom-left at the origin) with three children.
class LayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        engine.Build([&] {
            GameObject* go = engine.CreateObject("Box");
            box = go->AddComponent<RectTransform>();
            box->pivot = vec2(0.0f);
            box->sizeDelta = vec2(300, 400);
            for (int i = 0; i < 3; ++i) {
                RectTransform* c =
                    engine.CreateObject("Item" + std::to_string(i), &go->transform())
                        ->AddComponent<RectTransform>();
                // This size counts where a group does not control the axis, such as the 40 high
                // rows of the vertical test.
                c->sizeDelta = vec2(50, 40);
                items.push_back(c);
            }
        });
    }
    void Layout() { UiLayout::LayoutTree(box->transform()); }
    // World box of an item: min x, min y, max x, max y.
    vec4 Box(int i) {
        // Corners 0 and 2 are bottom-left and top-right, which is enough to describe the box while
        // nothing is rotated.
        vec3 c[4];
        items[static_cast<std::size_t>(i)]->GetWorldCorners(c);
        return vec4(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    // Adds a component on every call, so call it once per item and fetch the element with
    // GetComponent afterwards.
    LayoutElement* Element(int i) {
        return items[static_cast<std::size_t>(i)]->gameObject()->AddComponent<LayoutElement>();
    }

    RectTransform* box = nullptr;
    std::vector<RectTransform*> items;
};

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopWithPaddingAndSpacing) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 20, 5, 0};  // left, right, top, bottom
    g->spacing = 8;
    g->childControlWidth = true;
    g->childControlHeight = false;
    g->childForceExpandWidth = true;
    g->childForceExpandHeight = false;
    Layout();
    // Width controlled and expanded to the padded width; heights are the items' own.
    EXPECT_EQ(Box(0), vec4(10, 400 - 5 - 40, 280, 395));
    // Each row starts 40 + 8 = 48 below the one before: row 1 has its top at 395 - 48 = 347 and
    // its bottom at 307. The width runs from 10 to 300 - 20 = 280.
    EXPECT_EQ(Box(1), vec4(10, 400 - 5 - 88, 280, 400 - 5 - 48));
    EXPECT_EQ(Box(2), vec4(10, 400 - 5 - 136, 280, 400 - 5 - 96));
}

TEST_F(LayoutGroupTest, ExpandingSplitsSpareSpaceAndAlignmentPlacesTheRest) {
    auto* g = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 15;
    g->childControlWidth = true;
    g->childControlHeight = true;
    g->childForceExpandWidth = true;
    g->childForceExpandHeight = false;
    Element(0)->preferredWidth = 60;
    Element(1)->preferredWidth = 30;
    // A child that prefers no width still gets an equal share of the spare space, here 60.
    Element(2)->preferredWidth = 0;
    for (RectTransform* item : items)
        item->gameObject()->GetComponent<LayoutElement>()->preferredHeight = 20;
    Layout();
    // 300 - 2 * 15 = 270 available, 90 preferred: 60 spare each.
    EXPECT_NEAR(Box(0).z - Box(0).x, 120, 1e-3f);
    EXPECT_NEAR(Box(1).z - Box(1).x, 90, 1e-3f);
    EXPECT_NEAR(Box(2).z - Box(2).x, 60, 1e-3f);
    // Item 0 is 60 + 60 = 120 wide, and the gap of 15 puts item 1 at 135.
    EXPECT_NEAR(Box(1).x, 135, 1e-3f);
    EXPECT_NEAR(Box(2).z, 300, 1e-3f);
    // Height controlled, not expanded: preferred 20, at the top (upper-left alignment).
    EXPECT_EQ(vec2(Box(0).y, Box(0).w), vec2(380, 400));

    // No expansion: the row keeps its preferred width and is centred.
    g->childForceExpandWidth = false;
    g->childAlignment = TextAnchor::MiddleCenter;
    Layout();
    // The row is 120 wide, so it starts at (300 - 120) / 2 = 90. Vertically, the 20 high items
    // start at (400 - 20) / 2 = 190.
    float rowWidth = 60 + 30 + 0 + 2 * 15;
    EXPECT_NEAR(Box(0).x, (300 - rowWidth) / 2, 1e-3f);
    EXPECT_NEAR(Box(0).y, 190, 1e-3f);
}

TEST_F(LayoutGroupTest, FlexibleChildTakesTheSpareAndTightSpaceShrinksToMinimum) {
    auto* g = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = false;
    for (int i = 0; i < 3; ++i) {
        LayoutElement* e = Element(i);
        e->minWidth = 20;
        e->preferredWidth = 80;
    }
    // With forced expansion off, only a flexible child grows: the three prefer 240 of 300, and the
    // middle one takes the spare 60 to become 140.
    items[1]->gameObject()->GetComponent<LayoutElement>()->flexibleWidth = 1;
    Layout();
    EXPECT_NEAR(Box(1).z - Box(1).x, 300 - 160, 1e-3f);

    box->sizeDelta.x = 150;  // between the minimum (60) and preferred (240): halfway = 0.5
    Layout();
    // Here t is 90 / 180 = 0.5, so each item gets 20 + 30 = 50 and the three fill the 150 exactly.
    // Nothing is spare, so the flexible width has no effect.
    float t = (150.0f - 60.0f) / (240.0f - 60.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Box(i).z - Box(i).x, 20 + 60 * t, 1e-3f) << i;
}

TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenAreLeftOut) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->childControlHeight = false;
    g->childForceExpandHeight = false;
    items[0]->gameObject()->SetActive(false);
    Element(1)->ignoreLayout = true;
    // Set before the layout, so finding the same value afterwards shows that the group did not
    // move this item.
    items[1]->anchoredPosition = vec2(123, 45);
    Layout();
    EXPECT_EQ(Box(2).w, 400);  // first in line
    EXPECT_EQ(items[1]->anchoredPosition, vec2(123, 45));
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    auto* g = box->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = vec2(100, 50);
    g->spacing = vec2(10, 5);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns put item 2 in a second row, whose top is at 400 - 50 - 5 = 345.
    g->constraintCount = 2;
    Layout();
    EXPECT_EQ(Box(0), vec4(0, 350, 100, 400));
    EXPECT_EQ(Box(1), vec4(110, 350, 210, 400));
    EXPECT_EQ(Box(2), vec4(0, 295, 100, 345));
    // Axis 1 is the height: two rows of 50 and one gap of 5 make 105.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(*box, 1), 105, 1e-3f);

    // The block covers x 0 to 210 and y 295 to 400. Item 0 takes its lower right cell, and item 2
    // starts the next row above it.
    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    Layout();
    // Mirrored inside the used 2 x 2 block, which sits at the upper left of the box.
    EXPECT_EQ(Box(0), vec4(110, 295, 210, 345));
    EXPECT_EQ(Box(2), vec4(110, 350, 210, 400));

    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    // The fit is exact, 3 * 100 + 2 * 10 = 320, so a column count that rounds down too eagerly
    // would push item 2 to a second row.
    box->sizeDelta.x = 320;  // three 100 cells with two 10 gaps just fit
    Layout();
    EXPECT_EQ(Box(2), vec4(220, 350, 320, 400));
}

TEST_F(LayoutGroupTest, SizeFitterGrowsAListToItsContent) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 10, 10};
    g->spacing = 4;
    g->childControlHeight = true;
    g->childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i)
        Element(i)->preferredHeight = 30;
    // The fitter sits on the same object as the group and replaces the box's height of 400 with
    // the 118 its content prefers.
    auto* fit = box->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Layout();
    EXPECT_NEAR(box->size().y, 10 + 3 * 30 + 2 * 4 + 10, 1e-3f);

    // A text sizes itself: one line of the default metrics is 1.2 x its font size high.
    Text* t = nullptr;
    // The caption becomes a fourth child without a LayoutElement, so its height comes from the
    // text. It also adds a third gap, bringing the box to 146.
    engine.Build([&] {
        GameObject* go = engine.CreateObject("Caption", &box->transform());
        go->AddComponent<RectTransform>();
        t = go->AddComponent<Text>();
        t->fontSize = 20;
        t->SetText("Hello");
    });
    Layout();
    EXPECT_NEAR(t->rectTransform()->size().y, 24, 1e-3f);
    EXPECT_NEAR(box->size().y, 10 + 3 * 30 + 24 + 3 * 4 + 10, 1e-3f);
}

}  // namespace
}  // namespace eng::uitest
