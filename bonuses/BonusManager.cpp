/*
 * Runs the life of a bonus from timer to reward. Update waits for nextSpawnTime, then SpawnBonus
 * picks a kind, gets a carrier and hangs two closures on it: a tap runs OpenOffer, and the choice
 * on the panel runs bonusAction, which schedules the next bonus before Resolve grants this one
 * through ApplyEffect. activeBonus holds the timer back while a bonus is out, and ScheduleNext is
 * what clears it. The extra boost is a separate path that shares the advert access, the messages
 * and the save step, and it has its own timer.
 */
#include "bonuses/BonusManager.h"

#include <algorithm>
#include <cmath>

#include "bonuses/BonusBehaviour.h"
#include "bonuses/BonusDisplay.h"
#include "bonuses/BonusHotspot.h"
#include "bonuses/BonusOffer.h"
#include "bonuses/ShootingStarBehaviour.h"
#include "bonuses/SpaceshipBehaviour.h"
#include "bonuses/WormholeBehaviour.h"
#include "core/GameEvents.h"
#include "core/GameStateManager.h"
#include "core/MessageHandler.h"
#include "core/RunState.h"
#include "core/SaveManager.h"
#include "core/Timer.h"
#include "core/TutorialGate.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "planets/ProgressionData.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Button.h"
#include "shop/ShopBehaviour.h"
#include "solar/SolarSystemManager.h"
#include "spinner/Spinner.h"

namespace {

// Several kinds share one carrier, so this mapping decides both what MakeCarrier builds and which
// branch Resolve takes. Both spinner kinds, SpinBoost and FrenzyMode, reach the star through the
// default.
BonusCarrier CarrierOf(BonusType type) {
    switch (type) {
        case BonusType::ResourceAmount:
        case BonusType::FreePlanets:
            return BonusCarrier::Wormhole;
        case BonusType::TimeWarp:
        case BonusType::LimitedDiscount:
            return BonusCarrier::Spaceship;
        default:
            return BonusCarrier::ShootingStar;
    }
}

const char* CarrierName(BonusCarrier c) {
    switch (c) {
        case BonusCarrier::Wormhole:
            return "Wormhole";
        case BonusCarrier::Spaceship:
            return "Spaceship";
        case BonusCarrier::ShootingStar:
            return "ShootingStar";
    }
    return "";
}

// Captures the Ref and not the pointer, so the ledger is looked up at each call. Without a ledger
// the output counts as 0, and an offer then shows just its flat part: 0 + 50 for the plain amount.
bonuses::OutputFor LedgerOutput(const eng::Ref<ResourceManager>& ledger) {
    return [ledger](double seconds) {
        ResourceManager* rm = ledger.get();
        return rm ? rm->GetOutputForSeconds(seconds) : 0.0;
    };
}

constexpr const char* kAdFailed = "Ad failed. Finish watching to receive bonuses.";
constexpr const char* kAdSkipped = "Ad skipped. Finish watching to receive bonuses.";

}  // namespace

void BonusManager::Awake() {
    RegisterInstance(this);
}

void BonusManager::OnDestroy() {
    UnregisterInstance(this);
}

// Lists the raw pointers to templates, scene objects and UI; the managers held by eng::Ref are not
// passed. A new raw pointer field belongs in this list too.
void BonusManager::References(eng::ReferenceVisitor& refs) {
    refs(wormholeTemplate, spaceshipTemplate, shootingStar, stageShipCentre, stageShipHotspot,
         spinner, bonusUI, shop, nodes, extraBonusUI, extraBoostButton, extraBoostTimer,
         extraBoostIndicator);
}

double BonusManager::Now() const {
    return engine().time().time;
}

