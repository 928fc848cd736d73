#pragma once
#include <string>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace eng {
class Button;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace eng
class PlanetBehaviour;
class RotateSimple;
class StatTracking;
class GameStateManager;

// Celebrates a new highest planet level: switches the game to PlanetUnlock and shows a copy of
// the new planet spinning and growing in a showcase, with a burst; the continue button becomes
// pressable when the animation is over (closing the display is the button's own wiring). The
// first rise of the level after the display starts only records it (that is the level the
// game already had, or the first planet of a new game).
class PlanetUnlockUI : public eng::Component {
    ENG_COMPONENT(PlanetUnlockUI)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<StatTracking> statTracking;
    eng::Ref<GameStateManager> gameStates;
    // Degrees per second over time.
    eng::AnimationCurve rotationSpeedCurve;
    // Scale factor over time.
    eng::AnimationCurve scaleCurve;
    eng::GameObject* planetParentObject = nullptr;
    eng::ParticleSystem* unlockParticles = nullptr;
    eng::Button* continueButton = nullptr;
    // Names the new planet: nameFormat with {name} and {level} (counted from 1, as the shop
    // counts) filled in.
    eng::Text* nameText = nullptr;
    std::string nameFormat;

    eng::Ref<RotateSimple> planetRotator;
    eng::Ref<PlanetBehaviour> planet;
    double currentMax = -1.0;
    eng::vec3 finalScale{1.0f};
    float animationTime = 0.0f;

    // Bound to the statistic "MaxPlanetLevel".
    void OnUnlock(double level);
    bool animating() const { return animating_; }

    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

private:
    eng::Routine Animate();
    eng::Connection statChange_;
    eng::RoutineId routine_ = 0;
    bool animating_ = false;
};
