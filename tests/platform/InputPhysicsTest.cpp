/*
 * Runs an Engine one frame at a time and checks which callbacks reach components after queued
 * pointer events, moved colliders and key presses. Each test builds objects in the World fixture,
 * queues input or changes a transform, calls Step, and then reads what Draggable or TriggerLog
 * recorded. The camera from SetUp turns world points into the screen positions that the pointer
 * events need. Counters and logs are never reset within a test, so later expectations include what
 * earlier steps added.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"

using namespace eng;

namespace {

// Keeps a separate count for each pointer callback, so a test can tell a click from a drag that
// has ended.
class Draggable : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IPointerClickHandler {
    ENG_COMPONENT(Draggable)
public:
    int begins = 0, drags = 0, ends = 0, clicks = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Logs the tag of the other object, so a test has to tag both sides to tell their entries apart.
class TriggerLog : public Component {
    ENG_COMPONENT(TriggerLog)
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.gameObject()->tag);
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("exit " + other.gameObject()->tag);
    }
};

struct World : ::testing::Test {
    Engine engine;
    Camera* cam = nullptr;
    void SetUp() override {
        GameObject* c = engine.CreateObject("cam");
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        c->transform().localPosition = vec3(0, 0, -10);
    }
    // The conversion to vec2 drops the depth and leaves the screen position that PushPointer
    // takes.
    vec2 ScreenOf(vec3 p) { return vec2(cam->WorldToScreenPoint(p)); }
};

}  // namespace

TEST_F(World, PressMovedPastTheThresholdIsADragOtherwiseAClick) {
    GameObject* ball = engine.CreateObject("ball");
    ball->AddComponent<SphereCollider>()->radius = 1.0f;
    auto* d = ball->AddComponent<Draggable>();
    engine.Step(0.016f);
    vec2 p = ScreenOf(vec3(0));
    engine.input().PushPointer(PointerPhase::Down, 0, p);
    // Four pixels is still a click, while the ten-pixel moves further down make a drag, so the
    // threshold lies between them.
    engine.input().PushPointer(PointerPhase::Move, 0, p + vec2(4, 0));
    engine.input().PushPointer(PointerPhase::Up, 0, p + vec2(4, 0));
    engine.Step(0.016f);
    EXPECT_EQ(d->clicks, 1);
    EXPECT_EQ(d->begins, 0);
    engine.input().PushPointer(PointerPhase::Down, 0, p);
    engine.Step(0.016f);
    EXPECT_EQ(engine.input().touchCount(), 1);
    // One Move per frame: five frames must give five OnDrag calls beside the single OnBeginDrag.
    for (int i = 1; i <= 5; ++i) {
        engine.input().PushPointer(PointerPhase::Move, 0, p + vec2(10.0f * i, 0));
        engine.Step(0.016f);
    }
    engine.input().PushPointer(PointerPhase::Up, 0, p + vec2(50, 0));
    engine.Step(0.016f);
    EXPECT_EQ(d->begins, 1);
    EXPECT_EQ(d->drags, 5);
    EXPECT_EQ(d->ends, 1);
    EXPECT_EQ(d->clicks, 1);  // a drag is no click
    EXPECT_EQ(engine.input().touchCount(), 0);
}

TEST_F(World, NearestColliderTakesThePress) {
    // The back object is made first, so choosing by creation order would fail. Both lie under the
    // same pixel: the sphere's near side is 9 units from the camera, the box about 15.
    GameObject* back = engine.CreateObject("back");
    back->transform().localPosition = vec3(0, 0, 5);
    back->AddComponent<BoxCollider>()->size = vec3(4, 4, 0.01f);
    auto* backDrag = back->AddComponent<Draggable>();
    GameObject* front = engine.CreateObject("front");
    front->AddComponent<SphereCollider>()->radius = 1.0f;
    auto* frontDrag = front->AddComponent<Draggable>();
    engine.Step(0.016f);
    vec2 p = ScreenOf(vec3(0));
    engine.input().PushPointer(PointerPhase::Down, 0, p);
    engine.input().PushPointer(PointerPhase::Up, 0, p);
    engine.Step(0.016f);
    EXPECT_EQ(frontDrag->clicks, 1);
    EXPECT_EQ(backDrag->clicks, 0);
}

TEST_F(World, TriggersRaiseEnterAndExitOnBothSides) {
    GameObject* a = engine.CreateObject("a");
    a->tag = "Planet";
    a->AddComponent<SphereCollider>()->radius = 1.0f;
    auto* la = a->AddComponent<TriggerLog>();
    GameObject* b = engine.CreateObject("b");
    b->tag = "Node";
    // The box spans x 4 to 6 and the sphere at the origin ends at x 1, so the first frame has no
    // overlap.
    b->transform().localPosition = vec3(5, 0, 0);
    b->AddComponent<BoxCollider>()->size = vec3(2, 2, 0.1f);
    auto* lb = b->AddComponent<TriggerLog>();
    engine.Step(0.016f);
    EXPECT_TRUE(la->events.empty());
    // The sphere now spans 3.5 to 5.5 and enters the box; at -3 it ends at -2 and has left again.
    a->transform().localPosition = vec3(4.5f, 0, 0);
    engine.Step(0.016f);
    a->transform().localPosition = vec3(4.6f, 0, 0);
    engine.Step(0.016f);  // still overlapping: nothing new
    a->transform().localPosition = vec3(-3, 0, 0);
    engine.Step(0.016f);
    EXPECT_EQ(la->events, (std::vector<std::string>{"enter Node", "exit Node"}));
    EXPECT_EQ(lb->events, (std::vector<std::string>{"enter Planet", "exit Planet"}));
}

TEST_F(World, KeysAreDownForOneFrame) {
    engine.input().PushKey("O", true);
    engine.Step(0.016f);
    EXPECT_FALSE(engine.input().GetKeyDown("O"));  // cleared at the end of the frame it arrived in
    // GetKeyDown has to be read while the frame runs, so a component polls it from Update. Its
    // engine() is the component's own accessor, since a local class cannot use the fixture's
    // member.
    struct KeyWatch : Component {
        ENG_COMPONENT(KeyWatch)
        int seen = 0;
        void Update() override {
            if (engine().input().GetKeyDown("Escape")) ++seen;
        }
    };
    auto* k = engine.CreateObject("k")->AddComponent<KeyWatch>();
    engine.Step(0.016f);
    engine.input().PushKey("Escape", true);
    // The key is pushed once but two frames run, so a press that lasted into the second would make
    // seen 2.
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(k->seen, 1);
}
