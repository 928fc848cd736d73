#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"

class BonusDisplay;
class BonusBehaviour;
namespace eng {
class GameObject;
}

// Offers the Matter the planets made while the player was away ("Welcome Back"), counted up to
// idleGenerationTime: the claim pays twice the amount shown, an advert four times.
class ReturnToGameHandler : public eng::Component, public eng::SingleInstance<ReturnToGameHandler> {
    ENG_COMPONENT(ReturnToGameHandler)
public:
    // Single-precision constants, widened where they meet the ledger's doubles.
    static constexpr float kShownFactor = 0.05f;
    static constexpr float kClaimFactor = 0.1f;
    static constexpr float kAdFactor = 0.2f;

    double idleGenerationTime = 7200.0;
    BonusDisplay* returnToGameScreen = nullptr;
    // Where each offer's transient record lives.
    eng::GameObject* recordTemplate = nullptr;

    // At start-up the event comes while the save is still loading, before the rings' rate is
    // rebuilt: the offer then waits for the end of the load.
    void OnReturnToGame(double timeAway);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void References(eng::ReferenceVisitor& refs) override;

    static std::string Description(double shownAmount);

private:
    void Offer(double timeAway);
    eng::EventHandle returnHandle_ = 0;
    eng::EventHandle loadHandle_ = 0;
    double pendingAway_ = 0.0;
};