void BonusManager::Start() {
    // The first wait lies between kFirstSpawnDelay and minSpawnDelay, whichever is smaller coming
    // first so that the range ascends: a minSpawnDelay of 60 gives 30 to 60 seconds, one of 20
    // gives 20 to 30. maxSpawnDelay plays no part until ScheduleNext.
    const float lo = std::min(kFirstSpawnDelay, minSpawnDelay);
    const float hi = std::max(kFirstSpawnDelay, minSpawnDelay);
    nextSpawnTime = Now() + static_cast<double>(eng::Random::Range(lo, hi));
}

void BonusManager::Update() {
    // Comes before the early return because a ship has to change screens while its bonus is
    // active, which is just when the rest of Update is skipped.
    KeepShipOnScreen();
    if (activeBonus || !(nextSpawnTime < Now())) return;
    // A tutorial step puts the bonus off by minSpawnDelay counted from the old due time, not from
    // now. When SpawnBonus makes nothing instead, the due time stays in the past and the following
    // frame tries again.
    if (TutorialGate::StepShowing(engine()))
        nextSpawnTime += static_cast<double>(minSpawnDelay);
    else
        SpawnBonus();
}

// Frees the slot for the next bonus without touching the carrier, which Resolve still handles
// through its own reference. currentKind_ is kept, so CurrentKind goes on naming the last bonus.
void BonusManager::ScheduleNext() {
    nextSpawnTime = Now() + static_cast<double>(eng::Random::Range(minSpawnDelay, maxSpawnDelay));
    activeBonus = false;
    currentBonus_.Reset(nullptr);
}

// Adds to the multiplier and does not scale it: 1.0 raised by 0.25 is 1.25, which makes the
// advert's discount last ceil(37.5) = 38 seconds.
void BonusManager::IncreaseBonusMultiplier(float amount) {
    bonusMultiplier += amount;
}

void BonusManager::SpawnBonus() {
    GameStateManager* gsm = gameStates.get();
    const bool spinning = gsm && gsm->BaseState() == GameState::SpinningPlanet;
    int k = 0;
    // Draws until the kind suits the screen: values 0 and 1 are refused on the spinner screen, 4
    // and 5 anywhere else, while 2 and 3 pass on both. The test works on the raw enum values, so
    // reordering BonusType changes which kinds come out where.
    do {
        k = eng::Random::Range(0, kBonusTypeCount);
    } while (spinning ? (k == 0 || k == 1) : (k == 4 || k == 5));
    SpawnBonus(static_cast<BonusType>(k));
}

// Returns null when the carrier cannot be made, and SpawnBonus then leaves the schedule and the
// current bonus as they were. Wormholes and ships are new instances each time; the star is one
// scene object used again and again.
BonusBehaviour* BonusManager::MakeCarrier(BonusType type) {
    switch (CarrierOf(type)) {
        case BonusCarrier::Wormhole: {
            // A node counts as free only with neither a planet nor an older wormhole on it: one
            // whose offer was left unused would otherwise take the new wormhole's place while
            // the bonus still counted as out, and no bonus would ever come again.
            if (!nodes || !wormholeTemplate || nodes->FindEmptyNode() < 0) return nullptr;
            WormholeBehaviour* w = engine().Instantiate(wormholeTemplate, nullptr);
            if (!w) return nullptr;
            nodes->AddWormholeToNode(w);
            // CurrentNode tells whether the wormhole really got a place; one without a node must
            // not be counted as the bonus that is out.
            return w->CurrentNode ? w : nullptr;
        }
        case BonusCarrier::Spaceship: {
            GameStateManager* gsm = gameStates.get();
            // Without a stage centre a ship drawn on the spinner screen is made at the sun like
            // the others.
            if (gsm && gsm->BaseState() == GameState::SpinningPlanet && stageShipCentre)
                return MakeStageShip();
            SolarSystemManager* solar = solarSystem.get();
            if (!spaceshipTemplate || !solar) return nullptr;
            SpaceshipBehaviour* s = engine().Instantiate(spaceshipTemplate, nullptr);
            if (s) s->transform().SetParent(&solar->transform(), true);
            return s;
        }
        case BonusCarrier::ShootingStar:
            return shootingStar;
    }
    return nullptr;
}

