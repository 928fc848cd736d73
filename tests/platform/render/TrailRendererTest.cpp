/*
 * Flies an object through whole engine frames and checks which trail points are recorded, how they
 * age and when they run out. The fixture builds the object and steps once, so the first point lies
 * at the origin before a test begins. Tests then alternate Fly, which moves and steps, with
 * Points, which copies out the current trail from the oldest point to the head.
 */
#include "platform/render/TrailRenderer.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {
namespace {

class TrailFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Build([&] {
            trail = engine.CreateObject("Ship")->AddComponent<TrailRenderer>();
            trail->time = 1.0f;
            trail->minVertexDistance = 0.5f;
        });
        engine.Step(0.1f);  // starts, records the first point at the origin
    }
    // Moves the object by dx along x, one frame of dt per step.
    void Fly(int steps, float dx, float dt) {
        for (int i = 0; i < steps; ++i) {
            trail->transform().Translate(vec3(dx, 0, 0), Space::World);
            engine.Step(dt);
        }
    }
    std::vector<TrailPoint> Points() const {
        std::vector<TrailPoint> out;
        trail->GetPoints(out);
        return out;
    }

    Engine engine;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailFixture, RecordsAPointEachMinVertexDistance) {
    Fly(10, 0.2f, 0.05f);  // 2 units in 0.5 s
    auto pts = Points();
    // Points at 0, 0.6, 1.2, 1.8 (every third step) and the head at 2.0.
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_NEAR(pts.front().position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(pts.back().position.x, 2.0f, 1e-4f);
    EXPECT_EQ(pts.back().age, 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        EXPECT_GT(pts[i].position.x, pts[i - 1].position.x);
        EXPECT_LE(pts[i].age, pts[i - 1].age);  // oldest first
    }
    EXPECT_NEAR(pts.front().age, 0.5f, 1e-4f);
}

TEST_F(TrailFixture, DropsPointsOlderThanItsTime) {
    Fly(10, 0.2f, 0.05f);
    // The point at 0 is now 0.5 + 0.6 = 1.1 s old and gone. The one at 0.6 was recorded after 0.15
    // s, so it is about 0.95 s old and becomes the front.
    Fly(12, 0.0f, 0.05f);  // hover 0.6 s: the first points are older than 1 s now
    auto pts = Points();
    for (const TrailPoint& p : pts)
        EXPECT_LE(p.age, trail->time + 1e-4f);
    EXPECT_GT(pts.front().position.x, 0.5f);
    Fly(30, 0.0f, 0.05f);
    // Everything recorded has expired; only the newest recorded point (just renewed) or none.
    for (const TrailPoint& p : Points())
        EXPECT_LE(p.age, trail->time + 1e-4f);
}

TEST_F(TrailFixture, NotEmittingStopsRecordingAndTheTrailRunsOut) {
    Fly(5, 0.2f, 0.05f);
    trail->emitting = false;
    // Moves from 1.0 on to 2.0 without emitting, so a point beyond 1.05 would have been recorded
    // after the switch.
    Fly(5, 0.2f, 0.05f);
    auto pts = Points();
    ASSERT_FALSE(pts.empty());
    for (const TrailPoint& p : pts)
        EXPECT_LT(p.position.x, 1.05f);
    // 25 frames of 0.05 s make 1.25 s, longer than the 1 s lifetime, so even the newest point
    // expires.
    Fly(25, 0.0f, 0.05f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailFixture, ClearForgetsEverything) {
    Fly(10, 0.2f, 0.05f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // A jump right after clearing shows that no earlier position is kept: a leftover point would
    // make the count two.
    trail->transform().SetPosition(vec3(50, 0, 0));
    engine.Step(0.05f);
    auto pts = Points();
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_NEAR(pts[0].position.x, 50.0f, 1e-4f);
}

TEST_F(TrailFixture, WidthAndColourFollowAge) {
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->startColor = vec4(1, 1, 1, 1);
    trail->endColor = vec4(1, 1, 1, 0);
    EXPECT_FLOAT_EQ(trail->WidthForAge(0.0f), 1.0f);
    // Age is taken as a share of the trail's time, here 1 s, so 0.5 s is halfway; beyond the end
    // the width stays at endWidth.
    EXPECT_FLOAT_EQ(trail->WidthForAge(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(trail->WidthForAge(5.0f), 0.0f);
    EXPECT_FLOAT_EQ(trail->ColorForAge(0.25f).a, 0.75f);
}

TEST_F(TrailFixture, AgesRunOnGameTime) {
    Fly(3, 0.2f, 0.05f);
    Time::SetTimeScale(0.0f);
    float age = Points().front().age;
    // At time scale 0 these 20 frames add no game time, so the front point keeps its age.
    Fly(20, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(Points().front().age, age);
}

}  // namespace
}  // namespace eng
