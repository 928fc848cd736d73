// The splash card counts game time: the bar fills with it, the title follows its two curves, and
// the state machine moves on exactly once when the time is up.
#include "core/SplashScreen.h"

#include <gtest/gtest.h>

#include "core/GameStateDependentObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/CoreFixture.h"

namespace {

class SplashScreenTest : public CoreFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr eng::vec2 kTitleAt{10.0f, 400.0f};

    void SetUp() override {
        CoreFixture::SetUp();
        BuildScene([this](eng::Engine& e) {
            eng::GameObject* card = e.CreateObject("Splash");
            card->AddComponent<GameStateDependentObject>()->ActiveStates = GameState::SplashScreen;
            bar = e.CreateObject("Bar", &card->transform())->AddComponent<eng::Image>();
            bar->type = eng::Image::Type::Filled;
            title = e.CreateObject("Title", &card->transform())->AddComponent<eng::RectTransform>();
            title->anchoredPosition = kTitleAt;
            splash = card->AddComponent<SplashScreen>();
            splash->displayTime = 3.0f;
            splash->loadingBar = bar;
            splash->titleText = title;
            splash->bounceCurve = eng::AnimationCurve::Linear(0.0f, 0.0f, 3.0f, 300.0f);
            splash->wobbleCurve = eng::AnimationCurve::Linear(0.0f, 0.0f, 3.0f, 30.0f);
        });
        Frames(1);  // the save manager loads; the first start shows the splash
        ASSERT_EQ(gsm->CurrentState(), GameState::SplashScreen);
        gsm->OnStateChange.SubscribeForever([this](GameState s) { changes.push_back(s); });
    }
    // Degrees the title is turned about the viewing axis.
    float TitleTurn() const {
        const eng::vec3 x = title->transform().localRotation * eng::vec3(1, 0, 0);
        return std::atan2(x.y, x.x) * eng::Rad2Deg;
    }
    // Frames until the state moves on (at most `limit`).
    int FramesToNextState(int limit) {
        int n = 0;
        while (changes.empty() && n < limit) {
            Frames(1, kDt);
            ++n;
        }
        return n;
    }

    eng::Image* bar = nullptr;
    eng::RectTransform* title = nullptr;
    SplashScreen* splash = nullptr;
    std::vector<GameState> changes;
};

TEST_F(SplashScreenTest, HalfTimeHalfFillsTheBarAndPlacesTheTitleOnItsCurves) {
    Frames(90, kDt);  // 1.5 s of game time
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 1.0f / 180.0f);
    EXPECT_NEAR(title->anchoredPosition.x, kTitleAt.x, 1e-4f);
    EXPECT_NEAR(title->anchoredPosition.y, kTitleAt.y + 150.0f, 2.0f);
    EXPECT_NEAR(TitleTurn(), 15.0f, 0.2f);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(gsm->CurrentState(), GameState::SplashScreen);
}

TEST_F(SplashScreenTest, TheStateChangesOnceWhenTheDisplayTimeIsUp) {
    const int frames = FramesToNextState(1000);
    EXPECT_NEAR(frames * kDt, 3.0f, kDt);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], GameState::Game);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    Frames(240, kDt);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SplashScreenTest, ItCountsGameTimeSoAFasterClockEndsItSooner) {
    eng::Time::SetTimeScale(3.0f);
    const int frames = FramesToNextState(1000);
    EXPECT_NEAR(frames * kDt, 1.0f, kDt);
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
