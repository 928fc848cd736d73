/*
 * Moves held Antimatter into solar power and turns full power into solar levels. Each frame Update
 * passes an amount to AddAntimatter, which pays it from the ledger and calls LevelUp at the
 * threshold; LevelUp unlocks milestones, refreshes the previews, opens the panel and saves. Load
 * and LoadDefault settle level, power and threshold first, then run SetupMilestones,
 * UpdatePreviews and FlyIn in that order, because each reads what the earlier steps set. `canAdd`
 * holds pouring back until the fly-in is over. `unlockedMilestones` points into `milestones`, so
 * that vector must not be resized after SetupMilestones.
 */
#include "core/NumberFormat.h"
#include "progression/CentralSystemManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/MessageHandler.h"
#include "core/SaveManager.h"
#include "core/SavedText.h"
#include "economy/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "progression/MilestoneUpgradeButton.h"
#include "platform/render/ParticleSystem.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/BlackholeLevelUpUI.h"
#include "progression/IconData.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/RewardIcon.h"
#include "progression/SolarLevelRules.h"
#include "progression/UpgradeType.h"
#include "solar/CameraController.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
// A `t` outside 0..1 gives the nearer end, so a milestone with a Level above numberOfLevels lands
// on the outermost ring.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void CentralSystemManager::Awake() {
    RegisterInstance(this);
    canAdd = false;
    unlockedMilestones.clear();
    if (ResourceManager* ledger = resourceManager.get()) ledger->Reset();
}

void CentralSystemManager::OnDestroy() {
    UnregisterInstance(this);
}

void CentralSystemManager::References(eng::ReferenceVisitor& refs) {
    refs(levelText, levelUI, rangeParticles, sunParticles, addingParticles, camControl, progressBar,
         previewObjects, startingPlanetLabel, powerText);
    for (Milestone& m : milestones)
        for (UpgradeHolder& h : m.upgradeObjects)
            refs(h.SceneObject, h.Object);
}

float CentralSystemManager::Progress() const {
    return progression::SolarProgress(currentLevel, solarPower, nextLevelThreshold, numberOfLevels);
}

void CentralSystemManager::ShowMessage(const std::string& text) const {
    if (MessageHandler* m = messageHandler.get()) m->ShowMessage(text);
}

// The bar takes `fill`, but the text reads solarPower and nextLevelThreshold directly, so both
// must be up to date before the call.
void CentralSystemManager::SetFill(float fill) const {
    if (progressBar) progressBar->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    if (powerText)
        powerText->SetText(NumberFormat::CurrencyToString(solarPower) + " / " +
                           NumberFormat::CurrencyToString(nextLevelThreshold));
}

// Every hold starts again from 5, whatever the last one had reached. `canAdd` is not tested here:
// a hold begun during the fly-in plays the particles at once and pours only when `canAdd` turns
// true.
void CentralSystemManager::StartAddingAntimatter() {
    amountToAdd = 5.0f;
    if (currentLevel >= numberOfLevels) {
        ShowMessage("Max level.. can't add more antimatter");
        return;
    }
    if (addingParticles) addingParticles->Play();
    addingAntimatter = true;
}

void CentralSystemManager::StopAddingAntimatter() {
    addingAntimatter = false;
    if (addingParticles) addingParticles->Stop();
}

void CentralSystemManager::Update() {
    if (addingAntimatter && canAdd) {
        ResourceManager* ledger = resourceManager.get();
        const double held = ledger ? ledger->GetResourceAmount(Resource::Antimatter) : 0.0;
        // The last of it goes in as held: a float of it can round above it, and the ledger
        // refuses to take more than there is.
        const double amount = held < amountToAdd ? held : static_cast<double>(amountToAdd);
        // With 3.2 held and amountToAdd at 5, this frame pours 3.2; if nothing comes in, the next
        // frame finds 0 and ends the hold with the message. A missing ledger counts as 0 held.
        if (amount > 0.0) {
            AddAntimatter(amount);
            // The next amount follows from what was offered this frame, not from the larger amount
            // wished for. If the pour raised the level, this result is not poured: LevelUp ended
            // the hold, and the next one starts from 5.
            amountToAdd = progression::NextAddAmount(static_cast<float>(amount),
                                                     engine().time().deltaTime, nextLevelThreshold);
        } else {
            StopAddingAntimatter();
            ShowMessage("Not enough antimatter");
        }
    }
    UpdateObjectPositions();
}

