/*
 * Drags the spinner left and then right while an event log listens, checking the count, the moment
 * and the sign of the announced speed: a leftward swipe gives a positive speed, a rightward one a
 * negative.
 */
#include <gtest/gtest.h>

#include "tests/core/EventLog.h"
#include "tests/spinner/SpinnerFixture.h"

namespace {

using SpinnerEventsTest = SpinnerFixture;

}  // namespace

TEST_F(SpinnerEventsTest, EachSwipeIsAnnouncedOnceAtReleaseWithTheSpeedItLeft) {
    Build();
    Settle();
    EventLog<SpinnerSwiped, SpinnerOpened, SpinnerClosed> log(engine);
    Press();
    Move(-40.0f);
    Move(-40.0f);
    EXPECT_EQ(log.Total(), 0u);
    Release();
    ASSERT_EQ(log.Of<SpinnerSwiped>().size(), 1u);
    EXPECT_EQ(log.Of<SpinnerSwiped>()[0].speed, spinner->endSpeed);
    EXPECT_GT(log.Of<SpinnerSwiped>()[0].speed, 0.0f);

    // The log keeps listening, so an event raised while settling would break the counts below.
    Settle();
    Swipe(60.0f, 3);
    ASSERT_EQ(log.Of<SpinnerSwiped>().size(), 2u);
    EXPECT_EQ(log.Of<SpinnerSwiped>()[1].speed, spinner->endSpeed);
    EXPECT_LT(log.Of<SpinnerSwiped>()[1].speed, 0.0f);
    // Without the game's spinner state the spinner's screen neither opens nor closes.
    spinner->gameObject()->SetActive(false);
    spinner->gameObject()->SetActive(true);
    EXPECT_EQ(log.Total(), 2u);
}
