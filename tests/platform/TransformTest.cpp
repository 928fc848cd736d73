// A kept world matrix answers only while nothing up its chain has moved: after each change to
// any transform of the chain (a field written directly, a new parent), the answer is the one
// the chain's local matrices give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace eng;

namespace {

mat4 ChainMatrix(const Transform& t) {
    mat4 m = t.localMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

}  // namespace

TEST(Transform, TheKeptWorldMatrixFollowsEveryChangeUpTheChain) {
    Engine engine;
    GameObject* root = engine.CreateObject("root");
    GameObject* middle = engine.CreateObject("middle", &root->transform());
    GameObject* leaf = engine.CreateObject("leaf", &middle->transform());
    GameObject* other = engine.CreateObject("other");
    other->transform().localPosition = vec3(-4, 1, 2);
    Transform& r = root->transform();
    Transform& m = middle->transform();
    Transform& l = leaf->transform();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"leaf moves", [&] { l.localPosition.x = 3.0f; }},
        {"middle turns", [&] { m.localRotation = Euler(vec3(0, 30, 0)); }},
        {"root grows", [&] { r.localScale = vec3(2, 1, 0.5f); }},
        {"root moves by a hair", [&] { r.localPosition.y = std::nextafter(0.0f, 1.0f); }},
        {"root's zero turns negative", [&] { r.localPosition.y = -0.0f; }},
        {"middle gets a new parent", [&] { m.SetParent(&other->transform(), false); }},
        {"the new parent moves", [&] { other->transform().localPosition.z = 9.0f; }},
        {"middle becomes a root", [&] { m.SetParent(nullptr, false); }},
        {"set through the world position", [&] { l.SetPosition(vec3(1, 2, 3)); }},
    };
    for (const auto& [name, change] : changes) {
        l.localToWorldMatrix();  // kept before the change
        change();
        const mat4 expected = ChainMatrix(l);
        EXPECT_EQ(l.localToWorldMatrix(), expected) << name;
        EXPECT_EQ(l.worldToLocalMatrix(), glm::inverse(expected)) << name;
        EXPECT_EQ(l.position(), vec3(ChainMatrix(*l.parent()) * vec4(l.localPosition, 1.0f)))
            << name;
    }
}
