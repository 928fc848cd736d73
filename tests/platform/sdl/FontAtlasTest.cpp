/*
 * Checks the font atlas's text decoding, line widths, glyph boxes and behaviour when full. The
 * decoding test needs no font and runs alone; the others each get a fresh atlas that the fixture
 * loads from two font paths. Many expected values are relations between lookups, such as twice the
 * width at twice the size, so they hold without exact pixel counts.
 */
#include "platform/gl/FontAtlas.h"

#include <gtest/gtest.h>

#include "platform/gl/GlRenderer.h"

namespace eng::sdltest {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        // A failed load ends SetUp with its error text, and gtest then skips the test body, so no
        // test measures with an unloaded atlas.
        ASSERT_TRUE(atlas.Load(gl::GlRenderer::FontPath("", false),
                               gl::GlRenderer::FontPath("", true), &err))
            << err;
    }
    gl::FontAtlas atlas;
};

TEST(FontAtlasUtf8, DecodesOneCodePointAtATime) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},              // é
        {"\xE2\x82\xAC!", {0x20AC, '!'}},  // €
        {"\xF0\x9F\x9A\x80", {0x1F680}},   // four bytes
        {"\xC3(", {0xFFFD, '('}},          // broken sequence
        {"\x80x", {0xFFFD, 'x'}},          // stray continuation byte
        {"\xE2\x82", {0xFFFD}},            // cut short at the end
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        // The loop has no step of its own: NextCodepoint moves i past what it read. For the euro
        // case i goes 0, 3, 4. A bad byte must move i on too, or the loop would never end.
        for (std::size_t i = 0; i < c.text.size();)
            got.push_back(gl::FontAtlas::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST_F(FontAtlasTest, LineWidthIsAdvancesAndKerningAndScalesWithSize) {
    const float a = atlas.Advance('A', 40, false), v = atlas.Advance('V', 40, false);
    EXPECT_FLOAT_EQ(atlas.MeasureLine("AV", 40, false), a + atlas.Kerning('A', 'V', 40, false) + v);
    EXPECT_LT(atlas.Kerning('A', 'V', 40, false), 0.0f);  // the face tucks these together
    EXPECT_NEAR(atlas.MeasureLine("Planets", 80, false),
                2.0f * atlas.MeasureLine("Planets", 40, false), 1e-3f);
    EXPECT_GT(atlas.MeasureLine("Planets", 40, true), atlas.MeasureLine("Planets", 40, false));
    EXPECT_FLOAT_EQ(atlas.MeasureLine("", 40, false), 0.0f);
    const auto m = atlas.Metrics(40, false);
    EXPECT_GT(m.ascent, 0.0f);
    EXPECT_LT(m.descent, 0.0f);
    EXPECT_GE(m.lineHeight, m.ascent - m.descent);
}

TEST_F(FontAtlasTest, GlyphBoxesSitOnTheBaseline) {
    const auto& cap = atlas.GetGlyph('H', 40, false);
    EXPECT_FALSE(cap.empty);
    EXPECT_NEAR(cap.y0, 0.0f, 1.0f);
    EXPECT_GT(cap.y1, 20.0f);
    const auto& g = atlas.GetGlyph('g', 40, false);
    EXPECT_LT(g.y0, -4.0f);
    const auto& space = atlas.GetGlyph(' ', 40, false);
    EXPECT_TRUE(space.empty);
    EXPECT_GT(space.advance, 0.0f);
    // Texture corners: v0 is the bottom row of the bitmap, below v1.
    EXPECT_GT(cap.v0, cap.v1);
    EXPECT_GT(cap.u1, cap.u0);
}

// Each round asks for 94 characters at one size from 60 to 127, with the flag off for rounds 0 to
// 67 and on after that. The first 136 rounds therefore never repeat a request.
TEST_F(FontAtlasTest, AFullAtlasStartsAgainAndStillGivesGlyphs) {
    // Large sizes fill the 2048 x 2048 atlas quickly.
    for (int round = 0; round < 200 && atlas.resets() == 0; ++round)
        for (char c = '!'; c <= '~'; ++c)
            atlas.GetGlyph(static_cast<std::uint32_t>(c), 60.0f + static_cast<float>(round % 68),
                           round >= 68);
    EXPECT_GE(atlas.resets(), 1);
    const auto& g = atlas.GetGlyph('Q', 40, false);
    EXPECT_FALSE(g.empty);
    EXPECT_GT(g.x1, g.x0);
}

TEST_F(FontAtlasTest, SizesBeyondTheRasterCapScaleFromIt) {
    const auto big = atlas.GetGlyph('M', 512, false);
    const auto cap = atlas.GetGlyph('M', 128, false);
    // 512 is four times 128, so the box must be four times as wide, within a pixel.
    EXPECT_NEAR(big.x1 - big.x0, 4.0f * (cap.x1 - cap.x0), 1.0f);
    EXPECT_NEAR(big.advance, atlas.Advance('M', 512, false), 4.0f);
}

}  // namespace
}  // namespace eng::sdltest