namespace {
// Layers are set per object, so the whole subtree is walked; a child left on its old layer would
// be missing from the picture of a camera that draws just the new one.
void SetLayer(eng::GameObject& go, int layer) {
    go.layer = layer;
    for (eng::Transform* child : go.transform().children())
        SetLayer(*child->gameObject(), layer);
}
}  // namespace

// The ship that is out follows the player between the main screen and the spinner's (which
// covers the sun), so it can always be tapped where the player is; one leaving stays put.
void BonusManager::KeepShipOnScreen() {
    // The cast gives null both when no bonus is out and when the carrier is a wormhole or the
    // star, so those cases end here.
    auto* ship = dynamic_cast<SpaceshipBehaviour*>(currentBonus_.get());
    if (!ship || !spaceshipTemplate || !stageShipCentre) return;
    // A ship whose collider is switched off no longer takes taps and is treated as leaving.
    if (ship->collider && !ship->collider->enabled()) return;
    GameStateManager* gsm = gameStates.get();
    if (!gsm) return;
    const bool toStage = gsm->BaseState() == GameState::SpinningPlanet;
    // Compares where the ship is with where it should be, so the move below runs once per change
    // of screen and not each frame: on the stage with BaseState at SpinningPlanet both sides are
    // true and nothing happens.
    if ((ship->centre == stageShipCentre) == toStage) return;
    const eng::Transform& look = spaceshipTemplate->transform();
    if (toStage) {
        ship->transform().SetParent(stageShipCentre, false);
        SetLayer(*ship->gameObject(), stageLayer);
        if (stageShipHotspot) {
            stageShipHotspot->target.Reset(ship);
            ship->tapTarget = stageShipHotspot->hit;
        }
        // Under the stage centre the template's local scale is used as it stands, unlike the way
        // back to the sun, where the scale is worked out from world sizes.
        ship->Recentre(stageShipCentre, stageMaxDistance, look.localScale);
        return;
    }
    SolarSystemManager* solar = solarSystem.get();
    if (!solar) return;
    ship->transform().SetParent(&solar->transform(), false);
    SetLayer(*ship->gameObject(), spaceshipTemplate->gameObject()->layer);
    // The hotspot is released only if it still points at this ship, so a target set for another
    // carrier survives.
    if (stageShipHotspot && stageShipHotspot->target.get() == ship)
        stageShipHotspot->target.Reset(nullptr);
    ship->tapTarget = nullptr;
    // As a ship made at the sun: its template's size in the world.
    const eng::vec3 ps = solar->transform().lossyScale();
    // Dividing the template's world size by the parent's gives the local scale that restores it: a
    // size of 2 under a parent scaled by 4 needs 0.5. An axis on which the parent's scale is 0
    // gets 0 and is not divided.
    const eng::vec3 ws = look.lossyScale();
    const eng::vec3 full(ps.x != 0.0f ? ws.x / ps.x : 0.0f, ps.y != 0.0f ? ws.y / ps.y : 0.0f,
                         ps.z != 0.0f ? ws.z / ps.z : 0.0f);
    ship->Recentre(nullptr, 0.0f, full);
}

// Builds the ship directly in the state KeepShipOnScreen would move it to. Setting centre matters
// most: that method compares it with stageShipCentre and would otherwise move the new ship on the
// next frame.
SpaceshipBehaviour* BonusManager::MakeStageShip() {
    if (!spaceshipTemplate) return nullptr;
    SpaceshipBehaviour* s = engine().Instantiate(spaceshipTemplate, stageShipCentre);
    if (!s) return nullptr;
    SetLayer(*s->gameObject(), stageLayer);
    s->centre = stageShipCentre;
    s->fixedMaxDistance = stageMaxDistance;
    if (stageShipHotspot) {
        stageShipHotspot->target.Reset(s);
        s->tapTarget = stageShipHotspot->hit;
    }
    return s;
}

