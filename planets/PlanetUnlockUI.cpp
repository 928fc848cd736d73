/*
 * Plays a showcase when the subscribed statistic changes again after its first report. OnUnlock
 * swaps the displayed copy for one of the new level's template, fills in the name, changes the
 * game state and starts Animate. Animate then drives the copy's spin and scale from the two
 * curves, frame by frame, and finally releases the button.
 */
#include "planets/PlanetUnlockUI.h"

#include <algorithm>
#include <cmath>

#include "core/GameStateManager.h"
#include "core/StatTracking.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "core/RotateSimple.h"

namespace {
constexpr const char* kStat = "MaxPlanetLevel";
}

// The two managers are not listed, so a clone keeps using the same ones; planet and planetRotator
// are cleared in OnCloned instead.
void PlanetUnlockUI::References(eng::ReferenceVisitor& refs) {
    refs(planetParentObject, unlockParticles, continueButton, nameText);
}

// The default copy would leave the clone holding the original's displayed planet, which its next
// OnUnlock would destroy, and a routine id it never started.
void PlanetUnlockUI::OnCloned() {
    planetRotator.Reset(nullptr);
    planet.Reset(nullptr);
    currentMax = -1.0;
    routine_ = 0;
    animating_ = false;
}

void PlanetUnlockUI::Start() {
    if (StatTracking* stats = statTracking.get())
        statChange_ =
            stats->SubscribeToStatChangeEvent(kStat, [this](double level) { OnUnlock(level); });
    rotationSpeedCurve.postWrapMode = eng::WrapMode::Clamp;
    scaleCurve.postWrapMode = eng::WrapMode::Clamp;
    // The longer curve sets the length. With last keys at 2 and 3 seconds it is 3, and clamping
    // holds the shorter curve's end value for the last second.
    animationTime = std::max(rotationSpeedCurve.LastKeyTime(), scaleCurve.LastKeyTime());
}

void PlanetUnlockUI::OnDestroy() {
    statChange_.Reset();
}

void PlanetUnlockUI::OnUnlock(double level) {
    // -1 means nothing reported yet: a first call with 4 is only stored, and a following 5 plays
    // the showcase.
    if (currentMax == -1.0) {
        currentMax = level;
        return;
    }
    if (PlanetBehaviour* old = planet.get()) engine().Destroy(old->gameObject());
    planet.Reset(nullptr);
    planetRotator.Reset(nullptr);
    currentMax = level;

    ProgressionData* progression = PlanetBehaviour::PlanetProgressionData;
    const int index = static_cast<int>(std::lround(level));
    PlanetBehaviour* tmpl = progression ? progression->GetObjectForLevel(index) : nullptr;
    if (nameText) {
        std::string text = nameFormat;
        auto fill = [&text](const std::string& key, const std::string& value) {
            // The search resumes after the inserted value, so a value that contains its own key
            // cannot loop forever.
            for (std::size_t at = text.find(key); at != std::string::npos;
                 at = text.find(key, at + value.size()))
                text.replace(at, key.size(), value);
        };
        fill("{name}", tmpl ? tmpl->gameObject()->name : std::string());
        fill("{level}", eng::FormatInt(index + 1));
        nameText->SetText(text);
    }
    if (tmpl && planetParentObject) {
        eng::GameObject* copy =
            engine().Instantiate(tmpl->gameObject(), &planetParentObject->transform(), false);
        copy->transform().localPosition = eng::vec3(0.0f);
        // Read before Animate changes the scale, so a curve value of 1 gives the copy's own size.
        finalScale = copy->transform().localScale;
        PlanetBehaviour* shown = copy->GetComponent<PlanetBehaviour>();
        // A picture only: no drag, no spawn animation, nothing to hit.
        if (shown) shown->SetEnabled(false);
        if (auto* sphere = copy->GetComponent<eng::SphereCollider>()) {
            sphere->raycastTarget = false;
            sphere->SetEnabled(false);
        }
        RotateSimple* rotator = copy->GetComponent<RotateSimple>();
        if (!rotator) {
            rotator = copy->AddComponent<RotateSimple>();
            rotator->axis = eng::vec3(0.0f, 1.0f, 0.0f);
        }
        planet.Reset(shown);
        planetRotator.Reset(rotator);
    }
    if (GameStateManager* states = gameStates.get())
        states->ChangeGameState(GameState::PlanetUnlock);
    // Two running showcases would both write the scale and the button.
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(Animate());
}

eng::Routine PlanetUnlockUI::Animate() {
    animating_ = true;
    // Pressable only once this showcase has played, whatever the last one left.
    if (continueButton) continueButton->interactable = false;
    float t = 0.0f;
    if (unlockParticles) unlockParticles->Play(true);
    while (t < animationTime) {
        if (RotateSimple* r = planetRotator.get()) r->SetSpeed(rotationSpeedCurve.Evaluate(t));
        if (PlanetBehaviour* p = planet.get())
            p->transform().localScale = finalScale * scaleCurve.Evaluate(t);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
    // The loop ends past the last key without drawing it: with a length of 1 and steps of 0.4 it
    // evaluates 0, 0.4 and 0.8, so the end scale is set here.
    if (PlanetBehaviour* p = planet.get())
        p->transform().localScale = finalScale * scaleCurve.Evaluate(animationTime);
    if (continueButton) continueButton->interactable = true;
    animating_ = false;
    routine_ = 0;
}
