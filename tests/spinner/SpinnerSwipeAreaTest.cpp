#include "platform/ScreenArea.h"
#include "tests/spinner/SpinnerFixture.h"

namespace {

struct ScreenCase {
    int width, height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class SpinnerSwipeAreaTest : public SpinnerFixture,
                             public ::testing::WithParamInterface<ScreenCase> {};

// A swipe across the same share of the screen turns the spinner the same at every size: the
// spinner counts pixels of a 1080-wide portrait screen.
TEST_P(SpinnerSwipeAreaTest, SameShareOfTheScreenGivesTheSameSpeed) {
    const ScreenCase& c = GetParam();
    Build(0.0, c.width, c.height);
    Settle();
    ASSERT_FLOAT_EQ(spinner->speed, -36.0f);
    const float w = static_cast<float>(c.width);
    // The press starts the drag; then moves of a tenth of the width each.
    Press();
    for (int i = 0; i < 5; ++i)
        Move(-0.1f * w);
    EXPECT_NEAR(spinner->speed, -36.0f + 540.0f, 0.01f);
    EXPECT_FALSE(spinningEffect->IsPlaying());  // at the effect threshold, not past it
    Move(-0.1f * w);
    EXPECT_TRUE(spinningEffect->IsPlaying());
    Release();
    EXPECT_NEAR(spinner->speed, -36.0f + 648.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpinnerSwipeAreaTest,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920},
                                           ScreenCase{360, 640}, ScreenCase{1440, 2560}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// In a landscape window the game keeps a centred portrait area; a flick is measured against that
// area's width, not the window's.
TEST_F(SpinnerSwipeAreaTest, AWideWindowMeasuresAgainstThePortraitArea) {
    Build(0.0, 1280, 720);
    eng::ScreenArea::SetShape(engine, {9.0f / 16.0f, 9.0f / 16.0f});
    const float areaWidth = static_cast<float>(eng::ScreenArea::Of(engine).width);
    ASSERT_LT(areaWidth, 500.0f);
    Settle();
    Press();
    for (int i = 0; i < 5; ++i)
        Move(-0.1f * areaWidth);
    EXPECT_NEAR(spinner->speed, -36.0f + 540.0f, 0.5f);
    Release();
}

TEST_F(SpinnerSwipeAreaTest, SmallMovesCountInSpinnerUnits) {
    // Ten pixels of the 540-wide window are twenty units: a swipe, which keeps the finger's
    // speed from decaying.
    Build(0.0, 540, 960);
    Settle();
    Press();
    for (int i = 0; i < 150; ++i)
        Move(i % 2 ? 10.0f : -10.0f);
    EXPECT_TRUE(spinner->spinning);
}

}  // namespace