bool BonusManager::SpawnBonus(BonusType type) {
    // Made before any field changes, so a failed attempt returns false with the manager's state
    // intact.
    BonusBehaviour* carrier = MakeCarrier(type);
    if (!carrier) return false;
    const BonusCarrier kind = CarrierOf(type);
    carrier->SetColor(bonuses::BonusColor(type));
    // Resolve switches the star off after paying, so it has to be switched on again for each new
    // offer.
    if (kind == BonusCarrier::ShootingStar) carrier->gameObject()->SetActive(true);

    // The level is fixed here, when the carrier comes out, and captured by the action; later
    // changes to the multiplier or the board do not alter it. Without a node manager the best
    // level is -1, which leaves the choice to the starting level.
    const int spawnLevel =
        type == BonusType::FreePlanets
            ? bonuses::FreePlanetLevel(bonusMultiplier, RunState::CurrentStartingPlanetLevel(),
                                       nodes ? nodes->HighestPlanetLevel() : -1)
            : 0;
    eng::Ref<BonusManager> self(this);
    eng::Ref<BonusBehaviour> ref(carrier);
    // Whether this offer has paid: a late advert result after that grants nothing and changes
    // nothing (the offer is closed, its schedule long moved on).
    auto taken = std::make_shared<bool>(false);
    carrier->bonusAction = [self, ref, type, spawnLevel, taken](bool adWatched, AdResult result) {
        BonusManager* m = self.get();
        if (!m || *taken) return;
        m->ScheduleNext();
        m->Resolve(type, ref.get(), adWatched, result, spawnLevel, *taken);
    };
    // The star keeps its subscribers from one offer to the next. Without this, one tap would also
    // open the offers of earlier kinds; the other carriers are new and have none from past offers.
    if (kind == BonusCarrier::ShootingStar) carrier->OnClick.Clear();
    carrier->OnClick.SubscribeForever([self, ref, type] {
        if (BonusManager* m = self.get()) m->OpenOffer(type, ref.get());
    });
    // Raised before the three fields below are set, so a handler run from inside Raise still reads
    // the previous bonus from the manager.
    GameEvents::Raise(engine(), BonusSpawned{kind, static_cast<int>(type)});
    currentBonus_.Reset(carrier);
    currentKind_ = type;
    activeBonus = true;
    return true;
}

// Works out the texts at the moment of the tap, so the amounts follow the current output and
// multiplier. The panel is filled before the state changes to Bonus, and a carrier already gone
// opens nothing.
void BonusManager::OpenOffer(BonusType type, BonusBehaviour* carrier) {
    if (!carrier) return;
    const bonuses::OfferTexts texts =
        bonuses::TextsFor(type, LedgerOutput(resourceManager), bonusMultiplier);
    if (bonusUI)
        bonusUI->UpdateDisplay(carrier, texts.title, texts.description, texts.plainButton,
                               texts.adButton);
    if (GameStateManager* gsm = gameStates.get()) gsm->ChangeGameState(GameState::Bonus);
    GameEvents::Raise(engine(), BonusTapped{CarrierOf(type), static_cast<int>(type)});
}

void BonusManager::SaveReward() {
    // Written at once: a player who saw the reward keeps it whatever happens next.
    if (SaveManager* saves = saveManager.get()) saves->Save();
}

void BonusManager::Message(const std::string& text) const {
    if (MessageHandler* mh = messageHandler.get()) mh->ShowMessage(text);
}

