/*
 * These tests check how on-screen controls are listed, looked up and pressed by id or label. The
 * fixture builds one canvas with a button, a text, a toggle, an input field, a custom tap target
 * and a plain image, then runs a frame. The tests read that scene through ListControls and
 * FindControl, and turn a control into a click position with ScreenCenter. Ids are paths of object
 * names from the root, with an index where siblings share a name.
 */
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

// A tap target that is not a stock control.
class TapArea : public Component, public IPointerClickHandler {
    ENG_COMPONENT(TapArea)
public:
    int taps = 0;
    void OnPointerClick(PointerEventData&) override { ++taps; }
};

class ControlsTest : public UiFixture {
protected:
    // The pressable controls are placed clear of each other, so a click at the centre of one can't
    // land on another.
    void SetUp() override {
        canvas = MakeCanvas("Hud");
        // The markup in the label is deliberate: the listing and the lookups below expect plain
        // "Buy".
        buy = MakeButton("BuyButton", canvas->transform(), vec2(200, 1820), vec2(200, 100),
                         "<b>Buy</b>");
        title = MakeText("Title", canvas->transform(), "Pellion");
        title->raycastTarget = false;  // it covers the whole canvas
        engine.Build([&] {
            Image* bg = MakeImage("Mute", canvas->transform(), vec2(800, 200), vec2(80, 80));
            mute = bg->gameObject()->AddComponent<Toggle>();
            Image* f = MakeImage("Code", canvas->transform(), vec2(540, 600), vec2(400, 80));
            field = f->gameObject()->AddComponent<InputField>();
            Image* area = MakeImage("Tap", canvas->transform(), vec2(540, 1000), vec2(100, 100));
            tap = area->gameObject()->AddComponent<TapArea>();
            // Has no click handler, unlike the "Tap" image above, and so must stay out of the
            // listing.
            MakeImage("Decoration", canvas->transform(), vec2(0), vec2(10, 10));
        });
        mute->SetIsOnWithoutNotify(true);
        field->SetTextWithoutNotify("42");
        Step();
    }
    // Returns the first entry with this id, or null. The pointer goes into the list, so it must
    // not be used after the list is filled again.
    const ControlInfo* Info(const std::vector<ControlInfo>& list, const std::string& id) {
        for (const ControlInfo& c : list)
            if (c.id == id) return &c;
        return nullptr;
    }

    Canvas* canvas = nullptr;
    Button* buy = nullptr;
    Text* title = nullptr;
    Toggle* mute = nullptr;
    InputField* field = nullptr;
    TapArea* tap = nullptr;
};

TEST_F(ControlsTest, ListsEveryVisibleControlWithItsKindTextAndRect) {
    std::vector<ControlInfo> list;
    ListControls(engine, list);
    const ControlInfo* b = Info(list, "Hud/BuyButton");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, "button");
    EXPECT_EQ(b->text, "Buy");
    EXPECT_TRUE(b->interactable);
    // 200 x 100 units centred at (200, 1820) of 1920: pixels 50..150 across, 25..75 from the top.
    EXPECT_NEAR(b->x, 50, 1e-3f);
    EXPECT_NEAR(b->y, 25, 1e-3f);
    EXPECT_NEAR(b->width, 100, 1e-3f);
    EXPECT_NEAR(b->height, 50, 1e-3f);

    // The button's caption is a text object of its own and is listed beside the button, under the
    // button's path.
    ASSERT_NE(Info(list, "Hud/BuyButton/Label"), nullptr);
    EXPECT_EQ(Info(list, "Hud/BuyButton/Label")->kind, "text");
    EXPECT_EQ(Info(list, "Hud/Title")->text, "Pellion");
    EXPECT_EQ(Info(list, "Hud/Mute")->kind, "toggle");
    EXPECT_TRUE(Info(list, "Hud/Mute")->isOn);
    EXPECT_EQ(Info(list, "Hud/Code")->kind, "input");
    EXPECT_EQ(Info(list, "Hud/Code")->text, "42");
    // A control of no stock kind is reported by its graphic; its click handler is what sets it
    // apart from the decoration.
    EXPECT_EQ(Info(list, "Hud/Tap")->kind, "image");
    EXPECT_EQ(Info(list, "Hud/Decoration"), nullptr);  // an image nobody can press

    // Hidden ones drop out: inactive, or faded out by a group.
    buy->interactable = false;
    title->gameObject()->SetActive(false);
    // The toggle's object stays active here, so it is the group's zero alpha that must take it off
    // the list.
    mute->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    // The same vector is passed again, so the null checks below also need the call to drop the
    // entries of the first listing.
    ListControls(engine, list);
    // A locked button is still visible: it stays listed and just reports that it can't be pressed.
    EXPECT_FALSE(Info(list, "Hud/BuyButton")->interactable);
    EXPECT_EQ(Info(list, "Hud/Title"), nullptr);
    EXPECT_EQ(Info(list, "Hud/Mute"), nullptr);
}

