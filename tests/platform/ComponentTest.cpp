/*
 * Checks what engine.Instantiate does to the references held by a template's components: those a
 * component lists in References follow the copy when their target lies inside the template, and
 * keep their target when it lies outside. CloneFixture keeps pointers to the original objects so
 * that a test can tell copy from original. MakeTemplate has to run before Fill, which hands out
 * the pointers it sets. The last test uses a hook to look at the clone halfway through its making.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace eng;

namespace {

class Part : public Component {
    ENG_COMPONENT(Part)
public:
    int id = 0;
};

struct Slot {
    Part* part = nullptr;
    GameObject* object = nullptr;
    int weight = 0;
    // Slot is no component, so it needs a list of its own for its two references to be reached
    // inside Holder's vector. weight is left out and simply comes over with the copy.
    void References(ReferenceVisitor& refs) { refs(part, object); }
};

// Holds one reference of every kind a component can declare.
class Holder : public Component {
    ENG_COMPONENT(Holder)
public:
    Part* part = nullptr;
    GameObject* object = nullptr;
    Transform* anchor = nullptr;
    Ref<Part> weakPart;
    Ref<GameObject> weakObject;
    std::vector<Part*> parts;
    std::vector<Ref<GameObject>> weakObjects;
    // The braces start both entries at null; without them the pointers would be indeterminate, and
    // the test that skips Fill would hand them to the visitor.
    std::array<Transform*, 2> ends{};
    std::vector<Slot> slots;
    // Not declared below: copied as it is, so it keeps pointing at the template's part.
    Part* undeclared = nullptr;
    int value = 0;

    void References(ReferenceVisitor& refs) override {
        refs(part, object, anchor, weakPart, weakObject, parts, weakObjects, ends, slots);
    }
};

// Adds one field to its base's list: the base's fields stay remapped, the new one is too.
class WiderHolder : public Holder {
    ENG_COMPONENT(WiderHolder)
public:
    Part* extra = nullptr;
    void References(ReferenceVisitor& refs) override {
        // This override replaces the base's version, so without the call the inherited fields
        // would never reach the visitor and the copy's would still point into the template.
        Holder::References(refs);
        refs(extra);
    }
};

class CloneFixture : public ::testing::Test {
protected:
    // A template "T" with children A and B (each with a Part) and a scene object outside it.
    template <class H>
    H* MakeTemplate() {
        tmpl = engine.CreateTemplate("T");
        a = engine.CreateObject("A", &tmpl->transform());
        b = engine.CreateObject("B", &tmpl->transform());
        partA = a->AddComponent<Part>();
        partA->id = 1;
        partB = b->AddComponent<Part>();
        partB->id = 2;
        // Made without a parent, so it is not in the tree that gets cloned.
        outside = engine.CreateObject("Outside");
        outsidePart = outside->AddComponent<Part>();
        return tmpl->AddComponent<H>();
    }
    // The containers mix targets inside and outside the template, so one list must come out partly
    // remapped: parts {partA, partB, outsidePart} becomes the copy's two parts followed by the
    // same outsidePart.
    void Fill(Holder* h) {
        h->part = partA;
        h->object = b;
        h->anchor = &a->transform();
        h->weakPart = partB;
        h->weakObject = a;
        h->parts = {partA, partB, outsidePart};
        h->weakObjects = {b, outside};
        h->ends = {&b->transform(), &outside->transform()};
        h->slots = {{partB, a, 7}, {outsidePart, outside, 8}};
        h->undeclared = partA;
        h->value = 42;
    }

    Engine engine;
    GameObject* tmpl = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* outside = nullptr;
    Part* partA = nullptr;
    Part* partB = nullptr;
    Part* outsidePart = nullptr;
};

TEST_F(CloneFixture, CloneReferencesPointAtItsOwnPartsAndOutsideStays) {
    Fill(MakeTemplate<Holder>());
    GameObject* copy = engine.Instantiate(tmpl);
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    GameObject* ca = copy->transform().Find("A")->gameObject();
    GameObject* cb = copy->transform().Find("B")->gameObject();
    // If Find gave back the template's own child, cpa would equal partA and the checks below could
    // pass with nothing remapped.
    ASSERT_NE(ca, a);
    auto* cpa = ca->GetComponent<Part>();
    auto* cpb = cb->GetComponent<Part>();

    EXPECT_EQ(h->part, cpa);
    EXPECT_EQ(h->object, cb);
    EXPECT_EQ(h->anchor, &ca->transform());
    EXPECT_EQ(h->weakPart.get(), cpb);
    EXPECT_EQ(h->weakObject.get(), ca);
    EXPECT_EQ(h->parts, (std::vector<Part*>{cpa, cpb, outsidePart}));
    ASSERT_EQ(h->weakObjects.size(), 2u);
    EXPECT_EQ(h->weakObjects[0].get(), cb);
    EXPECT_EQ(h->weakObjects[1].get(), outside);
    EXPECT_EQ(h->ends[0], &cb->transform());
    EXPECT_EQ(h->ends[1], &outside->transform());
    ASSERT_EQ(h->slots.size(), 2u);
    EXPECT_EQ(h->slots[0].part, cpb);
    EXPECT_EQ(h->slots[0].object, ca);
    EXPECT_EQ(h->slots[0].weight, 7);
    EXPECT_EQ(h->slots[1].part, outsidePart);
    EXPECT_EQ(h->slots[1].object, outside);
    // Plain fields come over by the default copy; only declared references are remapped.
    EXPECT_EQ(h->value, 42);
    // part and undeclared both start as partA; after the clone, part is the copy's and undeclared
    // is still the original.
    EXPECT_EQ(h->undeclared, partA);
    // The template itself is untouched.
    auto* th = tmpl->GetComponent<Holder>();
    EXPECT_EQ(th->part, partA);
    EXPECT_EQ(th->parts[1], partB);
    EXPECT_EQ(th->slots[0].object, a);
}

TEST_F(CloneFixture, AFieldAddedToTheListIsRemappedWithTheInheritedOnes) {
    WiderHolder* w = MakeTemplate<WiderHolder>();
    Fill(w);
    w->extra = partB;
    GameObject* copy = engine.Instantiate(tmpl);
    auto* h = copy->GetComponent<WiderHolder>();
    ASSERT_NE(h, nullptr);
    auto* cpa = copy->transform().Find("A")->gameObject()->GetComponent<Part>();
    auto* cpb = copy->transform().Find("B")->gameObject()->GetComponent<Part>();
    EXPECT_EQ(h->extra, cpb);
    EXPECT_EQ(h->part, cpa);
    EXPECT_EQ(h->slots[0].part, cpb);
}

TEST_F(CloneFixture, ReferencesToADestroyedTargetStayNullInTheClone) {
    Holder* h = MakeTemplate<Holder>();
    GameObject* gone = engine.CreateObject("Gone");
    h->weakObject = gone;
    // DestroyImmediate takes effect at once, so no frame has to pass before the weak reference
    // reads null.
    engine.DestroyImmediate(gone);
    ASSERT_EQ(h->weakObject.get(), nullptr);
    GameObject* copy = engine.Instantiate(tmpl);
    EXPECT_EQ(copy->GetComponent<Holder>()->weakObject.get(), nullptr);
}

// Records what a fresh clone sees when its OnCloned runs.
class CloneWatcher : public Component {
    ENG_COMPONENT(CloneWatcher)
public:
    Part* part = nullptr;
    int subscription = 0;  // state a copy must not share
    bool awake = false;
    Part* partSeen = nullptr;
    vec3 scaleSeen{0.0f};
    // This flag and the next start true, the opposite of what the test expects, so a hook that
    // never ran would fail it.
    bool parentedSeen = true;
    bool awakeSeen = true;

    void References(ReferenceVisitor& refs) override { refs(part); }
    void OnCloned() override {
        partSeen = part;
        scaleSeen = transform().localScale;
        parentedSeen = transform().parent() != nullptr;
        awakeSeen = awake;
        // The copy arrives with the original's 9; the hook is where it drops that value, and the
        // original keeps its own.
        subscription = 0;
    }
    void Awake() override { awake = true; }
};

TEST_F(CloneFixture, OnClonedRunsOnRemappedFieldsBeforeReparentAndAwake) {
    tmpl = engine.CreateTemplate("T");
    tmpl->transform().localScale = vec3(2.0f);
    a = engine.CreateObject("A", &tmpl->transform());
    partA = a->AddComponent<Part>();
    auto* w = tmpl->AddComponent<CloneWatcher>();
    w->part = partA;
    w->subscription = 9;
    GameObject* parent = engine.CreateObject("Parent");
    parent->transform().localScale = vec3(4.0f);

    GameObject* copy = engine.Instantiate(tmpl, &parent->transform(), true);
    auto* c = copy->GetComponent<CloneWatcher>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->partSeen, copy->transform().Find("A")->gameObject()->GetComponent<Part>());
    EXPECT_EQ(c->scaleSeen, vec3(2.0f));  // the original's, before the parent's scale applies
    EXPECT_FALSE(c->parentedSeen);
    EXPECT_FALSE(c->awakeSeen);
    // Awake has run by the time Instantiate returns, but after OnCloned, which saw the flag still
    // false.
    EXPECT_TRUE(c->awake);
    EXPECT_EQ(c->subscription, 0);
    EXPECT_EQ(w->subscription, 9);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
}

}  // namespace