// Runs after ScheduleNext, so the next bonus is already timed whatever the advert brought. A
// wormhole leaves its node even when the advert fails. taken is set only once the offer is about
// to pay, so after a failed or skipped advert the same action can still pay later.
void BonusManager::Resolve(BonusType type, BonusBehaviour* carrier, bool adWatched, AdResult result,
                           int spawnLevel, bool& taken) {
    const BonusCarrier kind = CarrierOf(type);
    if (kind == BonusCarrier::Wormhole)
        if (auto* w = dynamic_cast<WormholeBehaviour*>(carrier))
            if (w->CurrentNode) w->CurrentNode->RemoveBonus();
    if (adWatched && result != AdResult::Success) {
        if (result == AdResult::Fail) Message(kAdFailed);
        if (result == AdResult::Skip) Message(kAdSkipped);
        return;
    }
    taken = true;
    GameStateManager* gsm = gameStates.get();
    // The star's branch returns to the base state before the effect, the other branch after it.
    // The star is only switched off because the next offer needs the same object; the others go
    // through DisableBonus. Both save last, so the save holds the effect.
    if (kind == BonusCarrier::ShootingStar) {
        if (gsm) gsm->ReturnToBaseState();
        ApplyEffect(type, adWatched, spawnLevel);
        if (carrier) carrier->gameObject()->SetActive(false);
        SaveReward();
        return;
    }
    ApplyEffect(type, adWatched, spawnLevel);
    if (gsm) gsm->ReturnToBaseState();
    if (carrier) carrier->DisableBonus();
    SaveReward();
}

// The literal amounts here are also written out in the texts of TextsFor, so the two must change
// together: 1.5f is the "50%" of orbit speed, 0.1f and 0.33f are the 10% and 33% discounts.
// Amounts that depend on the multiplier come from the shared rules.
void BonusManager::ApplyEffect(BonusType type, bool adWatched, int spawnLevel) {
    const float m = bonusMultiplier;
    switch (type) {
        case BonusType::ResourceAmount: {
            ResourceManager* rm = resourceManager.get();
            if (!rm) return;
            const double amount = adWatched
                                      ? bonuses::AdResourceAmount(LedgerOutput(resourceManager), m)
                                      : bonuses::PlainResourceAmount(LedgerOutput(resourceManager));
            rm->AddResource(amount, Resource::Matter);
            return;
        }
        // GetObjectForLevel may have nothing for the level, so the planet is checked before the
        // loop. SpawnPlanet is asked 12 times after an advert and 3 times without one.
        case BonusType::FreePlanets: {
            ProgressionData* data = PlanetBehaviour::PlanetProgressionData;
            PlanetBehaviour* planet = data ? data->GetObjectForLevel(spawnLevel) : nullptr;
            if (!nodes || !planet) {
                eng::Log::Error("No planet of level " + eng::FormatInt(spawnLevel) +
                                " for the free planets");
                return;
            }
            for (int i = 0, n = adWatched ? 12 : 3; i < n; ++i)
                nodes->SpawnPlanet(planet);
            return;
        }
        case BonusType::TimeWarp:
            if (SolarSystemManager* solar = solarSystem.get())
                solar->SetTemporaryOrbitModifier(adWatched ? bonuses::AdOrbitModifier(m) : 1.5f,
                                                 30.0f);
            return;
        case BonusType::LimitedDiscount:
            if (shop)
                shop->SetTemporaryDiscount(adWatched ? 0.33f : 0.1f,
                                           adWatched ? bonuses::AdDiscountSeconds(m) : 30.0f);
            return;
        // The boost is a fraction added to generation: 0.5f is announced as 50%, and m = 1 after
        // an advert as 100%.
        case BonusType::SpinBoost:
            if (spinner)
                spinner->SetTemporaryGenerationBoost(adWatched ? m : 0.5f,
                                                     adWatched ? 60.0f : 30.0f);
            return;
        case BonusType::FrenzyMode:
            if (spinner)
                spinner->ActivateFrenzyMode(adWatched ? bonuses::AdFrenzySeconds(m) : 10.0f);
            return;
    }
}

// Extra boost.

