// The hint markers over the grid: the merge indicator between two equal planets, the return
// indicator over a planet away in orbit, and the orbit drag pointer from the first planet to a
// ring. All three move on the plane 20 units in front of the camera.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "planets/MergeIndicator.h"
#include "planets/ReturnToNodeIndicator.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "solar/OrbitDragIndicator.h"
#include "tests/planets/PlanetsFixture.h"

namespace {

class HintIndicatorsTest : public PlanetsFixture {
protected:
    template <class T>
    T* AddHint(eng::Engine& e) {
        eng::GameObject* go = e.CreateObject(std::string("Hint ") + typeid(T).name());
        return go->AddComponent<T>();
    }
    eng::vec2 OnScreen(const eng::Transform& t) const {
        return eng::vec2(camera->WorldToScreenPoint(t.position()));
    }
    float Depth(const eng::Transform& t) const {
        const eng::Transform& c = camera->transform();
        return glm::dot(t.position() - c.position(), glm::normalize(c.forward()));
    }
    void ExpectAt(const eng::Transform& hint, eng::vec2 screen, const char* what) {
        EXPECT_NEAR(glm::distance(OnScreen(hint), screen), 0.0f, 0.5f) << what;
        EXPECT_NEAR(Depth(hint), 20.0f, 1e-3f) << what;
    }
};

TEST_F(HintIndicatorsTest, TheMergeMarkerTravelsBetweenAPairAndFindsTheNextWhenOneIsMerged) {
    MergeIndicator* merge = nullptr;
    Build({.columns = 3, .rows = 2}, [&](eng::Engine& e) { merge = AddHint<MergeIndicator>(e); });
    Put(1, 0);
    Put(1, 2);
    Put(3, 4);
    Put(3, 5);
    merge->mergeAnimation = eng::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    Frames(2);  // one frame to find the pair, one to move
    ExpectAt(merge->transform(), NodeScreen(0), "at the first planet");
    merge->mergeAnimation = eng::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    Frames(1);
    ExpectAt(merge->transform(), NodeScreen(2), "at its partner");
    // Merged away: the next frame looks again, the one after moves to the level-4 pair.
    Drag(NodeScreen(2), NodeScreen(0));
    Frames(2);
    ExpectAt(merge->transform(), NodeScreen(5), "at the next pair's second planet");
}

TEST_F(HintIndicatorsTest, WithASinglePlanetTheMergeMarkerStaysAndKeepsAsking) {
    MergeIndicator* merge = nullptr;
    Build({.columns = 3, .rows = 2}, [&](eng::Engine& e) { merge = AddHint<MergeIndicator>(e); });
    Put(1, 0);
    merge->transform().SetPosition(eng::vec3(1.0f, 2.0f, 3.0f));
    eng::Log::Clear();
    Frames(3);
    EXPECT_EQ(merge->transform().position(), eng::vec3(1.0f, 2.0f, 3.0f));
    int asked = 0;
    for (const auto& line : eng::Log::Drain())
        if (line.text == "No pairs available.") ++asked;
    EXPECT_EQ(asked, 3);
}

TEST_F(HintIndicatorsTest, TheReturnMarkerShowsOnlyOverTheFirstNodeWhosePlanetIsAway) {
    ReturnToNodeIndicator* ret = nullptr;
    Build({.columns = 3, .rows = 2, .solarSystem = true}, [&](eng::Engine& e) {
        ret = AddHint<ReturnToNodeIndicator>(e);
        ret->indicator = e.CreateObject("Marker", &ret->transform());
    });
    Put(1, 0);
    Frames(1);
    EXPECT_FALSE(ret->indicator->activeSelf());
    EXPECT_EQ(ret->nodeTransform, nullptr);
    LoadGrid("2,4,1:3,2,0");
    Frames(1);
    EXPECT_TRUE(ret->indicator->activeSelf());
    // Over the arrow the player taps, not the middle of the cell (once the arrow is laid out).
    Frames(1);
    ASSERT_NE(grid->GetNode(2)->RecallIcon, nullptr);
    EXPECT_EQ(ret->nodeTransform, &grid->GetNode(2)->RecallIcon->transform());
    eng::vec2 low, high;
    eng::ScreenBox(*grid->GetNode(2)->RecallIcon->GetComponent<eng::RectTransform>(), low, high);
    ExpectAt(ret->transform(), (low + high) * 0.5f, "over the away planet's recall arrow");
}

TEST_F(HintIndicatorsTest, TheDragPointerRunsFromTheFirstPlanetToTheRingAndRestartsWhenItGoes) {
    OrbitDragIndicator* drag = nullptr;
    eng::GameObject* anchor = nullptr;
    Build({.columns = 3, .rows = 2}, [&](eng::Engine& e) {
        anchor = e.CreateObject("Ring point");
        anchor->transform().localPosition = eng::vec3(6.0f, 0.0f, 0.0f);
        drag = AddHint<OrbitDragIndicator>(e);
        drag->orbitAnchor = &anchor->transform();
        drag->nodeManager = grid;
    });
    Put(1, 1);
    Put(1, 2);
    drag->dragAnimation = eng::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    Frames(2);
    EXPECT_EQ(drag->toDrag.get(), PlanetOn(1));
    ExpectAt(drag->transform(), NodeScreen(1), "at the first planet's node");
    drag->dragAnimation = eng::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    Frames(1);
    ExpectAt(drag->transform(), OnScreen(anchor->transform()), "at the ring");
    // The first planet merged into the other: the pointer starts again from the new first one.
    Drag(NodeScreen(1), NodeScreen(2));
    Frames(1);
    EXPECT_EQ(drag->toDrag.get(), PlanetOn(2));
}

}  // namespace
