// The showcase of a new highest planet level: the first rise only records, later ones show the
// new planet, a newer one replaces it, and the continue button waits for the animation.
#include <gtest/gtest.h>

#include "planets/PlanetUnlockUI.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "core/RotateSimple.h"
#include "tests/planets/PlanetsFixture.h"

namespace {

class PlanetUnlockUITest : public PlanetsFixture {
protected:
    // The curves are parameters because their lengths set how long the showcase runs. Everything
    // is wired up inside the Build callback, so the display has its references when the scene
    // starts.
    void BuildDisplay(eng::AnimationCurve spin, eng::AnimationCurve scale) {
        Build({.columns = 3, .rows = 2}, [&](eng::Engine& e) {
            eng::GameObject* go = e.CreateObject("PlanetUnlockUI");
            display = go->AddComponent<PlanetUnlockUI>();
            display->statTracking = stats;
            display->gameStates = states;
            display->rotationSpeedCurve = spin;
            display->scaleCurve = scale;
            display->planetParentObject = e.CreateObject("Showcase");
            eng::GameObject* buttonGo = e.CreateObject("Continue");
            buttonGo->AddComponent<eng::RectTransform>();
            button = buttonGo->AddComponent<eng::Button>();
            // Off at the start, so that finding it on later shows that the display enabled it.
            button->interactable = false;
            display->continueButton = button;
            display->unlockParticles =
                e.CreateObject("Burst", &go->transform())->AddComponent<eng::ParticleSystem>();
            // Kept quiet, so that a playing burst can only have been started by an unlock.
            display->unlockParticles->main.playOnAwake = false;
        });
    }
    // Shows whether a replaced planet was really removed or is still there beside the new one.
    int ShowcaseChildren() const { return display->planetParentObject->transform().childCount(); }
    PlanetUnlockUI* display = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(PlanetUnlockUITest, TheFirstRiseOnlyRecordsTheSecondShowsTheNewPlanet) {
    BuildDisplay(eng::AnimationCurve::Linear(0.0f, 360.0f, 1.0f, 30.0f),
                 eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    stats->SetStat("MaxPlanetLevel", 1.0);
    // The first value only sets the mark that later rises are measured against.
    EXPECT_EQ(display->currentMax, 1.0);
    EXPECT_EQ(display->planet.get(), nullptr);
    EXPECT_EQ(states->CurrentState(), GameState::Game);

    stats->SetStat("MaxPlanetLevel", 2.0);
    ASSERT_NE(display->planet.get(), nullptr);
    EXPECT_EQ(display->planet->PlanetLevel, 2);
    EXPECT_FALSE(display->planet->enabled());  // a picture: no drag, no spawn animation
    EXPECT_EQ(states->CurrentState(), GameState::PlanetUnlock);
    EXPECT_TRUE(display->unlockParticles->IsPlaying());
    Frames(30);
    EXPECT_FALSE(button->interactable);
    // The curve falls by 330 in a second, or 5.5 a frame. After 29 of 60 frames that gives about
    // 200.5, and the tolerance of 6 allows one frame either way.
    EXPECT_NEAR(display->planetRotator->baseSpeed, 360.0f - 330.0f * 29.0f / 60.0f, 6.0f);
    // Makes 70 frames in all, past the one second both curves last.
    Frames(40);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(display->animating());
    EXPECT_EQ(display->planet->transform().localScale, display->finalScale);
}

TEST_F(PlanetUnlockUITest, ANewerUnlockReplacesTheShowcasePlanetAndStartsAgain) {
    BuildDisplay(eng::AnimationCurve::Linear(0.0f, 100.0f, 0.5f, 10.0f),
                 eng::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(display->animationTime, 2.0f);  // the longer of the two curves
    stats->SetStat("MaxPlanetLevel", 1.0);
    stats->SetStat("MaxPlanetLevel", 2.0);
    // Half way through the two seconds, so the next unlock arrives while the first is still being
    // shown.
    Frames(60);
    PlanetBehaviour* first = display->planet.get();
    stats->SetStat("MaxPlanetLevel", 3.0);
    Frames(1);
    EXPECT_EQ(display->planet->PlanetLevel, 3);
    EXPECT_NE(display->planet.get(), first);
    EXPECT_EQ(ShowcaseChildren(), 1);
    // Past the spin curve's end the spin holds its last value while the scale goes on.
    Frames(60);
    // About one second after the restart: the spin curve ended at half a second, while the scale
    // is only near its middle.
    EXPECT_TRUE(display->animating());
    EXPECT_FLOAT_EQ(display->planetRotator->baseSpeed, 10.0f);
    EXPECT_LT(display->planet->transform().localScale.x, display->finalScale.x);
    // Brings the count since the restart to 131 frames, past the 120 that two seconds take.
    Frames(70);
    EXPECT_TRUE(button->interactable);
}

}  // namespace