TEST_F(ControlsTest, FindsControlsByIdOrByLabel) {
    EXPECT_EQ(FindControl(engine, "Hud/BuyButton"), buy->gameObject());
    // The caption object inside the button shows "Buy" as well, but the lookup must give the
    // button, which is what can be pressed.
    EXPECT_EQ(FindControl(engine, "\"Buy\""), buy->gameObject());
    EXPECT_EQ(FindControl(engine, "Buy"), buy->gameObject());  // unquoted label
    EXPECT_EQ(FindControl(engine, "\"Pellion\""), title->gameObject());
    // For an input field the text it holds serves as its label.
    EXPECT_EQ(FindControl(engine, "\"42\""), field->gameObject());
    EXPECT_EQ(FindControl(engine, "\"Sell\""), nullptr);
    EXPECT_EQ(FindControl(engine, "Hud/Nothing"), nullptr);

    // A second, pressable "Buy" wins over a locked one.
    buy->interactable = false;
    // It comes later in the canvas than the locked button, so taking the first match would give
    // the wrong one.
    Button* other =
        MakeButton("OtherBuy", canvas->transform(), vec2(800, 1500), vec2(100, 100), "Buy");
    EXPECT_EQ(FindControl(engine, "\"Buy\""), other->gameObject());
    // An inactive control can't be found even by its exact id.
    title->gameObject()->SetActive(false);
    EXPECT_EQ(FindControl(engine, "Hud/Title"), nullptr);
}

TEST_F(ControlsTest, ScreenCenterIsWherePointerEventsPressTheControl) {
    int clicks = 0;
    buy->onClick.SubscribeForever([&] { ++clicks; });
    // Pointer positions count y from the bottom: 1820 canvas units at half a pixel each give 910.
    // The listing counts from the top, where the same centre is at 960 - 910 = 50.
    vec2 at = ScreenCenter(*buy->gameObject()->GetComponent<RectTransform>());
    EXPECT_NEAR(at.x, 100, 1e-3f);
    EXPECT_NEAR(at.y, 910, 1e-3f);
    Click(at);
    EXPECT_EQ(clicks, 1);

    Click(ScreenCenter(*tap->gameObject()->GetComponent<RectTransform>()));
    EXPECT_EQ(tap->taps, 1);
}

TEST_F(ControlsTest, SiblingsOfOneNameGetIdsOfTheirOwnThatStayPut) {
    Transform& row =
        MakeImage("Row", canvas->transform(), vec2(540, 1300), vec2(900, 200))->transform();
    std::vector<Button*> cards;
    // The centres are at 150, 450 and 750 in a row 900 wide, and each card is 200 wide, so 100
    // units lie between neighbours and a click meets a single card.
    for (int i = 0; i < 3; ++i)
        cards.push_back(MakeButton("Card", row, vec2(150 + 300 * i, 100), vec2(200, 100),
                                   "Card " + std::to_string(i)));
    // A second root of an existing name counts like a sibling.
    Canvas* second = MakeCanvas("Hud");
    Button* lower =
        MakeButton("BuyButton", second->transform(), vec2(540, 300), vec2(200, 100), "Lower");

    std::vector<ControlInfo> list;
    ListControls(engine, list);
    std::set<std::string> seen;
    // insert reports false in second when the id is already in the set, which catches two controls
    // sharing one id.
    for (const ControlInfo& c : list)
        EXPECT_TRUE(seen.insert(c.id).second) << c.id << " is listed twice";

    // The id asked for, the control it names, and that control's own id.
    struct Case {
        const char* id;
        GameObject* control;
        const char* ownId;
    };
    // Lies below an indexed card, to check that an index works in the middle of a path and not
    // just at its end.
    GameObject* label2 = cards[2]->GetComponentInChildren<Text>()->gameObject();
    // The first of a name has no index in its own id, yet "[0]" is accepted for it. An index that
    // is past the last sibling, not a number, empty or too large for 64 bits finds nothing, and
    // must not fall back to some other card.
    for (Case c : {Case{"Hud/Row/Card", cards[0]->gameObject(), "Hud/Row/Card"},
                   Case{"Hud/Row/Card[0]", cards[0]->gameObject(), "Hud/Row/Card"},
                   Case{"Hud/Row/Card[1]", cards[1]->gameObject(), "Hud/Row/Card[1]"},
                   Case{"Hud/Row/Card[2]", cards[2]->gameObject(), "Hud/Row/Card[2]"},
                   Case{"Hud/Row/Card[2]/Label", label2, "Hud/Row/Card[2]/Label"},
                   Case{"Hud[1]/BuyButton", lower->gameObject(), "Hud[1]/BuyButton"},
                   Case{"Hud/Row/Card[3]", nullptr, ""}, Case{"Hud/Row/Card[x]", nullptr, ""},
                   Case{"Hud/Row/Card[]", nullptr, ""},
                   Case{"Hud/Row/Card[99999999999999999999]", nullptr, ""}}) {
        EXPECT_EQ(FindControl(engine, c.id), c.control) << c.id;
        if (c.control) {
            EXPECT_EQ(ControlId(*c.control), c.ownId);
        }
    }

    // Pressing each id presses that card.
    std::vector<int> clicks(3, 0);
    // Each handler copies i, so it counts for its own card after the loop has moved on.
    for (int i = 0; i < 3; ++i)
        cards[i]->onClick.SubscribeForever([&clicks, i] { ++clicks[i]; });
    Click(ScreenCenter(*FindControl(engine, "Hud/Row/Card[1]")->GetComponent<RectTransform>()));
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0}));

    // Hiding the first renumbers nothing.
    cards[0]->gameObject()->SetActive(false);
    ListControls(engine, list);
    // The bare id still means the hidden first card. If it passed to the next visible one, a
    // stored id would press a different control.
    EXPECT_EQ(Info(list, "Hud/Row/Card"), nullptr);
    ASSERT_NE(Info(list, "Hud/Row/Card[1]"), nullptr);
    // The id alone could have been handed to another card, so the object behind it is compared
    // too.
    EXPECT_EQ(Info(list, "Hud/Row/Card[1]")->object, cards[1]->gameObject());
    EXPECT_EQ(FindControl(engine, "Hud/Row/Card"), nullptr);
}

}  // namespace
}  // namespace eng::uitest
