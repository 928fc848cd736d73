/*
 * Checks the life of pooled objects: copies are made inactive under a holder, handed out active
 * and detached, and taken back at the end of the idle list. The fixture defines one pool with two
 * copies of a template and one with no copies and no template, so the tests can cover both reuse
 * and growth. They also cover the awkward cases: an unknown id, an idle copy that was destroyed,
 * and an object returned twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {

// Counts its wake-ups, so the tests can tell when a pooled copy first comes alive.
class Blip : public eng::Component {
    ENG_COMPONENT(Blip)
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::Clear();
        eng::GameObject* blip = engine.CreateTemplate("Blip Template");
        blip->AddComponent<Blip>();
        // No frame is stepped afterwards; the tests expect the start copies to be in the pool as
        // soon as Build returns.
        engine.Build([&] {
            holder = engine.CreateObject("Pool");
            pool = holder->AddComponent<ObjectPool>();
            pool->objectsToPool = {{"Blip", 2, blip}, {"Empty", 0, nullptr}};
        });
    }

    std::vector<eng::GameObject*> Idle(const std::string& id) {
        std::vector<eng::GameObject*> out;
        for (auto& r : pool->pool[id])
            out.push_back(r.get());
        return out;
    }

    eng::Engine engine;
    eng::GameObject* holder = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, StartCopiesAreInactiveNamedChildrenOfTheHolder) {
    std::vector<eng::GameObject*> idle = Idle("Blip");
    ASSERT_EQ(idle.size(), 2u);
    for (eng::GameObject* go : idle) {
        EXPECT_EQ(go->name, "Blip");
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform().parent(), &holder->transform());
        // An inactive copy has not been woken yet. Its Awake runs when it is first handed out,
        // which the next test sees as a count of 1.
        EXPECT_EQ(go->GetComponent<Blip>()->awakes, 0);
    }
    EXPECT_EQ(pool->IdleCount("Empty"), 0);
}

TEST_F(ObjectPoolTest, HandsOutTheFirstIdleCopyDetachedAndActive) {
    eng::GameObject* first = Idle("Blip").front();
    eng::GameObject* got = pool->GetFromPool("Blip");
    EXPECT_EQ(got, first);
    EXPECT_TRUE(got->activeInHierarchy());
    EXPECT_EQ(got->transform().parent(), nullptr);
    EXPECT_EQ(got->GetComponent<Blip>()->awakes, 1);
    EXPECT_EQ(pool->IdleCount("Blip"), 1);
}

// Two start copies serve the first two requests and the third makes a new one. All three are then
// returned, so the pool ends with three idle copies instead of two.
TEST_F(ObjectPoolTest, ADryPoolGrowsByOneAndKeepsTheExtraCopy) {
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(pool->GetFromPool("Blip"));
    EXPECT_NE(out[2], out[0]);
    EXPECT_NE(out[2], out[1]);
    EXPECT_TRUE(out[2]->activeInHierarchy());
    EXPECT_EQ(out[2]->name, "Blip");
    EXPECT_EQ(out[2]->transform().parent(),
              &holder->transform());  // a new one stays under the holder
    for (eng::GameObject* go : out)
        pool->ReturnToPool(go);
    // The idle list is empty before the returns, so equal order shows that returned objects are
    // added at the end.
    EXPECT_EQ(Idle("Blip"), out);
    for (eng::GameObject* go : out) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform().parent(), &holder->transform());
    }
}

TEST_F(ObjectPoolTest, AnUnknownIdGivesNothing) {
    EXPECT_EQ(pool->GetFromPool("Nope"), nullptr);
    EXPECT_TRUE(eng::Log::Contains("Object does not exist"));
}

TEST_F(ObjectPoolTest, ADestroyedIdleCopyIsReplacedWithANewOne) {
    eng::GameObject* parent = engine.CreateObject("Parent");
    eng::GameObject* got = pool->GetFromPool("Blip");
    got->transform().SetParent(&parent->transform());
    // Returned without moving it back, then its parent goes and takes it along.
    pool->ReturnToPool(got, false);
    EXPECT_EQ(got->transform().parent(), &parent->transform());
    // This takes the intact copy, which leaves the one under Parent as the sole idle entry.
    pool->GetFromPool("Blip");  // the other start copy
    engine.Destroy(parent);
    // The destruction has taken effect after this frame, so the idle entry now refers to an object
    // that is gone, and the pool must notice that before handing it out.
    engine.Step(1.0f / 60);
    eng::GameObject* replacement = pool->GetFromPool("Blip");
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->activeInHierarchy());
    EXPECT_EQ(replacement->name, "Blip");
}

// If the second return added another entry, the count would be 3 and the same object could be
// handed to two users at once, which the last check rules out.
TEST_F(ObjectPoolTest, ReturningTwiceListsTheObjectOnce) {
    eng::GameObject* got = pool->GetFromPool("Blip");
    pool->ReturnToPool(got);
    pool->ReturnToPool(got);
    EXPECT_EQ(pool->IdleCount("Blip"), 2);
    eng::GameObject* a = pool->GetFromPool("Blip");
    eng::GameObject* b = pool->GetFromPool("Blip");
    EXPECT_NE(a, b);
}

TEST_F(ObjectPoolTest, ADefinitionWithoutTemplateMakesPlainObjects) {
    eng::GameObject* got = pool->GetFromPool("Empty");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "Empty");
    pool->ReturnToPool(got);
    EXPECT_EQ(pool->IdleCount("Empty"), 1);
}

}  // namespace