void BonusManager::ActivateExtraBoostWithAd(int toActivate) {
    if (!ads.Ready()) {
        Message("Ad not ready.");
        return;
    }
    // The result can arrive after this object is gone, hence the Ref. A failed or skipped advert
    // leaves taken false and the panel open; the first success closes the panel, and any further
    // result is ignored.
    eng::Ref<BonusManager> self(this);
    auto taken = std::make_shared<bool>(false);
    ads.Show([self, toActivate, taken](AdResult result) {
        BonusManager* m = self.get();
        if (!m || *taken) return;
        if (result == AdResult::Fail) return m->Message(kAdFailed);
        if (result == AdResult::Skip) return m->Message(kAdSkipped);
        *taken = true;
        m->ActivateExtraBoost(toActivate);
        if (m->extraBonusUI) m->extraBonusUI->SetActive(false);
        m->SaveReward();
    });
}

// Shared by the advert and by Load, so it does no saving itself. Only GenerationMultiplier has an
// effect; another value is just recorded in extraBoost.
void BonusManager::ActivateExtraBoost(int toActivate) {
    extraBoost = static_cast<OptionalBonusType>(toActivate);
    if (extraBoostIndicator) extraBoostIndicator->SetActive(false);
    if (toActivate != static_cast<int>(OptionalBonusType::GenerationMultiplier)) return;
    if (ResourceManager* rm = resourceManager.get())
        rm->ModifyTemporaryGenerationMultiplier(kExtraBoostAmount);
    // The raise is additive, so the button stays locked while the boost runs; a second purchase
    // would stack another 0.5 on the first.
    if (extraBoostButton) extraBoostButton->interactable = false;
    if (!extraBoostTimer) return;
    extraBoostTimer->gameObject()->SetActive(true);
    eng::Ref<BonusManager> self(this);
    extraBoostTimer->StartTimer(kExtraBoostSeconds,
                                extraBoostIcons.empty() ? std::string() : extraBoostIcons.front(),
                                {[self] {
                                    if (BonusManager* m = self.get()) m->EndExtraBoost();
                                }});
}

// The timer's callback, undoing ActivateExtraBoost step by step: +0.5 and -0.5 cancel out, leaving
// other changes to the multiplier alone. Clearing extraBoost makes the next Save write -1.
void BonusManager::EndExtraBoost() {
    if (ResourceManager* rm = resourceManager.get())
        rm->ModifyTemporaryGenerationMultiplier(-kExtraBoostAmount);
    if (extraBoostButton) extraBoostButton->interactable = true;
    if (extraBoostTimer) extraBoostTimer->gameObject()->SetActive(false);
    if (extraBoostIndicator) extraBoostIndicator->SetActive(true);
    extraBoost.reset();
}

float BonusManager::ExtraBoostSecondsLeft() const {
    return extraBoost && extraBoostTimer ? extraBoostTimer->Remaining() : 0.0f;
}

// Writes "boost,elapsed": a boost 120 seconds into its run is "0,120", leaving 780 of the 900.
// With no boost the first part is -1, and Load then stops before it reads the time.
void BonusManager::Save(SaveDataWrapper& saveData) {
    const int value = extraBoost ? static_cast<int>(*extraBoost) : -1;
    const float t = extraBoostTimer ? extraBoostTimer->t : 0.0f;
    saveData.Add(kSaveTag, eng::FormatInt(value) + "," + eng::FormatFloat(t));
}