void CentralSystemManager::AddAntimatter(double amount) {
    ResourceManager* ledger = resourceManager.get();
    // The payment is tested last, so Antimatter leaves the ledger only while a level can still be
    // gained. A refused payment leaves the power as it was.
    if (currentLevel < numberOfLevels && ledger &&
        ledger->RemoveResource(amount, Resource::Antimatter)) {
        solarPower += amount;
        SetFill(static_cast<float>(solarPower / nextLevelThreshold));
        // At most one level per call; any further threshold is tested with the next pour. The
        // camera and particles are placed afterwards so that they follow the new level.
        if (nextLevelThreshold <= solarPower) LevelUp();
        UpdateCameraAndParticlePositions();
        return;
    }
    if (currentLevel >= numberOfLevels) currentLevel = numberOfLevels;
}

// Expects solarPower to have reached nextLevelThreshold. It does not check this, and the power
// would go negative otherwise.
void CentralSystemManager::LevelUp() {
    // The surplus counts toward the next level: 103 against a threshold of 100 leaves 3. The old
    // threshold must come off before the next line raises it.
    solarPower -= nextLevelThreshold;
    nextLevelThreshold *= progression::kSolarThresholdStep;
    currentLevel += 1;
    // Must come before UpdatePreviews, which prints the starting planet level.
    if (MilestoneUpgradeManager* h = MilestoneUpgradeManager::Instance())
        h->IncreaseStartingLevel();
    StopAddingAntimatter();
    std::vector<Upgrade> collected;
    for (Milestone& m : milestones) {
        // Takes every locked milestone up to the new level, so the order of the list does not
        // matter. With currentLevel now 3, a milestone of Level 3 opens and one of Level 4 waits.
        if (m.Unlocked || m.Level > currentLevel) continue;
        Unlock(m, collected);
        unlockedMilestones.push_back(&m);
    }
    UpdatePreviews();
    if (levelUI) levelUI->Open(currentLevel, collected);
    ShowLevel();
    SetFill(0.0f);
    // Written as it is shown: the new level, its upgrades and starting planet survive a kill.
    if (SaveManager* saves = saveManager.get()) saves->Save();
}

void CentralSystemManager::Unlock(Milestone& m, std::vector<Upgrade>& collected) {
    if (m.Unlocked) return;
    m.Unlocked = true;
    // The ring turns from now on; it goes on from the angle it was shown at.
    m.Offset -= static_cast<float>(engine().time().time);
    MilestoneUpgradeManager* handler = MilestoneUpgradeManager::Instance();
    for (UpgradeHolder& h : m.upgradeObjects) {
        const Upgrade u(h.Upgrade, h.EffectAmount);
        if (handler) handler->AddUpgrade(u);
        collected.push_back(u);
        Activate(h);
    }
}

// Levels are stored from 0 and shown from 1, so a new game reads "Level 1".
void CentralSystemManager::ShowLevel() {
    if (levelText) levelText->SetText("Level " + eng::FormatInt(currentLevel + 1));
}

void CentralSystemManager::Activate(UpgradeHolder& h) const {
    if (h.Object) h.Object->Activate();
}

// Without an inactive material the object keeps the look it has.
void CentralSystemManager::Deactivate(UpgradeHolder& h) const {
    if (h.Object && inactiveMaterial) h.Object->Deactivate(inactiveMaterial);
}

void CentralSystemManager::Place(const Milestone& m, double time) const {
    // The share of the way out sets both size and speed. With 10 levels, Level 5 gives 0.5: half
    // of maxDistance and 0.0525 turns per unit of time. Outer rings therefore turn more slowly.
    const float a = numberOfLevels > 0 ? static_cast<float>(m.Level) / numberOfLevels : 0.0f;
    const float radius = Lerp(0.0f, maxDistance, a);
    const float turn = Lerp(0.1f, 0.005f, a);
    const float n = static_cast<float>(m.upgradeObjects.size());
    for (std::size_t i = 0; i < m.upgradeObjects.size(); ++i) {
        eng::Transform* t = m.upgradeObjects[i].SceneObject;
        if (!t) continue;
        // Objects are spread evenly: of four, the second stands a quarter turn after the first.
        // Offset is a time, not an angle, so `turn` scales it too. `n` cannot be 0 here, since the
        // loop does not run for an empty list.
        const float theta = kTwoPi / n * static_cast<float>(i) +
                            turn * static_cast<float>((time + m.Offset) * kTwoPi);
        t->localPosition =
            eng::vec3(radius * std::sin(theta), t->localPosition.y, radius * std::cos(theta));
    }
}

