#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DrawOnTop.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

// Buttons on an overlay canvas, clicked with pointer events pushed to the engine's input.
class HitTestTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas(); }

    Button* Counted(Button* b, int& count) {
        b->onClick.SubscribeForever([&count] { ++count; });
        return b;
    }

    Canvas* canvas = nullptr;
};

TEST_F(HitTestTest, ClickFiresOnceAndOnlyOnTheButton) {
    int clicks = 0;
    Button* b =
        Counted(MakeButton("Buy", canvas->transform(), vec2(300, 400), vec2(200, 100)), clicks);
    Step();
    Click(Px(vec2(300, 400)));
    EXPECT_EQ(clicks, 1);
    Step(5);
    EXPECT_EQ(clicks, 1);

    Click(Px(vec2(300, 460)));  // just above the button
    EXPECT_EQ(clicks, 1);
    Click(Px(vec2(201, 351)));  // just inside its corner
    EXPECT_EQ(clicks, 2);

    // Pressed on the button and released elsewhere: no click.
    engine.input().PushPointer(PointerPhase::Down, 1, Px(vec2(300, 400)));
    Step();
    engine.input().PushPointer(PointerPhase::Up, 1, Px(vec2(800, 1500)));
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(b->isPressed());
}

// A lifted panel draws and takes the pointer after the rest of its canvas, whatever its place
// in the tree; among two, the one shown last is on top.
TEST_F(HitTestTest, ALiftedSubtreeDrawsAndTakesThePointerOverTheRestOfItsCanvas) {
    int panelA = 0, panelB = 0, behind = 0;
    // Built first, so without the lift the button built after would draw over them.
    Image* backdropA = MakeImage("PanelA", canvas->transform(), vec2(540, 960), vec2(1080, 1920));
    Counted(MakeButton("A", backdropA->transform(), vec2(540, 960), vec2(300, 200)), panelA);
    Image* backdropB = MakeImage("PanelB", canvas->transform(), vec2(540, 960), vec2(1080, 1920));
    Counted(MakeButton("B", backdropB->transform(), vec2(540, 960), vec2(200, 100)), panelB);
    Button* gear =
        Counted(MakeButton("Gear", canvas->transform(), vec2(900, 1700), vec2(120, 120)), behind);
    engine.Build([&] {
        backdropA->gameObject()->AddComponent<DrawOnTop>();
        backdropB->gameObject()->AddComponent<DrawOnTop>();
    });
    const auto drawnAfter = [&](const Graphic* a, const Graphic* b) {
        int ia = -1, ib = -1, i = 0;
        for (const UiDrawItem& item : canvas->CollectDrawList()) {
            if (item.graphic == a) ia = i;
            if (item.graphic == b) ib = i;
            ++i;
        }
        return ia > ib && ib >= 0;
    };
    backdropA->gameObject()->SetActive(false);
    backdropB->gameObject()->SetActive(false);
    Step();
    Click(Px(vec2(900, 1700)));
    EXPECT_EQ(behind, 1);

    // B shown, then A: A on top, the gear under both.
    backdropB->gameObject()->SetActive(true);
    backdropA->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(drawnAfter(backdropB, gear->GetComponent<Image>()));
    EXPECT_TRUE(drawnAfter(backdropA, backdropB));
    Click(Px(vec2(900, 1700)));
    Click(Px(vec2(540, 960)));
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(panelA, 1);
    EXPECT_EQ(panelB, 0);

    // Shown again later, B comes on top.
    backdropB->gameObject()->SetActive(false);
    backdropB->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(drawnAfter(backdropB, backdropA));
    Click(Px(vec2(540, 960)));
    EXPECT_EQ(panelB, 1);
    EXPECT_EQ(panelA, 1);
}

