/*
 * Pins two behaviours of the render components without drawing. A star list depends on seed and
 * count and follows later changes to either. A text mesh raises its version when text or anchor
 * really changes, and keeps it for repeated values and for colour.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/StarField.h"
#include "platform/render/TextMesh.h"

namespace eng {
namespace {

TEST(StarField, SameSeedSameSkyAndStarsOnTheUnitSphere) {
    StarField a, b;
    a.count = b.count = 300;
    a.seed = b.seed = 9;
    ASSERT_EQ(a.stars().size(), 300u);
    for (std::size_t i = 0; i < a.stars().size(); ++i) {
        EXPECT_EQ(a.stars()[i].direction, b.stars()[i].direction);
        EXPECT_NEAR(glm::length(a.stars()[i].direction), 1.0f, 1e-4f);
        EXPECT_GE(a.stars()[i].brightness, 0.0f);
        EXPECT_LE(a.stars()[i].brightness, 1.0f);
    }
    vec3 first = a.stars()[0].direction;
    b.seed = 10;
    EXPECT_NE(b.stars()[0].direction, first);
    a.count = 50;
    EXPECT_EQ(a.stars().size(), 50u);
}

TEST(StarField, TwinkleStaysWithinItsAmount) {
    StarField f;
    f.count = 100;
    f.twinkle = 0.4f;
    for (const Star& s : f.stars())
        for (double t = 0; t < 10; t += 0.37) {
            // With twinkle at 0.4 the lowest allowed value is 1 - 0.4 = 0.6 of the star's own
            // brightness; 1e-6 absorbs float rounding.
            float b = f.BrightnessAt(s, t);
            EXPECT_LE(b, s.brightness + 1e-6f);
            EXPECT_GE(b, s.brightness * 0.6f - 1e-6f);
        }
}

TEST(TextMesh, OnlyRealChangesAskForANewLayout) {
    Engine engine;
    TextMesh* t = nullptr;
    engine.Build([&] { t = engine.CreateObject("Label")->AddComponent<TextMesh>(); });
    auto v = t->version();
    t->SetText("+5 Mass");
    EXPECT_GT(t->version(), v);
    v = t->version();
    t->SetText("+5 Mass");
    t->color = vec4(1, 1, 1, 0.5f);  // colour is not layout
    // This counts as no change only while MiddleCenter is the anchor a new mesh starts with, so a
    // different default would fail the version check below.
    t->SetAnchor(TextAnchor::MiddleCenter);
    EXPECT_EQ(t->version(), v);
    t->SetAnchor(TextAnchor::LowerLeft);
    EXPECT_GT(t->version(), v);
    EXPECT_EQ(t->anchorPivot(), vec2(0, 0));
    t->SetAnchor(TextAnchor::UpperRight);
    EXPECT_EQ(t->anchorPivot(), vec2(1, 1));
    t->SetAnchor(TextAnchor::MiddleCenter);
    EXPECT_EQ(t->anchorPivot(), vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace eng