void BonusManager::Load(LoadDataWrapper loadedData) {
    if (!loadedData.HasTag(kSaveTag)) return;
    const std::string text = loadedData.LoadData(kSaveTag, "-1,0");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        eng::Log::Error(kSaveTag + " has no comma: '" + text + "'; no extra boost restored");
        return;
    }
    const std::string first = text.substr(0, comma), second = text.substr(comma + 1);
    eng::Log::Info("Data 0 = " + first + "        data 1 = " + second);
    int value = 0;
    if (!eng::ParseInt(first, value)) {
        eng::Log::Error(kSaveTag + ": '" + first + "' is no boost; no extra boost restored");
        return;
    }
    // -1 is the normal mark for no boost, so it ends quietly where the malformed texts log an
    // error.
    if (value < 0) return;
    // The range is half open: 899.5 is accepted and 900 refused, as that run is over. The finite
    // test is needed on its own, because NaN would pass both comparisons.
    float elapsed = 0.0f;
    // Only what a running boost writes: a known boost and a time inside its run.
    if (value != static_cast<int>(OptionalBonusType::GenerationMultiplier) ||
        !eng::ParseFloat(second, elapsed) || !std::isfinite(elapsed) || elapsed < 0.0f ||
        elapsed >= kExtraBoostSeconds) {
        eng::Log::Error(kSaveTag + ": '" + text + "' is no running boost; no extra boost restored");
        return;
    }
    // "0,0" is a boost saved the moment it was bought: it runs whole.
    ActivateExtraBoost(value);
    // Set after ActivateExtraBoost because that call starts the timer on a fresh run; the saved
    // time then moves it forward.
    if (extraBoostTimer) extraBoostTimer->t = elapsed;
}

// Headless.

void BonusManager::ProvideCommands(eng::CommandTable& table) {
    eng::Ref<BonusManager> self(this);
    table.Add({"tap", 1, 1, "tap bonus", [self](eng::CommandCall& call) {
                   if (call.args[0] != "bonus") return call.fail("usage: tap bonus");
                   BonusManager* m = self.get();
                   BonusBehaviour* carrier = m ? m->GetCurrentBonus() : nullptr;
                   if (!carrier || !carrier->gameObject()->activeInHierarchy())
                       return call.fail("no bonus carrier is out");
                   eng::vec2 at;
                   if (!carrier->TapPoint(at))
                       return call.fail("the bonus carrier cannot be tapped on screen now");
                   // Press and release go in with a frame between them, so the input system sees
                   // them in separate frames as with a real finger; two more frames let the click
                   // take effect before the answer.
                   call.engine.input().PushPointer(eng::PointerPhase::Down, 0, at);
                   call.frames(1);
                   call.engine.input().PushPointer(eng::PointerPhase::Up, 0, at);
                   call.frames(2);
                   call.answer({{"ok", true}, {"x", at.x}, {"y", at.y}});
               }});
    // Goes straight to the chosen kind, past the screen filter and the timer, so SpinBoost can be
    // put out on the main screen. KIND has to match BonusTypeName exactly, including capitals.
    table.Add({"bonus", 2, 2, "bonus spawn KIND", [self](eng::CommandCall& call) {
                   BonusManager* m = self.get();
                   if (!m || call.args[0] != "spawn") return call.fail("usage: bonus spawn KIND");
                   for (int k = 0; k < kBonusTypeCount; ++k) {
                       if (BonusTypeName(static_cast<BonusType>(k)) != call.args[1]) continue;
                       if (!m->SpawnBonus(static_cast<BonusType>(k)))
                           return call.fail("no " + call.args[1] + " carrier could come out");
                       call.frames(1);
                       return call.answer({{"ok", true}});
                   }
                   call.fail("unknown bonus kind '" + call.args[1] + "'");
               }});
}

void BonusManager::ReportState(nlohmann::json& state) const {
    BonusBehaviour* carrier = GetCurrentBonus();
    nlohmann::json j{{"active", activeBonus},
                     {"nextSpawnTime", nextSpawnTime},
                     {"multiplier", bonusMultiplier},
                     {"extraBoost", ExtraBoostSecondsLeft()}};
    // currentKind_ outlives its bonus, so the kind is reported as null unless a bonus is active.
    // The carrier has its own test, since it can be destroyed while the bonus still counts as out.
    j["kind"] = activeBonus ? nlohmann::json(BonusTypeName(currentKind_)) : nlohmann::json();
    j["carrier"] =
        carrier ? nlohmann::json(CarrierName(CarrierOf(currentKind_))) : nlohmann::json();
    state["bonus"] = j;
}
