#pragma once
#include <memory>
#include <string>

#include "core/ISaveLoad.h"

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/SingleInstance.h"
#include "platform/StateReport.h"

class BonusDisplay;
class BonusBehaviour;
class GameStateManager;
class ResourceManager;
class SaveManager;
namespace eng {
class GameObject;
}  // namespace eng

// The "Welcome Back" offer (formerly ReturnToGameHandler): the Matter the planets made while the
// player was away, counted up to idleGenerationTime. The claim pays claimShare of it, twice the
// amount shown, an advert twice the claim. One offer at a time: it stays until it is claimed, in
// the save too, and a later absence adds to it.
class WelcomeBackOffer : public eng::Component,
                         public eng::SingleInstance<WelcomeBackOffer>,
                         public ISaveLoad,
                         public eng::IStateReporter {
    ENG_COMPONENT(WelcomeBackOffer)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ResourceManager> resourceManager;
    eng::Ref<SaveManager> saveManager;
    eng::Ref<GameStateManager> gameStates;
    // The share of what the rings made that the claim pays (single precision, widened where it
    // meets the ledger's doubles); set from content.
    float claimShare = 0.1f;

    double idleGenerationTime = 0.0;  // from content/bonuses.json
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

    // The counted seconds of the offer not yet claimed (0: none).
    static constexpr const char* kOfferTag = "returnOffer";
    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;

    // The counted seconds of the open offer; 0 when none is open.
    double OpenOfferSeconds() const;
    // "welcomeBack": {"open", "seconds"} (the counted seconds of the open offer, 0 when none).
    void ReportState(nlohmann::json& state) const override;

private:
    // One offer's counted time, and whether it has been paid.
    struct OpenOffer {
        double seconds = 0.0;
        bool taken = false;
    };
    void Offer(double timeAway);
    void ShowOffer();
    eng::Connection returnToGame_, onLoad_;
    double pendingAway_ = 0.0;
    double savedSeconds_ = 0.0;
    std::shared_ptr<OpenOffer> open_;
    // Gone once the offer is paid (or never made).
    eng::Ref<BonusBehaviour> record_;
};
