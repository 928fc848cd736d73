/*
 * Clicks toggles through the engine's pointer input and checks the on state, the check mark and
 * the reported values side by side. Both tests place their toggles in canvas units and convert to
 * pixels with Px for the click, so a switch at (200, 200) is clicked at pixel (100, 100).
 * MakeToggle needs the canvas that SetUp builds, and each test steps the scene once before its
 * first click.
 */
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

class ToggleTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas(); }

    // A switch with a check mark, centred at `center`, recording the values it reports.
    Toggle* MakeToggle(const std::string& name, vec2 center, std::vector<bool>& reported) {
        Toggle* t = nullptr;
        engine.Build([&] {
            Image* bg = MakeImage(name, canvas->transform(), center, vec2(100, 100));
            Image* check = MakeImage("Check", bg->transform(), vec2(50, 50), vec2(60, 60));
            // The mark covers the switch's centre, where the tests click; kept out of the raycast,
            // it leaves the hit to the background that carries the Toggle.
            check->raycastTarget = false;
            t = bg->gameObject()->AddComponent<Toggle>();
            t->graphic = check;
        });
        // The listener keeps a reference to the caller's vector, which must still exist whenever
        // the toggle reports.
        t->onValueChanged.SubscribeForever([&reported](bool on) { reported.push_back(on); });
        return t;
    }
    static Graphic* Check(Toggle* t) { return t->graphic.get(); }

    Canvas* canvas = nullptr;
};

TEST_F(ToggleTest, ClickFlipsAndShowsTheCheckMark) {
    std::vector<bool> seen;
    Toggle* t = MakeToggle("Music", vec2(200, 200), seen);
    Step();
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(Check(t)->enabled());

    Click(Px(vec2(200, 200)));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(Check(t)->enabled());
    Click(Px(vec2(200, 200)));
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Set from code without telling the listeners (a loaded setting).
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(Check(t)->enabled());
    t->SetIsOn(true);  // no change, no event
    EXPECT_EQ(seen.size(), 2u);

    t->interactable = false;
    Click(Px(vec2(200, 200)));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    ToggleGroup* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<bool> a, b;
    Toggle* ta = MakeToggle("A", vec2(200, 200), a);
    Toggle* tb = MakeToggle("B", vec2(400, 200), b);
    // Turned on silently before it joins the group, so `a` later holds just the false caused by
    // the click on B.
    ta->SetIsOnWithoutNotify(true);
    ta->SetGroup(group);
    tb->SetGroup(group);
    Step();

    Click(Px(vec2(400, 200)));
    EXPECT_TRUE(tb->isOn());
    EXPECT_FALSE(ta->isOn());
    EXPECT_EQ(a, (std::vector<bool>{false}));

    // The one that is on cannot be clicked off...
    Click(Px(vec2(400, 200)));
    EXPECT_TRUE(tb->isOn());
    // ...unless the group allows it.
    group->allowSwitchOff = true;
    Click(Px(vec2(400, 200)));
    EXPECT_FALSE(tb->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
}  // namespace eng::uitest
