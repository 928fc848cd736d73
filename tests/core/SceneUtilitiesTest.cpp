// The small components the scenes place for effects: particles drawn into their origin,
// bobbing, following, a camera drawing into a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/BounceEffect.h"
#include "core/FollowObject.h"
#include "core/RenderTextureGenerator.h"
#include "core/VacuumParticles.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/CoreFixture.h"

namespace {

// At this step 60 frames make one second, which the waiting times below rely on.
constexpr float kDt = 1.0f / 60.0f;

void Frames(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i)
        engine.Step(kDt);
}

// A particle effect that emits only when told, with a VacuumParticles of default settings.
class VacuumTest : public ::testing::Test {
protected:
    // No emission over time and no start speed: particles come from the tests alone, and their
    // motion from the suction alone. The closing frame lets VacuumParticles write its settings to
    // the shape.
    void SetUp() override {
        engine.Build([&] {
            eng::GameObject* go = engine.CreateObject("Inflow");
            system = go->AddComponent<eng::ParticleSystem>();
            system->emission.rateOverTime = eng::MinMaxCurve(0.0f);
            system->main.startSpeed = eng::MinMaxCurve(0.0f);
            system->shape.shapeType = eng::ShapeType::Circle;
            system->shape.emitFromShell = true;
            vacuum = go->AddComponent<VacuumParticles>();
        });
        Frames(engine, 1);
    }
    eng::Particle At(eng::vec3 p) {
        eng::Particle particle;
        particle.position = p;
        // Far longer than a test runs, so a particle that vanishes was ended by the suction and
        // not by age.
        particle.startLifetime = particle.remainingLifetime = 100.0f;
        return particle;
    }

    eng::Engine engine;
    eng::ParticleSystem* system = nullptr;
    VacuumParticles* vacuum = nullptr;
};

