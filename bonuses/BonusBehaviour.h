#pragma once
#include <functional>
#include <vector>

#include "bonuses/BonusType.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Input.h"
#include "platform/MathUtil.h"

namespace eng {
class Collider;
class ParticleSystem;
class RectTransform;
}  // namespace eng

// What carries a bonus on screen (and, bare, what carries the Welcome Back offer's action to
// its panel): holds the offer's action, raises OnClick when tapped, can be coloured and switched
// off.
class BonusBehaviour : public eng::Component, public eng::IPointerClickHandler {
    ENG_COMPONENT(BonusBehaviour)
public:
    BonusAction bonusAction;
    eng::Event<> OnClick;
    std::vector<eng::ParticleSystem*> particles;
    eng::Collider* collider = nullptr;
    // A carrier drawn into a picture (the spinner's stage) is tapped through this spot on it.
    eng::RectTransform* tapTarget = nullptr;

    // Calls the action the carrier holds now (none: nothing).
    void RunAction(bool adWatched, AdResult result) const {
        if (BonusAction a = bonusAction) a(adWatched, result);
    }

    void OnPointerClick(eng::PointerEventData& e) override;
    void Start() override;
    void OnCloned() override;
    void References(eng::ReferenceVisitor& refs) override;

    // Stops taking taps; the wormhole and the spaceship then leave.
    virtual void DisableBonus();
    virtual void SetColor(eng::vec4 newColor) {}
    // Where a tap reaches it on screen (pixels, origin bottom left); false when it cannot be
    // tapped there now. Through its tap target when it has one, else the main camera.
    virtual bool TapPoint(eng::vec2& screen) const;
};
