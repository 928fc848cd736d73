// The rotator: free running, timed runs that switch themselves off, the start randomisation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "core/RotateSimple.h"

namespace {

constexpr float kDt = 0.1f;

class RotateSimpleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>();
        eng::Random::Seed(7);
    }
    RotateSimple* Make(const std::function<void(RotateSimple&)>& setup) {
        RotateSimple* r = nullptr;
        engine->Build([&] {
            object = engine->CreateObject("Spinning");
            r = object->AddComponent<RotateSimple>();
            setup(*r);
        });
        return r;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(kDt);
    }
    // The angle turned so far about z, in degrees (0..360).
    float AngleZ() const { return glm::degrees(glm::angle(object->transform().localRotation)); }
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* object = nullptr;
};

TEST_F(RotateSimpleTest, FreeRunningTurnsAtMinSpeedAboutTheNormalisedAxis) {
    Make([](RotateSimple& r) {
        r.axis = {0.0f, 0.0f, 4.0f};  // not unit length: only its direction counts
        r.minSpeed = 30.0f;
    });
    Frames(10);  // 1 s at 30 degrees per second
    EXPECT_NEAR(AngleZ(), 30.0f, 0.01f);
    eng::vec3 turned = object->transform().localRotation * eng::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);  // stayed in the xy plane: the axis was z
    EXPECT_TRUE(object->GetComponent<RotateSimple>()->enabled());
}

TEST_F(RotateSimpleTest, TimedRunOnASwitchedOffRotatorLastsItsTimePlusTheLeftoverAndResets) {
    RotateSimple* r = Make([](RotateSimple& r) {
        r.minSpeed = 10.0f;
        r.rotateForSeconds = true;
        r.rotateTime = 0.01f;  // what a finished run leaves behind
    });
    r->SetEnabled(false);
    r->RotateForSeconds(2.0f);
    EXPECT_TRUE(r->enabled());
    EXPECT_FLOAT_EQ(r->rotateTime, 2.01f);
    Frames(20);  // t = 2.0: still within 2.01
    EXPECT_TRUE(r->enabled());
    Frames(1);  // t = 2.1 > 2.01: off, reset
    EXPECT_FALSE(r->enabled());
    EXPECT_FLOAT_EQ(r->t, 0.0f);
    EXPECT_FLOAT_EQ(r->rotateTime, 0.01f);
    EXPECT_NEAR(AngleZ(), 21.0f, 0.01f);  // 21 frames of 1 degree
    Frames(5);
    EXPECT_NEAR(AngleZ(), 21.0f, 0.01f);  // off means still
}

TEST_F(RotateSimpleTest, LerpToSpeedRampsUpFromZeroInTimedMode) {
    RotateSimple* r = Make([](RotateSimple& r) {
        r.minSpeed = 100.0f;
        r.lerpToSpeed = true;
    });
    r->RotateForSeconds(1.0f);
    Frames(1);  // t was 0: no turn yet
    EXPECT_NEAR(AngleZ(), 0.0f, 1e-3f);
    Frames(1);  // t = 0.1: a tenth of the speed for one frame
    EXPECT_NEAR(AngleZ(), 1.0f, 1e-3f);
}

TEST_F(RotateSimpleTest, SetSpeedSetsTheBaseButSetRotationDoesNot) {
    RotateSimple* r = Make([](RotateSimple& r) { r.minSpeed = 10.0f; });
    Frames(1);
    r->SetSpeed(50.0f);
    EXPECT_FLOAT_EQ(r->baseSpeed, 50.0f);
    r->SetRotation(5.0f, {1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(r->baseSpeed, 50.0f);
    EXPECT_FLOAT_EQ(r->speed, 5.0f);
    Frames(1);  // every frame starts again from the base speed
    EXPECT_FLOAT_EQ(r->speed, 50.0f);
}

TEST_F(RotateSimpleTest, DisableAfterSettingRandomisesTheStartOnceAndStops) {
    RotateSimple* r = Make([](RotateSimple& r) {
        r.randomizeRotationOnStart = true;
        r.randomizeSpeedOnStart = true;
        r.startRotation = {0.0f, 0.0f, 180.0f};
        r.minSpeed = 20.0f;
        r.maxSpeed = 40.0f;
        r.DisableAfterSetting = true;
    });
    Frames(1);
    eng::quat start = object->transform().localRotation;
    EXPECT_FALSE(r->enabled());
    EXPECT_GE(r->speed, 20.0f);
    EXPECT_LE(r->speed, 40.0f);
    EXPECT_FLOAT_EQ(r->baseSpeed, r->speed);
    r->SetEnabled(true);  // switching on again turns it, without a second randomisation
    Frames(1);
    float turned =
        glm::degrees(glm::angle(glm::inverse(start) * object->transform().localRotation));
    EXPECT_NEAR(turned, r->speed * kDt, 1e-2f);
}

TEST_F(RotateSimpleTest, ATargetIsFacedInsteadOfRotating) {
    eng::GameObject* goal = engine->CreateObject("Goal");
    goal->transform().localPosition = {0.0f, 0.0f, 5.0f};
    RotateSimple* r = Make([&](RotateSimple& r) {
        r.minSpeed = 90.0f;
        r.axis = {0.0f, 1.0f, 0.0f};
    });
    r->SetTarget(&goal->transform());
    Frames(3);
    eng::vec3 f = object->transform().forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-4f);
}

}  // namespace
