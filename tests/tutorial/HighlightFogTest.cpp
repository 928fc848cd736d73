// The highlight fog: reveal coordinates, registered highlights, the easing hole and its pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tutorial/HighlightFog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class HighlightFogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>();
        engine->SetScreenSize(1080, 1920);
        engine->Build([&] {
            eng::GameObject* cam = engine->CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<eng::Camera>();
            centre = engine->CreateObject("Centre");
            centre->transform().localPosition = eng::vec3(540.0f, 960.0f, 0.0f);
            corner = engine->CreateObject("Corner");
            fog = cam->AddComponent<HighlightFog>();
            // The fixture's own fog: the rule, not the shipped look.
            fog->radius = 0.2f;
            fog->focusSpeed = 1.0f;
            fog->softness = 0.05f;
            fog->highlights = {{"centre", &centre->transform(), HighlightType::Screen, 0.1f},
                               {"corner", &corner->transform(), HighlightType::Screen, 0.3f}};
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* centre = nullptr;
    eng::GameObject* corner = nullptr;
    HighlightFog* fog = nullptr;
};

TEST_F(HighlightFogTest, RevealCoordinatesOnAPortraitScreen) {
    struct Case {
        eng::vec2 pixel, size, reveal;
    };
    const std::vector<Case> cases{
        {{540, 960}, {1080, 1920}, {0.5f, 0.5f}},
        {{0, 0}, {1080, 1920}, {0.21875f, 0.0f}},
        {{1080, 1920}, {1080, 1920}, {0.78125f, 1.0f}},
        // Past the edge x stays on the screen.
        {{-300, 960}, {1080, 1920}, {0.21875f, 0.5f}},
        // Landscape: one unit is still the height, so the left edge lies left of 0.
        {{0, 540}, {1920, 1080}, {-0.38888889f, 0.5f}},
    };
    for (const Case& c : cases) {
        eng::vec2 r = HighlightFog::ToReveal(c.pixel, c.size);
        EXPECT_NEAR(r.x, c.reveal.x, 1e-5f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(r.y, c.reveal.y, 1e-5f) << c.pixel.x << "," << c.pixel.y;
    }
}

TEST_F(HighlightFogTest, ShowingAHighlightPlacesTheHoleAtOnceAndItClosesToItsRadius) {
    Frames(1);
    EXPECT_FALSE(fog->ShouldDraw());  // off at the start: the hole is wider than the screen
    fog->ShowHighlight("corner");
    EXPECT_NEAR(fog->highlightPoint.x, 0.21875f, 1e-5f);
    EXPECT_NEAR(fog->highlightPoint.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(fog->radius, 0.3f);
    fog->ShowHighlight("centre");
    EXPECT_NEAR(fog->highlightPoint.x, 0.5f, 1e-5f);
    EXPECT_NEAR(fog->highlightPoint.y, 0.5f, 1e-5f);
    // One frame at 60 a second closes about 1.7 % of the gap.
    const float before = fog->currentRadius;
    Frames(1);
    EXPECT_NEAR(before - fog->currentRadius, (before - 0.1f) / 60.0f, 1e-5f);
    EXPECT_FALSE(fog->ShouldDraw());  // still wider than the screen
    Frames(600);
    EXPECT_NEAR(fog->currentRadius, 0.1f, 1e-3f);
    EXPECT_TRUE(fog->ShouldDraw());
    // The drawn radius breathes by at most half a hundredth.
    const eng::vec4 v = fog->material->GetVector("_Highlight");
    EXPECT_LE(std::fabs(v.z - fog->currentRadius), 0.005f + 1e-6f);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
}

TEST_F(HighlightFogTest, AnUnknownHighlightChangesNothing) {
    fog->ShowHighlight("centre");
    Frames(30);
    const eng::vec3 point = fog->highlightPoint;
    const float radius = fog->radius;
    fog->ShowHighlight("nowhere");
    EXPECT_EQ(fog->highlightPoint, point);
    EXPECT_FLOAT_EQ(fog->radius, radius);
}

TEST_F(HighlightFogTest, TheHoleFollowsItsTargetAndHidingOpensItWithoutPassingTheEdge) {
    fog->ShowCustomHighlight(&corner->transform(), 0.2f, HighlightType::Screen);
    Frames(60);
    EXPECT_NEAR(fog->highlightPoint.x, 0.21875f, 1e-5f);
    corner->transform().localPosition = eng::vec3(540.0f, 480.0f, 0.0f);
    Frames(1);
    EXPECT_NEAR(fog->highlightPoint.x, 0.5f, 1e-5f);
    EXPECT_NEAR(fog->highlightPoint.y, 0.25f, 1e-5f);
    fog->Hide();
    Frames(2000);
    EXPECT_LT(fog->currentRadius, HighlightFog::kOpen);
    EXPECT_GT(fog->currentRadius, 1.49f);
}

}  // namespace