TEST_F(HitTestTest, PressedLookWhileHeldAndDisabledLookWhenOff) {
    Button* b = MakeButton("Buy", canvas->transform(), vec2(300, 400), vec2(200, 100));
    b->colors.pressedColor = vec4(0.5f, 0.5f, 0.5f, 1);
    b->colors.disabledColor = vec4(0.3f, 0.3f, 0.3f, 0.5f);
    Image* img = b->gameObject()->GetComponent<Image>();
    img->color = vec4(1, 0, 0, 1);
    Step();
    EXPECT_EQ(img->EffectiveColor(), vec4(1, 0, 0, 1));

    engine.input().PushPointer(PointerPhase::Down, 1, Px(vec2(300, 400)));
    Step(3);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(img->EffectiveColor(), vec4(0.5f, 0, 0, 1));
    engine.input().PushPointer(PointerPhase::Up, 1, Px(vec2(300, 400)));
    Step();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(img->EffectiveColor().x, 1.0f);

    b->interactable = false;
    Step();
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
    EXPECT_EQ(img->EffectiveColor(), vec4(0.3f, 0, 0, 0.5f));
}

TEST_F(HitTestTest, DisabledButtonIgnoresClicks) {
    int clicks = 0;
    Button* b =
        Counted(MakeButton("Buy", canvas->transform(), vec2(300, 400), vec2(200, 100)), clicks);
    b->interactable = false;
    Step();
    Click(Px(vec2(300, 400)));
    EXPECT_FALSE(b->Press());
    EXPECT_EQ(clicks, 0);

    // Locked through a group above it.
    b->interactable = true;
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Click(Px(vec2(300, 400)));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());

    canvas->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
    Click(Px(vec2(300, 400)));
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(clicks, 2);
}

TEST_F(HitTestTest, TopmostOfOverlappingButtonsWins) {
    int under = 0, over = 0;
    Counted(MakeButton("Under", canvas->transform(), vec2(300, 400), vec2(200, 100)), under);
    Button* top =
        Counted(MakeButton("Over", canvas->transform(), vec2(350, 400), vec2(200, 100)), over);
    Step();
    Click(Px(vec2(320, 400)));  // both
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Click(Px(vec2(220, 400)));  // only the lower one
    EXPECT_EQ(under, 1);

    // Moved first among its siblings it draws, and is hit, below.
    top->transform().SetAsFirstSibling();
    Click(Px(vec2(320, 400)));
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);

    // A canvas of higher sorting order is on top of this whole canvas.
    Canvas* popup = MakeCanvas("Popup");
    popup->sortingOrder = 5;
    int popped = 0;
    Counted(MakeButton("Ok", popup->transform(), vec2(300, 400), vec2(50, 50)), popped);
    Click(Px(vec2(300, 400)));
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(under, 2);
}

TEST_F(HitTestTest, GroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    int below = 0, panel = 0;
    Counted(MakeButton("Below", canvas->transform(), vec2(540, 960), vec2(200, 200)), below);
    RectTransform* overlay =
        MakeRect("Overlay", canvas->transform(), vec2(540, 960), vec2(1080, 1920));
    Counted(MakeButton("PanelButton", overlay->transform(), vec2(540, 960), vec2(600, 600)), panel);
    Step();
    Click(Px(vec2(540, 960)));
    EXPECT_EQ(panel, 1);

    CanvasGroup* g = overlay->gameObject()->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false;
    g->alpha = 0;
    Click(Px(vec2(540, 960)));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(panel, 1);

    // A graphic that is no raycast target is passed through the same way.
    g->blocksRaycasts = true;
    overlay->transform().GetChild(0)->gameObject()->GetComponent<Image>()->raycastTarget = false;
    Click(Px(vec2(540, 960)));
    EXPECT_EQ(below, 2);
}

