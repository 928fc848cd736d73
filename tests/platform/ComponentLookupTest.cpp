// Look-ups by type: a base class, an interface a component implements beside its base, and a
// class it is not, each answered the same way on every call (the answer is kept per class).
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace eng;

namespace {

struct ICounter {
    virtual ~ICounter() = default;
    int count = 0;
    virtual void Bump() { ++count; }
};
struct ILabel {
    virtual ~ILabel() = default;
    virtual const char* Label() const = 0;
};

class Shape : public Component {
    ENG_COMPONENT(Shape)
public:
    int sides = 0;
};
// The interfaces sit after the component base, so their parts are not at the object's start.
class Square : public Shape, public ICounter, public ILabel {
    ENG_COMPONENT(Square)
public:
    Square() { sides = 4; }
    const char* Label() const override { return "square"; }
};
class Plain : public Component {
    ENG_COMPONENT(Plain)
};
// A final class is told by its type id alone.
class Circle final : public Shape {
    ENG_COMPONENT(Circle)
};

}  // namespace

TEST(ComponentLookup, BasesAndInterfacesAreFoundAtTheirOwnPartsAndOthersAreNot) {
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    Plain* plain = a->AddComponent<Plain>();
    Square* first = a->AddComponent<Square>();
    Square* second = b->AddComponent<Square>();
    b->AddComponent<Plain>();
    engine.Step(0.016f);

    for (int round = 0; round < 2; ++round) {  // the second round answers from what was kept
        EXPECT_EQ(a->GetComponent<Plain>(), plain);
        EXPECT_EQ(a->GetComponent<Shape>(), static_cast<Shape*>(first));
        EXPECT_EQ(b->GetComponent<Shape>(), static_cast<Shape*>(second));
        EXPECT_EQ(a->GetComponent<ICounter>(), static_cast<ICounter*>(first));
        EXPECT_EQ(b->GetComponent<ILabel>(), static_cast<ILabel*>(second));
        EXPECT_EQ(ComponentAs<ILabel>(static_cast<const Component*>(first)),
                  static_cast<const ILabel*>(first));
        EXPECT_EQ(ComponentAs<Square>(plain), nullptr);
        EXPECT_EQ(ComponentAs<ICounter>(static_cast<Component*>(nullptr)), nullptr);
    }
    b->GetComponent<ICounter>()->Bump();
    EXPECT_EQ(second->count, 1);
    EXPECT_EQ(first->count, 0);
    EXPECT_STREQ(a->GetComponent<ILabel>()->Label(), "square");
    EXPECT_EQ(a->GetComponent<Shape>()->sides, 4);

    std::vector<ICounter*> counters = engine.FindObjectsOfType<ICounter>();
    EXPECT_EQ(counters, (std::vector<ICounter*>{first, second}));
}

TEST(ComponentLookup, AFinalClassIsFoundByItsOwnIdAndByItsBase) {
    Engine engine;
    GameObject* go = engine.CreateObject("go");
    Plain* plain = go->AddComponent<Plain>();
    Square* square = go->AddComponent<Square>();
    Circle* circle = go->AddComponent<Circle>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go->GetComponent<Circle>(), circle);
        EXPECT_EQ(ComponentAs<Shape>(static_cast<Component*>(circle)), static_cast<Shape*>(circle));
        EXPECT_EQ(go->GetComponent<Plain>(), plain);
        EXPECT_EQ(ComponentAs<Circle>(plain), nullptr);
        EXPECT_EQ(ComponentAs<Circle>(static_cast<Component*>(square)), nullptr);
        EXPECT_EQ(ComponentAs<const Circle>(static_cast<const Component*>(circle)), circle);
        EXPECT_EQ(ComponentAs<Circle>(static_cast<Component*>(nullptr)), nullptr);
    }
}