// Lifetime is distance over speed: 10 units at 5 per second give 2 s, so a particle dies as it
// arrives.
TEST_F(VacuumTest, AParticleBornOnTheShapeArrivesAtTheOriginAfterItsTravelTimeAndDies) {
    EXPECT_EQ(system->shape.position, eng::vec3(0, 0, 10));
    EXPECT_EQ(system->shape.radius, 1.0f);
    EXPECT_EQ(system->main.startLifetime.Evaluate(0.0f, 0.5f), 2.0f);
    system->Emit(1);
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_NEAR(system->particles()[0].position.z, 10.0f, 1e-4f);
    Frames(engine, 60);
    ASSERT_EQ(system->particleCount(), 1);
    // Half way after a second (its first step still has the speed it was born with).
    EXPECT_NEAR(system->particles()[0].position.z, 5.0f, 2 * 5.0f * kDt);
    // 122 frames in all, about 2.03 s and so just past the lifetime.
    Frames(engine, 62);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(VacuumTest, ParticlesAtOrBehindTheOriginDieAtTheNextStep) {
    // The second particle sits exactly at z = 0 but off to the side, showing that depth alone
    // decides arrival. The third moves 5/60, about 0.08, per frame and is still on its way after
    // two.
    system->SetParticles({At({0, 0, -0.5f}), At({0.3f, 0, 0.0f}), At({0, 0, 1.0f})});
    Frames(engine, 1);  // the suction marks the arrived ones
    Frames(engine, 1);  // the effect drops them
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_GT(system->particles()[0].remainingLifetime, 90.0f);
}

TEST_F(VacuumTest, SuctionHeadsForTheOriginWithAWobbleThatFadesOnTheWay) {
    // x and y get different values, so mixing up the two axes would show.
    vacuum->sinFrequency = {1.0f, 3.0f};
    vacuum->sinMultiplier = {1.0f, 0.5f};
    struct Case {
        eng::vec3 p;
        float t;
        float k;          // the wobble's share at this distance
        eng::vec2 aside;  // the straight path's own sideways speed
    };
    // The share is the square of z over the shape's distance of 10: z = 5 gives 0.25 and z = 2.5
    // gives 0.0625. The sideways speed is -5 times the offset over z, so an offset of 2 at z = 2.5
    // gives -4.
    const Case cases[] = {
        {{0, 0, 10}, 0.0f, 1.0f, {0, 0}},
        {{0, 0, 5}, 2.0f, 0.25f, {0, 0}},
        {{1, 0, 5}, 2.0f, 0.25f, {-1, 0}},  // from (1, 0, 5) the way in drifts 1 in x per 5 in z
        {{0, 2, 2.5f}, 1.0f, 0.0625f, {0, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.z);
        // Third case for x: -1 + 0.25 * sin(5 + 2) * 5 is about -0.18. The speed along z stays at
        // -5 whatever the wobble does.
        const eng::vec3 v = vacuum->Suction(c.p, c.t);
        EXPECT_FLOAT_EQ(v.z, -5.0f);
        EXPECT_NEAR(v.x, c.aside.x + c.k * 1.0f * std::sin(c.p.z + c.t * 1.0f) * 5.0f, 1e-4f);
        EXPECT_NEAR(v.y, c.aside.y + c.k * 0.5f * std::sin(c.p.z + c.t * 3.0f) * 5.0f, 1e-4f);
    }
}

TEST_F(VacuumTest, ChangedShapeSettingsReachTheShapeOnTheNextFrame) {
    vacuum->shapeZ = 4.0f;
    vacuum->shapeRad = 2.5f;
    // Setting the fields alone changes nothing yet; the values are copied during a frame.
    EXPECT_EQ(system->shape.position.z, 10.0f);
    Frames(engine, 1);
    EXPECT_EQ(system->shape.position, eng::vec3(0, 0, 4));
    EXPECT_EQ(system->shape.radius, 2.5f);
    // The lifetime follows the new distance: 4 / 5 = 0.8 s.
    EXPECT_FLOAT_EQ(system->main.startLifetime.Evaluate(0.0f, 0.5f), 0.8f);
}

// Checks both kinds of object: a plain one moves its local position, a UI element its anchored
// position.
TEST(BounceEffectTest, ItsObjectRisesByTheCurveReadAtTheGameClock) {
    eng::Engine engine;
    BounceEffect* plain = nullptr;
    BounceEffect* element = nullptr;
    eng::RectTransform* rt = nullptr;
    engine.Build([&] {
        eng::GameObject* go = engine.CreateObject("Bobbing");
        go->transform().localPosition = {1, 2, 3};
        plain = go->AddComponent<BounceEffect>();
        eng::GameObject* ui = engine.CreateObject("BobbingIcon");
        rt = ui->AddComponent<eng::RectTransform>();
        rt->anchoredPosition = {40, 50};
        element = ui->AddComponent<BounceEffect>();
    });
    for (BounceEffect* b : {plain, element}) {
        b->displacement = 2.0f;
        b->animation = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
    Frames(engine, 30);
    // About 0.5 s in, the line from 0 to 1 reads 0.5, and times the displacement of 2 gives a lift
    // of 1: y goes from 2 to 3, and from 50 to 51 on the element.
    const float lift = 2.0f * static_cast<float>(engine.time().time);
    EXPECT_NEAR(plain->transform().localPosition.x, 1.0f, 1e-5f);
    EXPECT_NEAR(plain->transform().localPosition.y, 2.0f + lift, 1e-4f);
    EXPECT_NEAR(plain->transform().localPosition.z, 3.0f, 1e-5f);
    EXPECT_NEAR(rt->anchoredPosition.y, 50.0f + lift, 1e-4f);
    EXPECT_EQ(rt->anchoredPosition.x, 40.0f);
    Frames(engine, 60);  // past the curve's end it holds its last value
    // The lift is added to the starting height and not to the last frame's: 2 + 2 * 1 = 4, however
    // many frames have passed.
    EXPECT_NEAR(plain->transform().localPosition.y, 4.0f, 1e-4f);
}

TEST(FollowObjectTest, ItTakesTheTargetsWorldPositionAndStaysWithoutOne) {
    eng::Engine engine;
    FollowObject* follower = nullptr;
    eng::GameObject* target = nullptr;
    engine.Build([&] {
        eng::GameObject* parent = engine.CreateObject("Parent");
        // The offset parent separates world from local position: the target is at (1, 2, 3)
        // locally but at (11, 2, 3) in the world.
        parent->transform().localPosition = {10, 0, 0};
        target = engine.CreateObject("Target", &parent->transform());
        target->transform().localPosition = {1, 2, 3};
        eng::GameObject* go = engine.CreateObject("Follower");
        go->transform().localPosition = {-5, -5, -5};
        follower = go->AddComponent<FollowObject>();
    });
    Frames(engine, 2);
    EXPECT_EQ(follower->transform().position(), eng::vec3(-5, -5, -5));
    follower->target = target;
    // One frame is enough, so the follower jumps to the target without easing.
    Frames(engine, 1);
    EXPECT_EQ(follower->transform().position(), eng::vec3(11, 2, 3));
    // With the target destroyed, the follower keeps the last position it took and does not return
    // to its start.
    engine.Destroy(target);
    Frames(engine, 2);
    EXPECT_EQ(follower->transform().position(), eng::vec3(11, 2, 3));
}

TEST(RenderTextureGeneratorTest, TheCameraDrawsIntoAScreenSizedPictureTheImageShows) {
    eng::Engine engine;
    // Set before the scene is built, because the picture takes its size from the screen when it is
    // made.
    engine.SetScreenSize(720, 1280);
    eng::Camera* camera = nullptr;
    eng::Image* image = nullptr;
    RenderTextureGenerator* generator = nullptr;
    engine.Build([&] {
        camera = engine.CreateObject("Preview Camera")->AddComponent<eng::Camera>();
        eng::GameObject* view = engine.CreateObject("Preview");
        view->AddComponent<eng::RectTransform>();
        image = view->AddComponent<eng::Image>();
        generator = view->AddComponent<RenderTextureGenerator>();
        generator->input = camera;
        generator->output = image;
    });
    // No frame has been stepped, so the texture is made while the scene is built. ASSERT ends the
    // test here on null, as the lines below dereference it.
    ASSERT_NE(generator->texture, nullptr);
    EXPECT_EQ(generator->texture->width, 720);
    EXPECT_EQ(generator->texture->height, 1280);
    EXPECT_FALSE(generator->texture->depthBuffer);
    EXPECT_EQ(camera->targetTexture, generator->texture);
    // The image finds the picture by name: the "rt:" prefix followed by the texture's own name.
    EXPECT_EQ(image->sprite, "rt:" + generator->texture->name);
}

}  // namespace
