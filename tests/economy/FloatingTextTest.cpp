/*
 * Plays floating texts in a small engine stepped by hand. UpdateText sets the words and, on an
 * active object, begins the animation. Each step then sets the scale to the curve's value times
 * finalScale and moves the object by its velocity, until the last key's time sends it back to the
 * pool. The fixture pools one text with a one-second curve and one whose curve ends at time 0, and
 * it needs a main camera because the texts turn relative to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ObjectPool.h"
#include "economy/FloatingText.h"
#include "platform/AnimationCurve.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/TextMesh.h"

namespace {

class FloatingTextTest : public ::testing::Test {
protected:
    // A quarter is exact in binary, so four steps add up to exactly 1, the last key's time, with
    // no rounding to push the end into a fifth step.
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        engine.Build([&] {
            eng::GameObject* cam = engine.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<eng::Camera>();
            cam->transform().localPosition = {0, 0, -20};
            // Assigned before the templates are made, because MakeTemplate stores this pointer in
            // each of them.
            pool = engine.CreateObject("Pool")->AddComponent<ObjectPool>();
            // Linear rises from 0 at time 0 to 2 at time 1, while Constant starts and ends at time
            // 0. With one copy per id, an idle count of 1 means that copy is back.
            pool->objectsToPool = {
                {"Floating Text", 1, MakeTemplate(eng::AnimationCurve::Linear(0, 0, 1, 2))},
                {"Instant Text", 1, MakeTemplate(eng::AnimationCurve::Constant(0, 0, 1))}};
        });
        // Gives the engine a last frame of 0.25 seconds, which the immediate first step of
        // UpdateText uses for its movement.
        engine.Step(kFrame);
    }

    eng::GameObject* MakeTemplate(eng::AnimationCurve curve) {
        eng::GameObject* t = engine.CreateTemplate("Text");
        auto* mesh = t->AddComponent<eng::TextMesh>();
        auto* floating = t->AddComponent<FloatingText>();
        floating->text = mesh;
        floating->displayAnim = curve;
        floating->objectPool = pool;
        return t;
    }

    FloatingText* Take(const char* id) {
        eng::GameObject* go = pool->GetFromPool(id);
        go->SetActive(false);  // callers of UpdateText(text) hand it over switched off
        return go->GetComponent<FloatingText>();
    }

    eng::Engine engine;
    ObjectPool* pool = nullptr;
};

TEST_F(FloatingTextTest, GrowsAlongTheCurveDriftsAndGoesBackToThePool) {
    FloatingText* ft = pool->GetFromPool("Floating Text")->GetComponent<FloatingText>();
    ft->transform().localPosition = {1, 2, 3};
    ft->UpdateText("1.23k", 0.5f, {0, 4, 0});
    EXPECT_EQ(ft->text->text(), "1.23k");
    EXPECT_TRUE(ft->isPlaying);
    // The first step ran at once, with the last frame's duration: t = 0, moved 4 x 0.25.
    EXPECT_FLOAT_EQ(ft->transform().localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(ft->transform().localPosition.y, 3.0f);

    ft->UpdateText("12", 0.5f, {0, 4, 0});  // restarted, not run twice
    engine.Step(kFrame);
    EXPECT_EQ(ft->text->text(), "12");
    // At t = 0.25 the curve gives 0.5, and finalScale halves that to 0.25.
    EXPECT_FLOAT_EQ(ft->transform().localScale.x, 2.0f * 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(ft->transform().localScale.z, 2.0f * 0.25f * 0.5f);
    // Three moves of 1 from y = 2: one in each UpdateText call and one in the engine step.
    // Restarting resets the time but not the position.
    EXPECT_FLOAT_EQ(ft->transform().localPosition.y, 3.0f + 2 * 1.0f);

    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_TRUE(ft->gameObject()->activeSelf());
    engine.Step(kFrame);  // t reaches the last key's time
    EXPECT_FALSE(ft->isPlaying);
    EXPECT_FALSE(ft->gameObject()->activeSelf());
    EXPECT_EQ(ft->transform().parent(), &pool->transform());
    EXPECT_EQ(pool->IdleCount("Floating Text"), 1);
}

// This overload stores the words but leaves activation to its caller.
TEST_F(FloatingTextTest, TheScaledUpdateLeavesAnInactiveTextAlone) {
    FloatingText* ft = Take("Floating Text");
    ft->UpdateText("3", 2.0f, {1, 0, 0});
    EXPECT_EQ(ft->text->text(), "3");
    EXPECT_FALSE(ft->isPlaying);
    EXPECT_FALSE(ft->gameObject()->activeSelf());
}

TEST_F(FloatingTextTest, ThePlainUpdateActivatesWithScaleOneAndNoDrift) {
    FloatingText* ft = Take("Floating Text");
    // Left-over values from an earlier use, which the plain overload must overwrite.
    ft->finalScale = 7.0f;
    ft->velocity = {1, 1, 1};
    ft->UpdateText("5");
    EXPECT_TRUE(ft->gameObject()->activeInHierarchy());
    EXPECT_EQ(ft->finalScale, 1.0f);
    EXPECT_EQ(ft->velocity, eng::vec3(0.0f));
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(ft->transform().localScale.y, 0.5f);
}

// The first step runs inside UpdateText and already stands at the last key, so the text is back in
// the pool before the call returns.
TEST_F(FloatingTextTest, ACurveEndingAtZeroReturnsAtOnce) {
    FloatingText* ft = Take("Instant Text");
    ft->UpdateText("now");
    EXPECT_FALSE(ft->isPlaying);
    EXPECT_FALSE(ft->gameObject()->activeSelf());
    EXPECT_EQ(pool->IdleCount("Instant Text"), 1);
}

TEST_F(FloatingTextTest, SwitchedOffWithItsParentItReturnsAtOnceAndCanBeUsedAgain) {
    eng::GameObject* planet = engine.CreateObject("Planet");
    FloatingText* ft = Take("Floating Text");
    ft->transform().SetParent(&planet->transform());
    ft->UpdateText("8");
    engine.Step(kFrame);
    ASSERT_TRUE(ft->isPlaying);

    planet->SetActive(false);
    EXPECT_FALSE(ft->isPlaying);
    EXPECT_EQ(pool->IdleCount("Floating Text"), 1);
    EXPECT_EQ(ft->transform().parent(), &planet->transform());  // parent left alone

    // Planet is still switched off here, so the text can be active in the hierarchy only because
    // taking it from the pool detached it.
    eng::GameObject* again = pool->GetFromPool("Floating Text");
    EXPECT_EQ(again, ft->gameObject());
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().parent(), nullptr);
}

TEST_F(FloatingTextTest, FacesAwayFromTheCamera) {
    FloatingText* ft = Take("Floating Text");
    // Off the camera's axis, so a text that merely faced along z would fail. The direction away
    // from the camera is (6, -3, 24) before normalizing.
    ft->transform().localPosition = {6, -3, 4};
    ft->UpdateText("9");
    engine.Step(kFrame);
    const eng::vec3 away = glm::normalize(ft->transform().position() - eng::vec3(0, 0, -20));
    const eng::vec3 forward = ft->transform().forward();
    EXPECT_NEAR(forward.x, away.x, 1e-4);
    EXPECT_NEAR(forward.y, away.y, 1e-4);
    EXPECT_NEAR(forward.z, away.z, 1e-4);
}

}  // namespace
