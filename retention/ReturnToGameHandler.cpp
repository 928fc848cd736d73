/*
 * Turns a report of time away into an offer the player can claim. A report that comes before the
 * game has started is parked in pendingAway_ and offered by the load event; otherwise it is
 * offered at once. The offer is a record whose action pays, saves, changes the game state and then
 * destroys the record, while the screen shows that record and the Return state is queued.
 */
#include "retention/ReturnToGameHandler.h"

#include <algorithm>
#include <memory>

#include "bonuses/BonusBehaviour.h"
#include "bonuses/BonusDisplay.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace {
double Output(double seconds) {
    ResourceManager* rm = ResourceManager::Instance();
    return rm ? rm->GetOutputForSeconds(seconds) : 0.0;
}
}  // namespace

void ReturnToGameHandler::Awake() {
    RegisterInstance(this);
}

void ReturnToGameHandler::Start() {
    // Both callbacks hold a Ref instead of this, so an event that still arrives after the
    // component is gone finds null and does nothing.
    eng::Ref<ReturnToGameHandler> self(this);
    returnHandle_ = SaveManager::OnReturnToGame.Subscribe([self](double away) {
        if (ReturnToGameHandler* h = self.get()) h->OnReturnToGame(away);
    });
    loadHandle_ = SaveManager::OnLoad.Subscribe([self] {
        ReturnToGameHandler* h = self.get();
        if (!h || h->pendingAway_ <= 0.0) return;
        const double away = h->pendingAway_;
        // Cleared before the offer is made, so a second load event does not offer the same absence
        // again.
        h->pendingAway_ = 0.0;
        h->Offer(away);
    });
}

void ReturnToGameHandler::OnDestroy() {
    SaveManager::OnReturnToGame.Unsubscribe(returnHandle_);
    SaveManager::OnLoad.Unsubscribe(loadHandle_);
    UnregisterInstance(this);
}

void ReturnToGameHandler::References(eng::ReferenceVisitor& refs) {
    refs(returnToGameScreen, recordTemplate);
}

std::string ReturnToGameHandler::Description(double shownAmount) {
    return "While you were away your planets generated :\n\n" +
           ResourceManager::CurrencyToString(shownAmount);
}

void ReturnToGameHandler::OnReturnToGame(double timeAway) {
    SaveManager* save = SaveManager::Instance();
    if (save && !save->gameStarted) {
        pendingAway_ = timeAway;
        return;
    }
    Offer(timeAway);
}

void ReturnToGameHandler::Offer(double timeAway) {
    // Written as a negated comparison so that a NaN output is refused along with zero and negative
    // ones.
    if (!(Output(timeAway) > 0.0)) return;
    // Ten hours away is 36000 seconds; under the default limit only 7200 of them are paid.
    const double generationTime = std::min(timeAway, idleGenerationTime);
    eng::GameObject* go = recordTemplate ? engine().Instantiate(recordTemplate, &transform())
                                         : engine().CreateObject("ReturnOffer", &transform());
    auto* record = go->GetComponent<BonusBehaviour>();
    if (!record) record = go->AddComponent<BonusBehaviour>();
    eng::Ref<BonusBehaviour> ref(record);
    // Paid once: a late advert result after the claim finds the record gone, and one after an
    // earlier success finds it taken.
    auto taken = std::make_shared<bool>(false);
    record->bonusAction = [ref, generationTime, taken](bool adWatched, AdResult result) {
        if (*taken) return;
        GameStateManager* gsm = GameStateManager::Instance();
        // A failed advert leaves taken false, so the offer can still be claimed from the Return
        // state.
        if (adWatched && result != AdResult::Success) {
            if (gsm) gsm->ChangeGameState(GameState::Return);
            return;
        }
        *taken = true;
        const float factor = adWatched ? kAdFactor : kClaimFactor;
        // Output is asked again at the claim: if the counted seconds yield 1000, the screen shows
        // 50, a claim pays 100 and an advert 200.
        if (ResourceManager* rm = ResourceManager::Instance())
            rm->AddResource(Output(generationTime) * static_cast<double>(factor), Resource::Matter);
        // Written at once: a player who saw the payout keeps it whatever happens next.
        if (SaveManager* saves = SaveManager::Instance()) saves->Save();
        if (gsm) gsm->ChangeGameState(GameState::Game);
        if (BonusBehaviour* r = ref.get()) r->engine().Destroy(r->gameObject());
    };
    if (returnToGameScreen)
        returnToGameScreen->UpdateDisplay(
            record, "Welcome Back",
            Description(Output(generationTime) * static_cast<double>(kShownFactor)), "Claim",
            "WATCH AD to double");
    if (GameStateManager* gsm = GameStateManager::Instance()) gsm->QueueState(GameState::Return);
}
