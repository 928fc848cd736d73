#include <gtest/gtest.h>

#include "platform/gl/UiPainter.h"
#include "platform/ui/IconTable.h"

namespace eng::sdltest {
namespace {

TEST(SpriteLook, NamesPickTheirShapes) {
    using gl::UiShape;
    // The names are the game's data; the painter knows only pictures.
    IconTable icons;
    ASSERT_TRUE(icons.Add("star", "star"));
    ASSERT_TRUE(icons.Add("lock", "padlock"));
    ASSERT_TRUE(icons.Add("close", "cross"));
    ASSERT_TRUE(icons.Add("cross", "cross"));
    struct Case {
        const char* sprite;
        UiShape shape;
        bool known;
    };
    const Case cases[] = {
        {"", UiShape::Rect, true},           {"rounded", UiShape::Rect, true},
        {"rounded:8", UiShape::Rect, true},  {"circle", UiShape::Circle, true},
        {"ring", UiShape::Ring, true},       {"ring:0.3", UiShape::Ring, true},
        {"glow", UiShape::Glow, true},       {"icon-star", UiShape::Icon, true},
        {"icon-lock", UiShape::Icon, true},  {"icon-nothing", UiShape::Icon, false},
        {"rt:shop", UiShape::Texture, true}, {"brushed-metal", UiShape::Rect, false},
    };
    for (const Case& c : cases) {
        gl::SpriteLook look = gl::UiPainter::ParseSprite(c.sprite, &icons);
        EXPECT_EQ(look.shape, c.shape) << c.sprite;
        EXPECT_EQ(look.known, c.known) << c.sprite;
    }
    EXPECT_EQ(gl::UiPainter::ParseSprite("rounded").radius, -1.0f);  // the default corner
    EXPECT_EQ(gl::UiPainter::ParseSprite("rounded:8").radius, 8.0f);
    EXPECT_FLOAT_EQ(gl::UiPainter::ParseSprite("ring:0.3").thickness, 0.3f);
    EXPECT_EQ(gl::UiPainter::ParseSprite("rt:shop").texture, "shop");
    EXPECT_TRUE(gl::UiPainter::ParseSprite("icon-star", &icons).square);
    // Different names for one picture draw the same icon.
    EXPECT_EQ(gl::UiPainter::IconId("close", &icons), gl::UiPainter::IconId("cross", &icons));
    EXPECT_NE(gl::UiPainter::IconId("star", &icons), gl::UiPainter::IconId("lock", &icons));
    // A picture's own name is no icon name unless the data gives it; without data none is.
    EXPECT_FALSE(gl::UiPainter::ParseSprite("icon-padlock", &icons).known);
    EXPECT_FALSE(gl::UiPainter::ParseSprite("icon-star").known);
}

}  // namespace
}  // namespace eng::sdltest