// Derives the state of every ring from currentLevel alone, which is why Save stores no milestones.
// It only changes how the objects look; upgrades are handed to the MilestoneUpgradeManager in
// Unlock, when a level is gained.
void CentralSystemManager::SetupMilestones() {
    unlockedMilestones.clear();
    for (Milestone& m : milestones) {
        if (currentLevel < m.Level) {
            m.Unlocked = false;
            m.Offset = eng::Random::Range(-0.66f, 0.66f);
        } else {
            m.Unlocked = true;
            m.Offset = eng::Random::Range(0.0f, kTwoPi);
            unlockedMilestones.push_back(&m);
        }
        for (UpgradeHolder& h : m.upgradeObjects) {
            if (m.Unlocked)
                Activate(h);
            else
                Deactivate(h);
        }
        // Locked rings stand still at their load angle; the placement takes Offset alone.
        Place(m, 0.0);
    }
    SetFill(static_cast<float>(solarPower / nextLevelThreshold));
    UpdateCameraAndParticlePositions();
}

void CentralSystemManager::UpdateObjectPositions() {
    const double now = engine().time().time;
    for (const Milestone* m : unlockedMilestones)
        Place(*m, now);
}

// Everything here follows the overall progress: at 0.5 the camera is midway, the range particles
// have size 1.25 and the sun 8.75. The camera is set outright, which would disturb a fly-in;
// `canAdd` keeps Update's pours from doing that.
void CentralSystemManager::UpdateCameraAndParticlePositions() {
    const float f = Progress();
    if (camControl) camControl->transform().localPosition = glm::mix(cameraStart, cameraEnd, f);
    if (rangeParticles) {
        rangeParticles->main.startSize = eng::MinMaxCurve(Lerp(0.5f, 2.0f, f));
        rangeParticles->shape.radius = Lerp(0.0f, maxDistance, f);
    }
    if (sunParticles) sunParticles->main.startSize = eng::MinMaxCurve(Lerp(5.0f, 12.5f, f));
}

std::string CentralSystemManager::PreviewLabel(UpgradeType type, int level) {
    // Tested in this order; a later match replaces an earlier label.
    static const std::pair<UpgradeType, const char*> kLabels[] = {
        {UpgradeType::UnlockOrbit, "Unlock a new orbit at level "},
        {UpgradeType::ImproveOrbitSpeed, "Bonus to orbit speed at level "},
        {UpgradeType::Discount, "Discount on planets at level "},
        {UpgradeType::SpinnerSpeed, "Increased max spinner speed at level "},
        {UpgradeType::MultiSelect, "Unlock an extra solar upgrade per level at level "},
        {UpgradeType::BetterBonuses, "Improved ad bonuses at level "},
        {UpgradeType::StarterPlanets, "Start the game with extra planets at level "},
        {UpgradeType::ImprovedStarMultipliers, "Increased solar multipliers at level "},
    };
    std::string label;
    // A type holding both Discount and SpinnerSpeed gets the spinner text. A type that matches
    // nothing yields the bare number.
    for (const auto& [flag, text] : kLabels)
        if (HasFlag(type, flag)) label = text;
    return label + eng::FormatInt(level);
}

