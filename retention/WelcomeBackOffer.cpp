#include "core/NumberFormat.h"
#include "retention/WelcomeBackOffer.h"

#include <algorithm>
#include <memory>

#include "bonuses/BonusBehaviour.h"
#include "bonuses/BonusDisplay.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "core/SavedText.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/save/NumberText.h"

namespace {
double Output(ResourceManager* rm, double seconds) {
    return rm ? rm->GetOutputForSeconds(seconds) : 0.0;
}
}  // namespace

void WelcomeBackOffer::Awake() {
    RegisterInstance(this);
}

void WelcomeBackOffer::Start() {
    eng::Ref<WelcomeBackOffer> self(this);
    returnToGame_ = SaveManager::OnReturnToGame.Subscribe([self](double away) {
        if (WelcomeBackOffer* h = self.get()) h->OnReturnToGame(away);
    });
    onLoad_ = SaveManager::OnLoad.Subscribe([self] {
        WelcomeBackOffer* h = self.get();
        if (!h) return;
        // The offer left open last time, with the absence since counted on top.
        const double away = h->savedSeconds_ + h->pendingAway_;
        h->savedSeconds_ = h->pendingAway_ = 0.0;
        if (away > 0.0) h->Offer(away);
    });
}

void WelcomeBackOffer::OnDestroy() {
    returnToGame_.Reset();
    onLoad_.Reset();
    UnregisterInstance(this);
}

void WelcomeBackOffer::References(eng::ReferenceVisitor& refs) {
    refs(returnToGameScreen, recordTemplate);
}

std::string WelcomeBackOffer::Description(double shownAmount) {
    return "While you were away your planets generated :\n\n" +
           NumberFormat::CurrencyToString(shownAmount);
}

void WelcomeBackOffer::OnReturnToGame(double timeAway) {
    SaveManager* save = saveManager.get();
    if (save && !save->gameStarted) {
        pendingAway_ = timeAway;
        return;
    }
    Offer(timeAway);
}

double WelcomeBackOffer::OpenOfferSeconds() const {
    return open_ && !open_->taken && record_ ? open_->seconds : 0.0;
}

void WelcomeBackOffer::Offer(double timeAway) {
    if (!(Output(resourceManager.get(), timeAway) > 0.0)) return;
    if (OpenOfferSeconds() > 0.0) {
        // Away again before the first offer was taken: still one offer, for the whole absence
        // up to the cap.
        open_->seconds = std::min(open_->seconds + timeAway, idleGenerationTime);
        ShowOffer();
        return;
    }
    auto open = std::make_shared<OpenOffer>();
    open->seconds = std::min(timeAway, idleGenerationTime);
    eng::GameObject* go = recordTemplate ? engine().Instantiate(recordTemplate, &transform())
                                         : engine().CreateObject("ReturnOffer", &transform());
    auto* record = go->GetComponent<BonusBehaviour>();
    if (!record) record = go->AddComponent<BonusBehaviour>();
    eng::Ref<BonusBehaviour> ref(record);
    // Paid once: a late advert result after the claim finds the offer taken. The counted time
    // is read at the claim, so an absence added meanwhile is paid too.
    const float claim = claimShare;
    record->bonusAction = [ref, open, claim, states = gameStates, ledger = resourceManager,
                           saves = saveManager](bool adWatched, AdResult result) {
        if (open->taken) return;
        GameStateManager* gsm = states.get();
        if (adWatched && result != AdResult::Success) {
            if (gsm) gsm->ChangeGameState(GameState::Return);
            return;
        }
        open->taken = true;
        const float factor = adWatched ? 2.0f * claim : claim;
        if (ResourceManager* rm = ledger.get())
            rm->AddResource(Output(rm, open->seconds) * static_cast<double>(factor),
                            Resource::Matter);
        // Written at once: a player who saw the payout keeps it whatever happens next.
        if (SaveManager* s = saves.get()) s->Save();
        // Back to what was under the offer: play, or the spinner.
        if (gsm) gsm->ReturnToBaseState();
        if (BonusBehaviour* r = ref.get()) r->engine().Destroy(r->gameObject());
    };
    open_ = open;
    record_ = ref;
    ShowOffer();
    if (GameStateManager* gsm = gameStates.get()) gsm->QueueState(GameState::Return);
}

void WelcomeBackOffer::ShowOffer() {
    if (returnToGameScreen && open_)
        returnToGameScreen->UpdateDisplay(
            record_.get(), "Welcome Back",
            Description(Output(resourceManager.get(), open_->seconds) *
                        static_cast<double>(0.5f * claimShare)),
            "Claim", "WATCH AD to double");
}

void WelcomeBackOffer::ReportState(nlohmann::json& state) const {
    const double seconds = OpenOfferSeconds();
    state["welcomeBack"] = {{"open", seconds > 0.0}, {"seconds", seconds}};
}

void WelcomeBackOffer::Save(SaveDataWrapper& saveData) {
    saveData.Add(kOfferTag, OpenOfferSeconds());
}

void WelcomeBackOffer::Load(LoadDataWrapper loadedData) {
    savedSeconds_ = 0.0;
    if (!loadedData.HasTag(kOfferTag)) return;
    // Another kind of value reads as -1 and is refused like any amount below 0.
    const double seconds = loadedData.LoadData<double>(kOfferTag, -1.0);
    double checked = 0.0;
    if (!saved::Amount(seconds, checked)) {
        saved::LogBadValue(kOfferTag, eng::FormatDouble(seconds), "no offer is kept open");
        return;
    }
    savedSeconds_ = std::min(checked, idleGenerationTime);
}

void WelcomeBackOffer::LoadDefault() {
    savedSeconds_ = 0.0;
}
