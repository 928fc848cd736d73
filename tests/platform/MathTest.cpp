/*
 * Checks the geometry, curve, random and camera helpers against values worked out by hand, against
 * bounds, or by a round trip. The cases share no fixture, and only the camera test needs an
 * Engine. Random keeps its state behind static calls, so its test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include "platform/AnimationCurve.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MathUtil.h"
#include "platform/Random.h"

using namespace eng;

TEST(MathTest, RayMeetsPlane) {
    Plane ground(vec3(0, 1, 0), vec3(0));
    Ray down{vec3(1, 10, 2), glm::normalize(vec3(0, -1, 0))};
    float d = 0;
    ASSERT_TRUE(ground.Raycast(down, d));
    EXPECT_FLOAT_EQ(d, 10.0f);
    // A ray along the plane never meets it, and the next one would meet it only behind its origin;
    // both count as misses.
    Ray parallel{vec3(0, 1, 0), vec3(1, 0, 0)};
    EXPECT_FALSE(ground.Raycast(parallel, d));
    Ray away{vec3(0, 1, 0), vec3(0, 1, 0)};
    EXPECT_FALSE(ground.Raycast(away, d));
}

TEST(MathTest, PositionsAreEqualBelowTheSquaredDistanceLimit) {
    EXPECT_TRUE(Equal(vec3(1, 2, 3), vec3(1, 2, 3 + 5e-6f)));  // 2.5e-11
    // The squared distance here is about 1e-6, well above the limit.
    EXPECT_FALSE(Equal(vec3(1, 2, 3), vec3(1, 2, 3.001f)));
}

TEST(MathTest, LerpClampsItsFactor) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 0.25f), 2.5f);
}

TEST(CurveTest, EvaluatesHermiteKeysAndWraps) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(lin.Evaluate(5.0f), 4.0f);  // clamp after the last key
    EXPECT_FLOAT_EQ(lin.LastKeyTime(), 2.0f);
    // With keys from 0 to 2 and a slope of 2, looping takes 2.5 to time 0.5 and value 1. PingPong
    // runs back from the end to time 1.5 and value 3.
    lin.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(lin.Evaluate(2.5f), 1.0f, 1e-5);
    lin.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(lin.Evaluate(2.5f), 3.0f, 1e-5);
    AnimationCurve flat({{0, 1, 0, 0}, {1, 3, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(0.5f), 2.0f, 1e-5);  // symmetric ease
    // Zero tangents give 1 + 2 * (3 * 0.01 - 2 * 0.001) = 1.056 here, where a straight line would
    // give 1.2.
    EXPECT_LT(flat.Evaluate(0.1f), 1.2f);          // eases in
    AnimationCurve empty;
    EXPECT_EQ(empty.LastKeyTime(), 0.0f);
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirBounds) {
    Random::Seed(99);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Random::Range(2.0f, 3.0f));
    Random::Seed(99);
    // Compared exactly, since the same seed must repeat the same sequence bit for bit.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Range(2.0f, 3.0f), a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, while the float range below may return it.
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        float n = PerlinNoise(i * 0.37f, i * 0.11f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
    // An empty integer range gives back its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(CameraTest, ScreenRaysAndProjectionAgree) {
    Engine engine;
    GameObject* go = engine.CreateObject("cam");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    go->transform().localPosition = vec3(0, 10, -20);
    // Called after the position is set, because the direction to the target depends on it.
    go->transform().LookAt(vec3(0, 0, 0));
    vec3 world(3, 1, 2);
    vec3 s = cam->WorldToScreenPoint(world);
    Ray r = cam->ScreenPointToRay(vec2(s));
    // Projects the point onto the ray, which needs a direction of unit length. If the two
    // conversions agree, the ray passes through the point and the gap is almost zero.
    vec3 closest = r.origin + r.direction * glm::dot(world - r.origin, r.direction);
    EXPECT_LT(glm::length(closest - world), 1e-3f);
    // The centre of the screen looks along the camera's forward.
    Ray mid = cam->ScreenPointToRay(vec2(engine.screenWidth / 2.0f, engine.screenHeight / 2.0f));
    EXPECT_LT(glm::length(mid.direction - go->transform().forward()), 1e-5f);
    EXPECT_EQ(engine.mainCamera(), cam);
}