void CentralSystemManager::UpdatePreviews() {
    if (startingPlanetLabel)
        startingPlanetLabel->SetText(
            "<b>Starting Planet Level</b> : " +
            eng::FormatInt(MilestoneUpgradeManager::CurrentStartingPlanetLevel() + 1));
    // All slots are hidden first, because fewer milestones remain as the level rises and a
    // leftover slot would keep its old label.
    for (RewardIcon* slot : previewObjects)
        if (slot) slot->gameObject()->SetActive(false);
    std::size_t i = 0;
    for (const Milestone& m : milestones) {
        if (i >= previewObjects.size()) break;
        if (m.Unlocked || m.upgradeObjects.empty() || m.Level <= currentLevel) continue;
        // The index moves on even for a null slot, so that milestone is left out instead of taking
        // the next slot.
        RewardIcon* slot = previewObjects[i++];
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        const UpgradeType first = m.upgradeObjects.front().Upgrade;
        if (slot->Icon && iconInfo) slot->Icon->sprite = iconInfo->GetSpriteForUpgrade(first);
        // Counted as the level text counts (from 1): the milestone of solar level L comes
        // with "Level L+1".
        if (slot->Label) slot->Label->SetText(PreviewLabel(first, m.Level + 1));
    }
}

void CentralSystemManager::ReturnToMainScene() {
    canAdd = false;
    StopAddingAntimatter();
    // Captures the manager reference instead of `this` and resolves it only when called, so the
    // callback does not need this component to be alive.
    auto leave = [game = gameManager] {
        if (GameManager* gm = game.get()) gm->ChangeScene(0);
    };
    if (!camControl) return leave();
    camControl->Transition(1.0f, false, nullptr);
    camControl->SetTargetPosition(
        2.0f, camControl->transform().position() + eng::vec3(0.0f, 30.0f, 0.0f), leave);
}

void CentralSystemManager::FlyIn(float fadeSeconds) {
    // With no camera there is no move whose callback could open pouring, so it opens at once.
    if (!camControl) {
        canAdd = true;
        return;
    }
    eng::Transform& cam = camControl->transform();
    // This is the place SetupMilestones gave the camera for the current level. It must be read
    // before the camera is lifted by 20, because it is also the target of the move.
    const eng::vec3 home = cam.localPosition;
    cam.localPosition = home + eng::vec3(0.0f, 20.0f, 0.0f);
    camControl->Transition(fadeSeconds, true, nullptr);
    camControl->SetTargetPosition(2.0f, home, [this] { canAdd = true; });
}

// The threshold is not stored; Load works it out from startingThreshold and the level, so a
// changed startingThreshold also applies to existing saves.
void CentralSystemManager::Save(SaveDataWrapper& saveData) {
    saveData.Add("solarLevel", static_cast<std::int32_t>(currentLevel));
    saveData.Add("solarPower", solarPower);
}

void CentralSystemManager::Load(LoadDataWrapper loadedData) {
    if (loadedData.HasTag("solarLevel")) {
        // A value of another kind reads as -1 and is refused like any level out of range.
        const std::int32_t level = loadedData.LoadData<std::int32_t>("solarLevel", -1);
        if (level < 0 || level > numberOfLevels) {
            // With 10 levels, a stored 12 becomes 10 and a stored -4 becomes 0.
            const int kept = std::clamp(level, 0, numberOfLevels);
            saved::LogBadValue("solarLevel", eng::FormatInt(level),
                               "the solar level is " + eng::FormatInt(kept));
            currentLevel = kept;
        } else {
            currentLevel = level;
        }
    }
    if (loadedData.HasTag("solarPower")) {
        const double power = loadedData.LoadData<double>("solarPower", -1.0);
        double checked = 0.0;
        if (saved::Amount(power, checked))
            solarPower = checked;
        else
            saved::LogBadValue("solarPower", eng::FormatDouble(power), "the solar power is 0");
    }
    // Needs the settled level, and must precede SetupMilestones, which divides the power by it.
    nextLevelThreshold = progression::SolarThreshold(startingThreshold, currentLevel);
    ShowLevel();
    SetupMilestones();
    UpdatePreviews();
    FlyIn(1.0f);
}

void CentralSystemManager::LoadDefault() {
    solarPower = 0.0;
    currentLevel = 0;
    nextLevelThreshold = startingThreshold;
    ShowLevel();
    SetupMilestones();
    UpdatePreviews();
    FlyIn(0.5f);
}

void CentralSystemManager::ReportState(nlohmann::json& state) const {
    state["central"] = {
        {"level", currentLevel},      {"power", solarPower}, {"threshold", nextLevelThreshold},
        {"maxLevel", numberOfLevels}, {"canAdd", canAdd},    {"adding", addingAntimatter}};
}
