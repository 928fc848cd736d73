/*
 * Runs a camera controller at 60 frames a second and checks its two timed actions, fading an
 * overlay image and moving the camera, each of which reports its end through a callback. The
 * fixture builds its own small engine with a camera and a canvas image, and hands the image to the
 * controller before the scene starts.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/CoreFixture.h"

namespace {
class CameraControllerTest : public ::testing::Test {
protected:
    eng::Engine engine;
    CameraController* controller = nullptr;
    eng::Image* overlay = nullptr;
    void SetUp() override {
        engine.Build([&] {
            eng::GameObject* cam = engine.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<eng::Camera>();
            controller = cam->AddComponent<CameraController>();
            eng::GameObject* canvas = engine.CreateObject("Canvas");
            canvas->AddComponent<eng::Canvas>();
            eng::GameObject* img = engine.CreateObject("Fade", &canvas->transform());
            img->AddComponent<eng::RectTransform>();
            overlay = img->AddComponent<eng::Image>();
            // Three different colour channels, so that a fade which touched more than the opacity
            // would show.
            overlay->color = eng::vec4(0.1f, 0.2f, 0.3f, 1.0f);
            controller->transitionImage = overlay;
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
};
}  // namespace

TEST_F(CameraControllerTest, FadeInClearsTheOverlayAndCallsBackHalfASecondLater) {
    int calls = 0;
    controller->Transition(1.0f, true, [&] { ++calls; });
    EXPECT_FLOAT_EQ(overlay->color.w, 1.0f);
    // 30 frames are half of the one-second fade, so opacity is near 0.5. The tolerance is just
    // under two frames of change, at 1/60 each.
    Frames(30);
    EXPECT_NEAR(overlay->color.w, 0.5f, 0.03f);
    Frames(32);
    EXPECT_FLOAT_EQ(overlay->color.w, 0.0f);
    EXPECT_FLOAT_EQ(overlay->color.x, 0.1f);  // only the opacity changes
    EXPECT_EQ(calls, 0);
    // The callback is due at 1.5 seconds, or 90 frames. After 62 frames it must not have run, and
    // after 93 it must have run once.
    Frames(31);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraControllerTest, FadeOutEndsOpaque) {
    controller->Transition(0.5f, false, nullptr);
    // A fade out starts by making the overlay clear at once, before any frame. The callback may be
    // null.
    EXPECT_FLOAT_EQ(overlay->color.w, 0.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(overlay->color.w, 1.0f);
}

TEST_F(CameraControllerTest, MoveEndsWithinOneFramesTravelAndCallsBackOnce) {
    int calls = 0;
    eng::vec3 target(0, 5, 10);
    controller->SetTargetPosition(1.5f, target, [&] { ++calls; });
    // 200 frames are over twice the 1.5 seconds of the move, which gives a repeated callback time
    // to show up.
    Frames(200);
    EXPECT_EQ(calls, 1);
    // The path is about 11.18 long, so one frame covers about 0.124; the camera may stop that far
    // from the target.
    float oneFrame = glm::length(target) / 1.5f / 60.0f;
    EXPECT_LE(glm::length(controller->transform().position() - target), oneFrame + 1e-4f);
}