TEST_F(HitTestTest, CameraPlacedCanvasIsHitThroughItsCamera) {
    Camera* cam = MakeCamera(vec3(0, 5, -20), Euler(15, -10, 0));
    Canvas* hud = MakeCanvas("Hud", Canvas::RenderMode::CameraPlaced, cam);
    hud->planeDistance = 8;
    int clicks = 0;
    Button* b =
        Counted(MakeButton("Spin", hud->transform(), vec2(800, 300), vec2(160, 160)), clicks);
    Step();
    vec2 at = ScreenCenter(*b->gameObject()->GetComponent<RectTransform>());
    EXPECT_NEAR(at.x, 400, 0.05f);
    EXPECT_NEAR(at.y, 150, 0.05f);
    Click(at);
    EXPECT_EQ(clicks, 1);
    Click(at + vec2(45, 0));  // outside its 80-pixel box
    EXPECT_EQ(clicks, 1);

    // The overlay canvas is above the camera-placed one.
    int overlayClicks = 0;
    Counted(MakeButton("Cover", canvas->transform(), vec2(800, 300), vec2(400, 400)),
            overlayClicks);
    Click(at);
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, WorldCanvasIsHitThroughTheMainCamera) {
    MakeCamera(vec3(0, 0, -10));
    Canvas* sign = MakeCanvas("Sign", Canvas::RenderMode::World);
    sign->transform().localPosition = vec3(2, 0, 0);
    sign->transform().localScale = vec3(0.01f);  // 100 units = 1 world unit
    sign->rectTransform()->sizeDelta = vec2(200, 100);
    int clicks = 0;
    Button* b =
        Counted(MakeButton("Open", sign->transform(), vec2(100, 50), vec2(200, 100)), clicks);
    Step();
    vec2 at = ScreenCenter(*b->gameObject()->GetComponent<RectTransform>());
    EXPECT_GT(at.x, 270.0f);  // right of the screen centre, as the sign is
    Click(at);
    EXPECT_EQ(clicks, 1);
    Click(vec2(270, 480));  // the camera looks past the sign's left edge
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, ClonedControlsPointAtTheirOwnParts) {
    GameObject* tpl = engine.CreateTemplate("RowTemplate");
    engine.Build([&] {
        tpl->AddComponent<RectTransform>()->SetFixed(vec2(0), vec2(0.5f), vec2(0), vec2(200, 100));
        tpl->AddComponent<Image>();
        Button* b = tpl->AddComponent<Button>();
        b->targetGraphic = tpl->GetComponent<Image>();
        b->colors.pressedColor = vec4(0, 0, 1, 1);
    });
    GameObject* a = engine.Instantiate(tpl, &canvas->transform());
    GameObject* b = engine.Instantiate(tpl, &canvas->transform());
    a->GetComponent<RectTransform>()->anchoredPosition = vec2(200, 200);
    b->GetComponent<RectTransform>()->anchoredPosition = vec2(600, 200);
    int clicksA = 0, clicksB = 0;
    a->GetComponent<Button>()->onClick.SubscribeForever([&] { ++clicksA; });
    b->GetComponent<Button>()->onClick.SubscribeForever([&] { ++clicksB; });
    Step();
    EXPECT_EQ(b->GetComponent<Button>()->targetGraphic.get(), b->GetComponent<Image>());

    engine.input().PushPointer(PointerPhase::Down, 1, Px(vec2(600, 200)));
    Step();
    EXPECT_EQ(b->GetComponent<Image>()->stateTint, vec4(0, 0, 1, 1));
    EXPECT_EQ(a->GetComponent<Image>()->stateTint, vec4(1));
    engine.input().PushPointer(PointerPhase::Up, 1, Px(vec2(600, 200)));
    Step();
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);

    // A canvas that goes stops answering, without leaving anything behind in the input.
    engine.Destroy(canvas->gameObject());
    Step();
    Click(Px(vec2(600, 200)));
    EXPECT_EQ(clicksB, 1);
}

