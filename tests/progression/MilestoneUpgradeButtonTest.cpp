/*
 * Checks that a pointer press in the scene reaches the milestone object under it, and that the
 * object's look can be switched off and back on. A press goes from a world position through the
 * camera to a screen point, then as pointer events through the engine's frames to OnClick.
 * Materials are compared as shared pointers, so a test sees exactly which material sits in which
 * slot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "progression/MilestoneUpgradeButton.h"

namespace {

using eng::PointerPhase;

// A camera looking at two milestone objects, each a two-slot mesh with a sphere to press.
class MilestoneUpgradeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GameObject* c = engine.CreateObject("cam");
        c->tag = "MainCamera";
        cam = c->AddComponent<eng::Camera>();
        c->transform().localPosition = eng::vec3(0, 0, -10);
        left = Make("Left", eng::vec3(-3, 0, 0));
        right = Make("Right", eng::vec3(3, 0, 0));
        // Runs a first frame before a test presses anything or reads Renderer, which the fixture
        // does not assign itself.
        engine.Step(1.0f / 60.0f);
    }
    MilestoneUpgradeButton* Make(const char* name, eng::vec3 at) {
        eng::GameObject* go = engine.CreateObject(name);
        go->transform().localPosition = at;
        // With radius 1 the spheres at x = -3 and x = 3 reach to -2 and 2, so a press at the
        // origin falls between them.
        go->AddComponent<eng::SphereCollider>()->radius = 1.0f;
        auto* renderer = go->AddComponent<eng::MeshRenderer>();
        renderer->materials = {own, overlay};
        return go->AddComponent<MilestoneUpgradeButton>();
    }
    void Press(eng::vec3 at) {
        const eng::vec2 p(cam->WorldToScreenPoint(at));
        // Down and Up go into separate frames, as in a real tap, and the click has been raised by
        // the time this returns.
        engine.input().PushPointer(PointerPhase::Down, 0, p);
        engine.Step(1.0f / 60.0f);
        engine.input().PushPointer(PointerPhase::Up, 0, p);
        engine.Step(1.0f / 60.0f);
    }

    eng::Engine engine;
    eng::Camera* cam = nullptr;
    std::shared_ptr<eng::Material> own = eng::Material::Create(eng::Material::kUnlit);
    std::shared_ptr<eng::Material> overlay = eng::Material::Create(eng::Material::kTransparent);
    // Same kind as own but a separate object, so a slot that holds inactive cannot be mistaken for
    // one that holds own.
    std::shared_ptr<eng::Material> inactive = eng::Material::Create(eng::Material::kUnlit);
    MilestoneUpgradeButton* left = nullptr;
    MilestoneUpgradeButton* right = nullptr;
};

}  // namespace

TEST_F(MilestoneUpgradeButtonTest, APressOnTheObjectRaisesItsOwnClickOnly) {
    int leftClicks = 0, rightClicks = 0;
    left->OnClick.SubscribeForever([&] { ++leftClicks; });
    right->OnClick.SubscribeForever([&] { ++rightClicks; });
    Press(eng::vec3(-3, 0, 0));
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
    Press(eng::vec3(3, 0, 0));
    EXPECT_EQ(rightClicks, 1);
    // Between the two objects nothing is hit.
    Press(eng::vec3(0, 0, 0));
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(MilestoneUpgradeButtonTest, APressWithNobodyListeningDoesNothing) {
    Press(eng::vec3(-3, 0, 0));
    EXPECT_TRUE(left->OnClick.Empty());
}

TEST_F(MilestoneUpgradeButtonTest, DeactivateFillsEverySlotAndActivateRestoresTheOwnLook) {
    ASSERT_EQ(left->Renderer, left->gameObject()->GetComponent<eng::MeshRenderer>());
    left->Deactivate(inactive);
    EXPECT_EQ(left->Renderer->materials,
              (std::vector<std::shared_ptr<eng::Material>>{inactive, inactive}));
    // The other object keeps its look.
    EXPECT_EQ(right->Renderer->materials,
              (std::vector<std::shared_ptr<eng::Material>>{own, overlay}));
    left->Activate();
    EXPECT_EQ(left->Renderer->materials,
              (std::vector<std::shared_ptr<eng::Material>>{own, overlay}));
}

TEST_F(MilestoneUpgradeButtonTest, ACopyHasItsOwnRendererAndNoListeners) {
    int originalClicks = 0, copyClicks = 0;
    left->OnClick.SubscribeForever([&] { ++originalClicks; });
    // The copy is made after the listener is added, so an empty OnClick on it shows that listeners
    // are not carried over. Its place is about 4.2 away from either original, so the spheres do
    // not overlap and the press hits the copy alone.
    eng::GameObject* copyGo =
        engine.Instantiate(left->gameObject(), eng::vec3(0, 3, 0), eng::quat(1, 0, 0, 0));
    auto* copy = copyGo->GetComponent<MilestoneUpgradeButton>();
    ASSERT_NE(copy, nullptr);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(copy->Renderer, copyGo->GetComponent<eng::MeshRenderer>());
    EXPECT_TRUE(copy->OnClick.Empty());
    copy->OnClick.SubscribeForever([&] { ++copyClicks; });
    Press(eng::vec3(0, 3, 0));
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
}
