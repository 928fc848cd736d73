// Trigger overlaps found by the per-frame sweep: the same pairs as testing every pair, and the
// events raised in the order of the collider list whatever the colliders' places.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

using namespace eng;

namespace {

class EnterLog : public Component {
    ENG_COMPONENT(EnterLog)
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject()->name + ">" + other.gameObject()->name);
    }
};

}  // namespace

TEST(Physics, TheSweepFindsEveryOverlapOfTestingEveryPair) {
    // Spheres and boxes under rotated and scaled parents, many of them just touching along x.
    Engine engine;
    std::mt19937 random(7);
    auto range = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<Collider*> all;
    GameObject* tilted = engine.CreateObject("tilted");
    tilted->transform().localRotation = Euler(vec3(0, 35, 50));
    tilted->transform().localScale = vec3(2.5f, 0.5f, 1.0f);
    GameObject* flat = engine.CreateObject("flat");
    flat->transform().localScale = vec3(0.25f);
    for (int i = 0; i < 120; ++i) {
        Transform* parent = i % 3 == 0   ? &tilted->transform()
                            : i % 3 == 1 ? &flat->transform()
                                         : nullptr;
        GameObject* go = engine.CreateObject("c" + std::to_string(i), parent);
        go->transform().localPosition =
            vec3(range(-20.0f, 20.0f), range(-3.0f, 3.0f), range(-3.0f, 3.0f));
        go->transform().localRotation = Euler(vec3(range(0.0f, 360.0f), 0, 45));
        if (i % 2 == 0) {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = range(0.2f, 2.0f);
            all.push_back(s);
        } else {
            auto* b = go->AddComponent<BoxCollider>();
            b->size = vec3(range(0.1f, 6.0f), range(0.1f, 2.0f), 0.05f);
            b->center = vec3(range(-1.0f, 1.0f), 0, 0);
            all.push_back(b);
        }
    }
    // Two spheres exactly touching along x, and a sphere touching a box's face.
    GameObject* left = engine.CreateObject("left");
    left->transform().localPosition = vec3(40, 0, 0);
    left->AddComponent<SphereCollider>()->radius = 1.0f;
    GameObject* right = engine.CreateObject("right");
    right->transform().localPosition = vec3(42, 0, 0);
    right->AddComponent<SphereCollider>()->radius = 1.0f;
    GameObject* wall = engine.CreateObject("wall");
    wall->transform().localPosition = vec3(44, 0, 0);
    wall->AddComponent<BoxCollider>()->size = vec3(2, 2, 2);
    for (GameObject* go : {left, right, wall})
        all.push_back(go->GetComponent<Collider>());
    auto check = [&](const char* when) {
        engine.Step(0.016f);
        int overlapping = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                bool expected =
                    (all[i]->isTrigger || all[j]->isTrigger) && Physics::Overlaps(*all[i], *all[j]);
                overlapping += expected;
                EXPECT_EQ(engine.physics().AreOverlapping(all[i], all[j]), expected)
                    << when << ": " << all[i]->gameObject()->name << " / "
                    << all[j]->gameObject()->name;
            }
        EXPECT_GT(overlapping, 20) << when;  // the scatter is dense enough to mean something
    };
    check("first frame");
    check("nothing moved");
    // Pairs whose colliders stand still are not tested again: every change a test reads must
    // still show, whether made to the transform, a parent or the collider itself.
    for (std::size_t i = 0; i < all.size(); i += 5) {
        switch (i / 5 % 5) {
            case 0:
                all[i]->transform().localPosition.x += range(-2.0f, 2.0f);
                break;
            case 1:
                if (auto* b = ComponentAs<BoxCollider>(all[i])) b->size *= 1.8f;
                if (auto* sphere = ComponentAs<SphereCollider>(all[i])) sphere->radius *= 1.8f;
                break;
            case 2:
                all[i]->center += vec3(0.7f, -0.4f, 0);
                break;
            case 3:
                all[i]->transform().localRotation = Euler(vec3(0, 0, range(0.0f, 90.0f)));
                break;
            case 4:
                all[i]->isTrigger = false;
                break;
        }
    }
    check("some changed");
    tilted->transform().localScale = vec3(1.5f, 1.0f, 1.0f);
    check("a parent changed");
    // Pairs of plain colliders are not tracked; once a side is a trigger again they are.
    for (std::size_t i = 0; i < 60; ++i)
        all[i]->isTrigger = false;
    check("plain colliders");
    for (std::size_t i = 0; i < 60; ++i)
        all[i]->isTrigger = true;
    check("triggers again");
    EXPECT_TRUE(engine.physics().AreOverlapping(left->GetComponent<Collider>(),
                                                right->GetComponent<Collider>()));
    EXPECT_TRUE(engine.physics().AreOverlapping(right->GetComponent<Collider>(),
                                                wall->GetComponent<Collider>()));
}

TEST(Physics, EnterEventsFollowTheColliderListNotThePlaces) {
    // Made right to left, so the order along x is the reverse of the list.
    Engine engine;
    std::vector<std::string> log;
    GameObject* zone = engine.CreateObject("zone");
    zone->AddComponent<BoxCollider>()->size = vec3(100, 2, 2);
    for (int i = 0; i < 4; ++i) {
        GameObject* go = engine.CreateObject("p" + std::to_string(i));
        go->transform().localPosition = vec3(30.0f - 10.0f * i, 10, 0);
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        go->AddComponent<EnterLog>()->log = &log;
    }
    engine.Step(0.016f);
    ASSERT_TRUE(log.empty());
    for (int i = 0; i < 4; ++i)
        engine.FindByPath("p" + std::to_string(i))->transform().localPosition.y = 0;
    engine.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"p0>zone", "p1>zone", "p2>zone", "p3>zone"}));
}