// A list of ten 100-unit rows in a 300-unit viewport (a third of it shown).
class ScrollListTest : public HitTestTest {
protected:
    void SetUp() override {
        HitTestTest::SetUp();
        engine.Build([&] {
            viewport = MakeRect("Viewport", canvas->transform(), vec2(540, 960), vec2(600, 300));
            viewport->gameObject()->AddComponent<Image>();
            viewport->gameObject()->AddComponent<RectMask2D>();
            scroll = viewport->gameObject()->AddComponent<ScrollRect>();
            GameObject* c = engine.CreateObject("Content", &viewport->transform());
            content = c->AddComponent<RectTransform>();
            content->anchorMin = vec2(0, 1);
            content->anchorMax = vec2(1, 1);
            content->pivot = vec2(0.5f, 1);
            content->sizeDelta = vec2(0, 1000);
            auto* list = c->AddComponent<VerticalLayoutGroup>();
            list->childControlHeight = false;
            list->childForceExpandHeight = false;
            scroll->content = content;
            for (int i = 0; i < 10; ++i) {
                Button* row = MakeButton("Row" + std::to_string(i), c->transform(), vec2(0),
                                         vec2(600, 100), "Row " + std::to_string(i));
                row->onClick.SubscribeForever([this, i] { clicked.push_back(i); });
            }
        });
        scroll->inertia = false;
        Step();
    }
    // Screen point of a spot `fromTop` canvas units below the viewport's top edge.
    vec2 ViewportPoint(float fromTop) { return Px(vec2(540, 960 + 150 - fromTop)); }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollListTest, ClickAfterWheelScrollLandsOnTheRowShownThere) {
    Click(ViewportPoint(50));
    Click(ViewportPoint(250));
    EXPECT_EQ(clicked, (std::vector<int>{0, 2}));
    // Below the viewport, row 3 exists but is clipped away.
    Click(ViewportPoint(350));
    EXPECT_EQ(clicked.size(), 2u);

    // Wheel down by 5 steps of 50 units: the content moves up 250.
    scroll->scrollSensitivity = 50;
    engine.input().PushWheel(ViewportPoint(150), vec2(0, -5));
    Step();
    EXPECT_NEAR(content->anchoredPosition.y, 250, 1e-3f);
    clicked.clear();
    Click(ViewportPoint(60));   // content y 310: row 3
    Click(ViewportPoint(299));  // content y 549: row 5
    EXPECT_EQ(clicked, (std::vector<int>{3, 5}));

    // Scrolling is clamped at the end: the last row ends at the viewport's bottom.
    engine.input().PushWheel(ViewportPoint(150), vec2(0, -100));
    Step();
    EXPECT_NEAR(content->anchoredPosition.y, 700, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    clicked.clear();
    Click(ViewportPoint(290));
    EXPECT_EQ(clicked, (std::vector<int>{9}));
}

TEST_F(ScrollListTest, DragScrollsWithoutClickingAndIsClamped) {
    // Drag up by 200 canvas units (100 pixels), starting on row 1.
    Drag(ViewportPoint(150), ViewportPoint(150) + vec2(0, 100));
    EXPECT_TRUE(clicked.empty());
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
    Click(ViewportPoint(50));  // content y 250: row 2
    EXPECT_EQ(clicked, (std::vector<int>{2}));

    // Dragging down past the top stops at the top.
    Drag(ViewportPoint(100), ViewportPoint(100) - vec2(0, 400));
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollListTest,
       RowsScrolledOutOfViewAreNotListedAndHalfHiddenOnesArePressedOnTheirVisiblePart) {
    auto listed = [&] {
        std::vector<ControlInfo> list;
        ListControls(engine, list);
        std::vector<std::string> rows;
        for (const ControlInfo& c : list)
            if (c.kind == "button") rows.push_back(c.text);
        return rows;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));

    scroll->scrollSensitivity = 50;
    engine.input().PushWheel(ViewportPoint(150), vec2(0, -1));
    Step();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Row 0", "Row 1", "Row 2", "Row 3"}));
    // Row 0 shows only its lower half; its centre is outside the viewport, so a press goes to
    // the middle of what is shown.
    GameObject* row0 = FindControl(engine, "\"Row 0\"");
    ASSERT_NE(row0, nullptr);
    vec2 at = ScreenCenter(*row0->GetComponent<RectTransform>());
    EXPECT_NEAR(at.y, ViewportPoint(25).y, 1e-3f);
    Click(at);
    EXPECT_EQ(clicked, (std::vector<int>{0}));
}

TEST_F(ScrollListTest, InertiaGlidesOnAndSlowsDown) {
    scroll->inertia = true;
    Drag(ViewportPoint(250), ViewportPoint(250) + vec2(0, 60), 3);
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Step();
    float v1 = scroll->velocity().y;
    Step(30);
    EXPECT_GT(content->anchoredPosition.y, released);
    EXPECT_LT(scroll->velocity().y, v1);
    Step(600);
    EXPECT_EQ(scroll->velocity(), vec2(0.0f));
    EXPECT_LE(content->anchoredPosition.y, 700.0f + 1e-3f);
}

}  // namespace
}  // namespace eng::uitest
