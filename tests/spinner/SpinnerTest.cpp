/*
 * Tests the spinner's motion, effects, hint, payments, boosts, levels and saved text. Motion tests
 * go through swipes: Build, then Settle to reach the idle -36 degrees per second, then gestures
 * whose pixels add to the speed. Payment tests skip the gestures and use Hold, which fixes the
 * speed so that turns can be counted in frames. Expected values rest on the numbers set in the
 * fixture's Build, so changing those changes the results here.
 */
#include <string>

#include "core/SaveDataWrapper.h"
#include "platform/save/TaggedStore.h"
#include "tests/spinner/SpinnerFixture.h"

namespace {

class SpinnerTest : public SpinnerFixture {
protected:
    // Turns at a steady speed with no decay running, counting from a clean revolution.
    void Hold(float degreesPerSecond) {
        // With the three speeds equal, any decay step has nowhere to go and the speed stays put.
        spinner->speed = spinner->endSpeed = spinner->defaultSpeed = degreesPerSecond;
        // Marks the decay as already run out.
        spinner->timer = spinner->decayTime;
        spinner->angleTotal = 0.0f;
        // Without this, the first frame could count rotation made before the hold.
        spinner->lastRotation = model->transform().localRotation;
    }
};

struct SwipeCase {
    const char* name;
    float dx;  // pixels per move (negative: to the left)
    int moves;
    float speed;      // right after the swipe
    float idleSpeed;  // once the decay is over
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinnerSwipeTest : public SpinnerFixture, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SpinnerSwipeTest, SwipeAddsOneDegreePerPixelThenDecaysToTheIdleTurnOfItsSign) {
    Build();
    Settle();
    ASSERT_FLOAT_EQ(spinner->speed, -36.0f);
    const SwipeCase& c = GetParam();
    // Moving left adds speed and moving right subtracts it: ten moves of -30 give -36 + 300 = 264.
    Swipe(c.dx, c.moves);
    EXPECT_FALSE(spinner->spinning);
    EXPECT_FLOAT_EQ(spinner->speed, c.speed);
    // The idle direction is already switched at release, before the decay has run.
    EXPECT_FLOAT_EQ(spinner->defaultSpeed, c.idleSpeed);
    // Linear on the way down: halfway through the decay, halfway between the two speeds.
    Seconds(spinner->decayTime * 0.5f);
    // The tolerance is two frames of decay. From 264 to 36 the midpoint is 150, give or take 3.8.
    EXPECT_NEAR(spinner->speed, (c.speed + c.idleSpeed) * 0.5f,
                std::abs(c.speed - c.idleSpeed) * kFrame);
    Seconds(spinner->decayTime * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(spinner->speed, c.idleSpeed);
}

// The quick swipes would reach 1964 and -2036 without the limit, so they show the clamp at 1080 in
// both directions.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinnerSwipeTest,
    ::testing::Values(SwipeCase{"gentleLeft", -30.0f, 10, -36.0f + 300.0f, 36.0f},
                      SwipeCase{"gentleRight", 30.0f, 10, -36.0f - 300.0f, -36.0f},
                      SwipeCase{"quickLeftHitsTheLimit", -200.0f, 10, 1080.0f, 36.0f},
                      SwipeCase{"quickRightHitsTheLimit", 200.0f, 10, -1080.0f, -36.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinnerTest, QuickSwipePlaysBothEffectGroupsWhichStopAsTheSpinSlows) {
    Build();
    Settle();
    Swipe(-200.0f, 10);
    EXPECT_TRUE(spinningEffect->IsPlaying());
    EXPECT_TRUE(chargeEffect->IsPlaying());
    // On its way from 1080 to 36 the speed spends over half a second between 864 and 540, the band
    // in which the charge effects are stopped.
    Seconds(spinner->decayTime + 0.1f);
    EXPECT_FALSE(spinningEffect->IsPlaying());
    EXPECT_FALSE(chargeEffect->IsPlaying());
}

TEST_F(SpinnerTest, EffectThresholdsFollowTheBaseSpeedLimit) {
    Build();
    struct Case {
        float speed;
        bool spinningPlays, chargePlays;
    };
    // Half and four fifths of 1080; below half the charge effects are left as they are.
    const Case cases[] = {{700.0f, true, false}, {900.0f, true, true},  {-900.0f, true, true},
                          {500.0f, false, true}, {860.0f, true, false}, {100.0f, false, false}};
    // The order matters, because the effects carry over from case to case. At 500 the charge group
    // still plays from the -900 case; 860 is just under 864 and stops it, and at 100 it stays
    // stopped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Hold(c.speed);
        Frames(1);
        EXPECT_EQ(spinningEffect->IsPlaying(), c.spinningPlays);
        EXPECT_EQ(chargeEffect->IsPlaying(), c.chargePlays);
    }
}

TEST_F(SpinnerTest, FingerHeldStillStartsTheDecayAfterOneAndAHalfSeconds) {
    Build();
    Settle();
    Press();
    for (int i = 0; i < 3; ++i)
        Move(-100.0f);
    ASSERT_FLOAT_EQ(spinner->speed, 264.0f);
    // Just short of the 1.5 s limit: a finger at rest still holds the full speed.
    Seconds(1.4f);
    EXPECT_TRUE(spinner->spinning);
    EXPECT_FLOAT_EQ(spinner->speed, 264.0f);
    Seconds(0.2f);
    // The finger is still down, so it is the timeout that started the decay and not a release.
    EXPECT_TRUE(engine.input().anyPointerHeld());
    EXPECT_FALSE(spinner->spinning);
    EXPECT_LT(spinner->speed, 264.0f);
    Seconds(spinner->decayTime);
    // No release happened, so the idle turn keeps its old direction.
    EXPECT_FLOAT_EQ(spinner->speed, -36.0f);
    Release();
}

TEST_F(SpinnerTest, SmallMovesDoNotCountAsSwipingAndTheHintReturnsAfterTenSeconds) {
    Build();
    Settle();
    Press();
    EXPECT_FALSE(hint->activeSelf());
    // 10 pixels per event for 1.5 s, then the decay takes over every frame.
    Seconds(1.5f);
    // The cap of 600 frames turns a spinner that keeps spinning into a failed assertion instead of
    // an endless loop.
    int frames = 0;
    while (spinner->spinning && frames++ < 600)
        Move(-10.0f);
    ASSERT_FALSE(spinner->spinning);
    // The speed the decay starts from; it runs from here towards -36.
    const float start = spinner->endSpeed;
    for (int i = 0; i < 60; ++i)
        Move(-10.0f);
    // One second into a two-second decay: halfway, whatever the small moves added.
    EXPECT_NEAR(spinner->speed, (start - 36.0f) * 0.5f, std::abs(start + 36.0f) * 2.0f * kFrame);
    // Ends only because 10-pixel moves leave lastSwipeTime alone; if they refreshed it, the loop
    // would run on forever.
    while (eng::Time::time() < 9.9 + spinner->lastSwipeTime)
        Move(-10.0f);
    EXPECT_FALSE(hint->activeSelf());
    // Crosses the ten-second mark with the finger still on the screen.
    Seconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    Release();
}

TEST_F(SpinnerTest, HintShowsAfterTenSecondsWithoutASwipeAndHidesOnTheNextOne) {
    Build();
    Seconds(9.9f);
    EXPECT_FALSE(hint->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    // The hint goes as soon as the drag starts, before any speed has been added.
    Press();
    EXPECT_FALSE(hint->activeSelf());
    Release();
}

// The expected pay is 10 * 2^level * (1 + boost): level 1 with a boost of 1 gives 10 * 2 * 2 = 40.
struct PaymentCase {
    const char* name;
    int level;
    float boost;  // added to the yield multiplier
    double perRevolution;
};

void PrintTo(const PaymentCase& c, std::ostream* os) {
    *os << c.name;
}

// Derives from SpinnerTest, not the plain fixture, to have Hold.
class SpinnerPaymentTest : public SpinnerTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(SpinnerPaymentTest, EveryFullTurnPaysOnce) {
    Build();
    spinner->SetLevel(GetParam().level);
    // Sixty seconds outlast the 200 frames of the test, so the boost covers every payment.
    if (GetParam().boost != 0.0f) spinner->SetTemporaryGenerationBoost(GetParam().boost, 60.0f);
    // 360 degrees per second is 6 per frame. The angles noted below are one frame short of that,
    // 49 * 6 = 294 after 50 frames, as the first frame after Hold adds none.
    Hold(360.0f);
    const double start = Matter();
    Frames(50);  // 294 degrees
    EXPECT_EQ(Matter(), start);
    Frames(40);  // 534 degrees
    EXPECT_EQ(Matter() - start, GetParam().perRevolution);
    EXPECT_EQ(spinner->TotalGenerated(), GetParam().perRevolution);
    // 1194 degrees hold three full turns, 1080, and an unfinished fourth that pays nothing yet.
    Frames(110);  // 1194 degrees
    EXPECT_EQ(Matter() - start, 3 * GetParam().perRevolution);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinnerPaymentTest,
                         ::testing::Values(PaymentCase{"level0", 0, 0.0f, 10.0},
                                           PaymentCase{"level3", 3, 0.0f, 80.0},
                                           PaymentCase{"level1Boosted", 1, 1.0f, 40.0},
                                           PaymentCase{"level2HalfBoost", 2, 0.5f, 60.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinnerTest, ATurnAlsoPaysItsSecondsOfTheRingsOutputBoostedAlike) {
    Build();
    spinner->ringSecondsPerTurn = 0.5f;
    EXPECT_EQ(spinner->RevolutionAmount(), 10.0);  // nothing in the rings
    // Half a second of 1000 per second, doubled by the prestige multiplier, adds 1000 to the base
    // 10. The boost then doubles the whole sum, not just the base.
    ledger->resourceGenerationRate = 1000.0;
    ledger->prestigeMultiplier = 2.0f;
    EXPECT_EQ(spinner->RevolutionAmount(), 1010.0);
    spinner->SetTemporaryGenerationBoost(1.0f, 5.0f);
    EXPECT_EQ(spinner->RevolutionAmount(), 2020.0);
    Hold(360.0f);
    const double start = Matter();
    Frames(90);  // one full turn
    EXPECT_EQ(Matter() - start, 2020.0);
}

TEST_F(SpinnerTest, TurningBackwardsPaysTheSame) {
    Build();
    Hold(-360.0f);
    const double start = Matter();
    // The same 200 frames as three forward turns, so the direction must not affect the pay.
    Frames(200);
    EXPECT_EQ(Matter() - start, 30.0);
}

TEST_F(SpinnerTest, BoostsAddUpAndEndOneByOne) {
    Build();
    spinner->SetTemporaryGenerationBoost(1.0f, 1.0f);
    spinner->SetTemporaryGenerationBoost(0.5f, 2.0f);
    // Boosts are summed before multiplying: 10 * (1 + 1 + 0.5) = 25. Multiplying them one after
    // another would give 30.
    EXPECT_EQ(spinner->RevolutionAmount(), 25.0);
    Seconds(1.2f);
    EXPECT_EQ(spinner->RevolutionAmount(), 15.0);
    Seconds(1.0f);
    EXPECT_EQ(spinner->RevolutionAmount(), 10.0);
}

TEST_F(SpinnerTest, FrenzyPaysOnEveryTouchAndTriplesTheLimitUntilItEnds) {
    Build();
    Settle();
    spinner->ActivateFrenzyMode(3.0f);
    double before = Matter();
    Press();
    // The touch itself pays one revolution's amount, with no full turn needed.
    EXPECT_EQ(Matter() - before, 10.0);
    // 4000 pixels of travel are enough to pass the tripled limit of 3240, so the speed checked is
    // the clamp.
    for (int i = 0; i < 20; ++i)
        Move(-200.0f);
    EXPECT_FLOAT_EQ(spinner->speed, 3240.0f);
    Release();
    Seconds(3.0f);
    EXPECT_FALSE(spinner->frenzy);
    EXPECT_FLOAT_EQ(spinner->temporaryMaxSpeedMultiplier, 1.0f);
    // Read again here, since turns made during the frenzy have paid as well.
    before = Matter();
    Press();
    EXPECT_EQ(Matter(), before);
    for (int i = 0; i < 20; ++i)
        Move(-200.0f);
    EXPECT_FLOAT_EQ(spinner->speed, 1080.0f);
    Release();
}

TEST_F(SpinnerTest, FirstFrenzyToEndClearsItWhileTheLimitIsUndoneOneByOne) {
    Build();
    spinner->ActivateFrenzyMode(1.0f);
    spinner->ActivateFrenzyMode(2.0f);
    // Each activation adds 2 to the multiplier, so two of them give 1 + 2 + 2 = 5, not 9.
    EXPECT_FLOAT_EQ(spinner->temporaryMaxSpeedMultiplier, 5.0f);
    Seconds(1.2f);
    // The flag is shared: the first activation to expire clears it while the second still has its
    // share of the speed limit.
    EXPECT_FALSE(spinner->frenzy);
    EXPECT_FLOAT_EQ(spinner->temporaryMaxSpeedMultiplier, 3.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(spinner->temporaryMaxSpeedMultiplier, 1.0f);
}

TEST_F(SpinnerTest, SpeedUpgradeRaisesTheLimitAndSaysSo) {
    Build();
    Settle();
    spinner->IncreaseMaxSpeedMultiplier(0.5f);
    EXPECT_TRUE(eng::Log::Contains("Increasing spinner max speed by 0.5"));
    // The bonus applies to the base limit: 1080 * 1.5 = 1620.
    EXPECT_FLOAT_EQ(spinner->maxSpeed, 1620.0f);
    Swipe(-200.0f, 12);
    EXPECT_FLOAT_EQ(spinner->speed, 1620.0f);
}

TEST_F(SpinnerTest, LevelChangesTheModelAndIsClamped) {
    Build();
    EXPECT_EQ(spinner->MaxLevel(), kStages - 1);
    struct Case {
        int asked, level;
    };
    // Levels outside 0 to 3 are pulled to the nearest end, and the last case checks that a normal
    // change still works after that.
    const Case cases[] = {{2, 2}, {7, 3}, {-4, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        spinner->SetLevel(c.asked);
        EXPECT_EQ(spinner->Level(), c.level);
        const eng::GameObject* stage = stages[static_cast<std::size_t>(c.level)];
        EXPECT_EQ(model->GetComponent<eng::MeshFilter>()->mesh,
                  stage->GetComponent<eng::MeshFilter>()->mesh);
        EXPECT_EQ(model->GetComponent<eng::MeshRenderer>()->materials,
                  stage->GetComponent<eng::MeshRenderer>()->materials);
        EXPECT_EQ(model->transform().localScale, eng::vec3(1.0f + 0.25f * c.level));
    }
    spinner->SetLevel(3);
    // Asking for one more at the top level has no effect.
    spinner->IncreaseLevel();
    EXPECT_EQ(spinner->Level(), 3);
}

TEST_F(SpinnerTest, SavesLevelAndTotalAsOneText) {
    Build();
    spinner->SetLevel(2);
    Hold(360.0f);
    Frames(200);
    eng::TaggedStore store;
    SaveDataWrapper wrapper(store);
    spinner->Save(wrapper);
    // Level first, then the total: three turns at level 2 pay 40 each, which makes 120.
    EXPECT_EQ(store.Get<std::string>("spinnerData", ""), "2,120");
}

TEST_F(SpinnerTest, LoadsSavedTextsAndClampsTheLevel) {
    struct Case {
        const char* text;
        int level;
        double total;
    };
    // A level past the end is clamped without harming the total, as "9,1" shows. The cases share
    // one spinner, so each load must replace what the last one set.
    const Case cases[] = {
        {"3,250", 3, 250.0}, {"9,1", 3, 1.0}, {"1,1500.5", 1, 1500.5}, {"0,0", 0, 0.0}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::TaggedStore store;
        store.Set("spinnerData", std::string(c.text));
        spinner->Load(LoadDataWrapper(store));
        EXPECT_EQ(spinner->Level(), c.level);
        EXPECT_EQ(spinner->TotalGenerated(), c.total);
    }
    eng::TaggedStore none;
    spinner->Load(LoadDataWrapper(none));
    EXPECT_EQ(spinner->Level(), 0);
}

TEST_F(SpinnerTest, ABadSavedValueGetsItsDefaultAndTheOtherLoads) {
    struct Case {
        const char* text;
        int level;
        const char* saved;  // the next save
    };
    // The two fields fail separately. A third field spoils the total but not the level, negative
    // and non-finite totals become 0, and a level too large for an int falls back to 0 instead of
    // being clamped to 3.
    const Case cases[] = {{"x,1", 0, "0,1"},          {"2", 2, "2,0"},
                          {"2,abc", 2, "2,0"},        {"", 0, "0,0"},
                          {"2,1,3", 2, "2,0"},        {"1,-1e9", 1, "1,0"},
                          {"1,NaN", 1, "1,0"},        {"1,Infinity", 1, "1,0"},
                          {"1,-0", 1, "1,0"},         {"1.5,7", 0, "0,7"},
                          {"99999999999,7", 0, "0,7"}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts away from 0, so a level of 0 afterwards must come from the load.
        spinner->SetLevel(2);
        eng::TaggedStore store;
        store.Set("spinnerData", std::string(c.text));
        spinner->Load(LoadDataWrapper(store));
        EXPECT_EQ(spinner->Level(), c.level);
        EXPECT_EQ(model->GetComponent<eng::MeshFilter>()->mesh,
                  stages[static_cast<std::size_t>(c.level)]->GetComponent<eng::MeshFilter>()->mesh);
        SaveDataWrapper save(store);
        spinner->Save(save);
        // The save goes into the same store and has to overwrite the bad text; the "?" would show
        // up if the entry were missing.
        EXPECT_EQ(store.Get<std::string>("spinnerData", "?"), c.saved);
    }
}
}  // namespace
