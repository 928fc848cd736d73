/*
 * Turns the mass of orbiting planets into progress towards the sun's next level. Planet events
 * feed UpdateProgress, which refreshes the readouts and offers the level-up button, or the black
 * hole button at the highest level. Pressing level-up opens the reward panel; its finish event
 * leads to IncreaseLevel, which starts the animation that swallows the planets and swaps the sun's
 * look. The playingLevelUp flag keeps both buttons hidden until that routine ends. Awake must set
 * maxLevel before a saved level is loaded, since loading checks against it.
 */
#include "core/NumberFormat.h"
#include "progression/SunBehaviour.h"

#include <algorithm>
#include <limits>

#include "core/AudioManager.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "core/SavedText.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/PlanetBehaviour.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/MilestoneUpgradeManager.h"
#include "progression/ProgressionRules.h"
#include "progression/LevelUpRewardPanel.h"
#include "solar/SolarSystemManager.h"

void SunBehaviour::References(eng::ReferenceVisitor& refs) {
    refs(levels, levelUpUI, progressBar, progressText, levelUpButton, blackholeButton,
         levelUpWarmupParticles, levelUpEndParticles);
}

void SunBehaviour::Awake() {
    // A sun that fails to register stops here, with no subscriptions and no thresholds.
    if (!RegisterInstance(this)) return;
    Subscribe();
    maxLevel = static_cast<int>(levels.size()) - 1;
    if (maxLevel < 0) {
        eng::Log::Error("The sun has no levels");
        maxLevel = 0;
    }
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (eng::GameObject* look = levels[static_cast<std::size_t>(i)].ObjectForLevel)
            look->SetActive(i == currentLevel);
    CalculateThresholds();
    // Thresholds scale with the starting planet level, which a load can change, so they are worked
    // out again afterwards.
    onLoad_ = SaveManager::OnLoad.Subscribe([this] { CalculateThresholds(); });
}

// Runs from both Awake and Start. The connected() tests keep the second call from subscribing
// twice, which would count each planet's mass and each Matter gain double.
void SunBehaviour::Subscribe() {
    if (!planetAdded_.connected()) {
        if (SolarSystemManager* solar = solarSystem.get()) {
            planetAdded_ = solar->PlanetAdded.Subscribe(
                [this](int level, float rate) { AddMass(level, rate); });
            planetRemoved_ = solar->PlanetRemoved.Subscribe(
                [this](int level, float rate) { RemoveMass(level, rate); });
        }
    }
    if (!resourceAdded_.connected()) {
        if (ResourceManager* ledger = resourceManager.get()) {
            resourceAdded_ =
                ledger->OnResourceAdded.Subscribe([this](double amount, Resource type) {
                    if (type == Resource::Matter) totalGenerated += amount;
                });
        }
    }
}

void SunBehaviour::Start() {
    // Managers made after the sun are found now.
    Subscribe();
    if (levelUpButton) {
        // Clearing first leaves a single listener, so one press opens one choice.
        levelUpButton->onClick.Clear();
        levelUpButton->onClick.SubscribeForever([this] { OnLevelUpPressed(); });
    }
    if (levelUpUI && !finishSelection_.connected())
        finishSelection_ = levelUpUI->OnFinishSelection.Subscribe([this] { IncreaseLevel(); });
    UpdateProgress(0.0);
}

void SunBehaviour::OnDestroy() {
    // The callbacks capture this sun, so they must be disconnected before it goes away.
    for (eng::Connection* c :
         {&planetAdded_, &planetRemoved_, &resourceAdded_, &finishSelection_, &onLoad_})
        c->Reset();
    UnregisterInstance(this);
}

// With an initial threshold of 100 and starting level 2, p is 4: sun level 0 needs 100 x 1 x 4 =
// 400, and sun level 3 needs 100 x 12 x 4 = 4800.
void SunBehaviour::CalculateThresholds() {
    int s = MilestoneUpgradeManager::CurrentStartingPlanetLevel();
    std::int32_t p = progression::StartingLevelFactor(s);
    for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
        // Level 0 is the exception to the linear rule: 100, 400, 800, 1200, ...
        double factor = k == 0 ? 1.0 : progression::kSunThresholdStep * k;
        levels[static_cast<std::size_t>(k)].Threshold = initialLevelThreshold * factor * p;
    }
    UpdateProgress(0.0);
}

double SunBehaviour::CurrentThreshold() const {
    // Out of range, or with no levels, the result is 0, which UpdateProgress shows as an empty bar
    // instead of dividing by it.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return 0.0;
    return levels[static_cast<std::size_t>(currentLevel)].Threshold;
}

void SunBehaviour::AddMass(int planetLevel, float rate) {
    // The mass depends on the planet's level alone, and RemoveMass takes off the same amount, so
    // adding and removing a planet cancel out unless the clamp at 0 cuts in.
    UpdateProgress(PlanetBehaviour::MassForLevel(planetLevel));
}

void SunBehaviour::RemoveMass(int planetLevel, float rate) {
    UpdateProgress(-PlanetBehaviour::MassForLevel(planetLevel));
}

// An amount of 0 changes nothing and just refreshes the bar, text and buttons, which is how other
// methods use it after a level or threshold change.
void SunBehaviour::UpdateProgress(double amount) {
    progress = progress + amount;
    if (progress < 0.0) progress = 0.0;
    const double threshold = CurrentThreshold();
    if (progressBar)
        progressBar->SetFillAmount(threshold > 0.0 ? static_cast<float>(progress / threshold)
                                                   : 0.0f);
    if (progressText)
        progressText->SetText(NumberFormat::CurrencyToString(progress) + " / " +
                              NumberFormat::CurrencyToString(threshold));
    auto show = [](eng::Button* b, bool v) {
        if (b && b->gameObject()->activeSelf() != v) b->gameObject()->SetActive(v);
    };
    // With no levels the threshold is 0 and any progress would reach it, hence the test for empty
    // levels.
    if (progress >= threshold && !levels.empty() && !playingLevelUp) {
        if (currentLevel < maxLevel) {
            show(levelUpButton, true);
        } else {
            show(levelUpButton, false);
            if (currentLevel == maxLevel) show(blackholeButton, true);
        }
    } else {
        show(levelUpButton, false);
        show(blackholeButton, false);
    }
}

void SunBehaviour::OnLevelUpPressed() {
    if (levels.empty()) return;
    if (GameStateManager* states = gameStates.get()) states->ChangeGameState(GameState::Upgrading);
    if (!levelUpUI) return;
    const SunLevel& level = levels[static_cast<std::size_t>(currentLevel)];
    // The surplus goes to the panel for its refund: progress 130 against a threshold of 100 passes
    // 30. The multiplier shown is for the level about to be reached, so a step of 0.5 at level 1
    // gives 1 + 0.5 x 2 = 2.
    levelUpUI->UpdateDisplay(level.AvailableRewards, progress - level.Threshold,
                             1.0f + levelUpMultiplier * static_cast<float>(currentLevel + 1), "");
}

void SunBehaviour::IncreaseLevel() {
    if (currentLevel >= maxLevel) return;
    // Surplus mass is not carried into the next level; the panel has already been given it for the
    // refund.
    progress = 0.0;
    // The animation needs the old level to hide its look, because currentLevel moves on before the
    // swap.
    previousLevel = currentLevel;
    currentLevel += 1;
    if (progressBar) progressBar->SetFillAmount(0.0f);
    if (levelUpButton) levelUpButton->gameObject()->SetActive(false);
    StartRoutine(LevelUpAnimation());
    if (ResourceManager* ledger = resourceManager.get())
        ledger->ModifyResourceGenerationMultiplier(levelUpMultiplier);
}

namespace {
// Emission time plus the lifetime at the end of its range: 2 s and 1.5 s give 3.5 s. The pointer
// must not be null; the caller tests it.
float EffectLength(const eng::ParticleSystem* p) {
    return p->main.duration + p->main.startLifetime.Evaluate(1.0f);
}

void PlayAt(AudioManager* audio, const char* sound, eng::vec3 at) {
    if (audio) audio->Play(sound, at, 0.75f);
}
}  // namespace

eng::Routine SunBehaviour::LevelUpAnimation() {
    playingLevelUp = true;
    float t = 0.0f;
    float T = levelUpWarmupParticles ? EffectLength(levelUpWarmupParticles) : fallbackWarmupTime;
    // A length of zero would skip the loop below, and the planets would vanish without spiralling
    // in.
    if (T <= 0.0f) T = fallbackWarmupTime;

    // Swallow every planet in orbit.
    std::vector<PlanetHolder> holders;
    // Holders, planets and scales are filled together and share one index. The Ref shows whether a
    // planet still exists on later frames, which the raw transform pointer in its holder cannot.
    std::vector<eng::Ref<PlanetBehaviour>> planets;
    std::vector<eng::vec3> scales;
    const eng::vec3 sunPos = transform().position();
    SolarSystemManager* solar = solarSystem.get();
    for (PlanetBehaviour* p : engine().FindObjectsOfType<PlanetBehaviour>(false)) {
        if (!p->GetCurrentOrbit()) continue;
        // Disabled and unparented, the planet is moved by this routine alone, and its node is
        // freed.
        p->SetEnabled(false);
        if (Node* node = p->GetNode()) node->RemovePlanet();
        p->transform().SetParent(nullptr, true);
        p->gameObject()->SetActive(true);
        if (solar) solar->RemoveFromSystem(p);
        p->SetOrbit(nullptr);
        PlanetHolder holder;
        holder.transform = &p->transform();
        holder.startDistance = glm::length(p->transform().position() - sunPos);
        holders.push_back(holder);
        planets.emplace_back(p);
        scales.push_back(p->transform().localScale);
    }

    if (levelUpWarmupParticles) levelUpWarmupParticles->Play();
    PlayAt(audioManager.get(), "OrbitWarmup", sunPos);

    while (t < T) {
        const float f = t / T;
        transform().localScale = eng::vec3(1.0f) * sunScaleUnlockCurve.Evaluate(f);
        const eng::vec3 centre = transform().position();
        const eng::vec3 axis = transform().up();
        const float dt = eng::Time::deltaTime();
        for (std::size_t i = 0; i < holders.size(); ++i) {
            if (!planets[i]) continue;
            eng::Transform& pt = *holders[i].transform;
            // The distance shrinks linearly to 0. Starting at 10, halfway through r is 5 and the
            // turning rate 1080 / 5 = 216, twice the 108 it began with.
            float r = eng::Lerp(holders[i].startDistance, 0.0f, f);
            // The spiral speeds up as the planets fall in.
            if (r > 1e-4f) pt.RotateAround(centre, axis, (1080.0f / r) * dt);
            eng::vec3 dir = pt.position() - centre;
            float len = glm::length(dir);
            // Puts the planet back at exactly r from the centre after the turn. At the centre
            // itself there is no direction, and dividing by len would fail.
            if (len > 1e-6f) pt.SetPosition(centre + dir / len * r);
            // Each planet keeps its own size, shrunk by the curve.
            pt.localScale = scales[i] * planetScaleCurve.Evaluate(f);
        }
        t += dt;
        co_await eng::NextFrame{};
    }

    // Planets already destroyed during the spiral give null here and are skipped.
    for (auto& p : planets)
        if (PlanetBehaviour* planet = p.get()) engine().Destroy(planet->gameObject());
    if (previousLevel >= 0 && previousLevel < static_cast<int>(levels.size()))
        if (eng::GameObject* look = levels[static_cast<std::size_t>(previousLevel)].ObjectForLevel)
            look->SetActive(false);
    if (eng::GameObject* look = levels[static_cast<std::size_t>(currentLevel)].ObjectForLevel)
        look->SetActive(true);
    co_await eng::Seconds(0.25f);

    if (levelUpEndParticles) levelUpEndParticles->Play();
    PlayAt(audioManager.get(), "OrbitPop", transform().position());
    t = 0.0f;
    const float popTime = 0.25f;
    do {
        // The same curve is run backwards, from 1 towards 0, undoing the warm-up's change of size.
        transform().localScale = eng::vec3(1.0f) * sunScaleUnlockCurve.Evaluate(1.0f - t / popTime);
        t += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    } while (t < popTime);

    // Cleared before the refresh, since UpdateProgress shows no button while the flag is set. Mass
    // gained during the animation can then offer the next level at once.
    playingLevelUp = false;
    UpdateProgress(0.0);
}

void SunBehaviour::SetLevel(int level) {
    // Levels above the highest are ignored, while negative ones become 0.
    if (level > maxLevel) return;
    if (currentLevel >= 0 && currentLevel < static_cast<int>(levels.size()))
        if (eng::GameObject* look = levels[static_cast<std::size_t>(currentLevel)].ObjectForLevel)
            look->SetActive(false);
    currentLevel = std::clamp(level, 0, maxLevel);
    if (currentLevel < static_cast<int>(levels.size()))
        if (eng::GameObject* look = levels[static_cast<std::size_t>(currentLevel)].ObjectForLevel)
            look->SetActive(true);
    // Hands over the steps of all levels reached in one go: level 3 with a step of 0.5 passes 1.5,
    // where IncreaseLevel passes 0.5 for each level.
    if (ResourceManager* ledger = resourceManager.get())
        ledger->ModifyResourceGenerationMultiplier(levelUpMultiplier *
                                                   static_cast<float>(currentLevel));
}

void SunBehaviour::Save(SaveDataWrapper& saveData) {
    // The level is stored as text because Load reads it back as text. Progress within the level is
    // not saved.
    saveData.Add("sunData", eng::FormatInt(currentLevel));
    saveData.Add("totalGenerated", totalGenerated);
}

void SunBehaviour::Load(LoadDataWrapper loadedData) {
    // Level 0 goes through SetLevel so that level 0's look is the one shown (it adds nothing
    // to the multiplier).
    int level = 0;
    std::string text;
    if (saved::Text(loadedData, "sunData", text) && !saved::Whole(text, 0, maxLevel, level))
        saved::LogBadValue("sunData", text, "the sun starts at level 0");
    SetLevel(level);
    if (loadedData.HasTag("totalGenerated")) {
        // Matter added only ever grows the total: finite and never negative. A value of
        // another kind reads as NaN and is refused the same way.
        const double value =
            loadedData.LoadData<double>("totalGenerated", std::numeric_limits<double>::quiet_NaN());
        if (!saved::Amount(value, totalGenerated))
            saved::LogBadValue("totalGenerated", eng::FormatDouble(value),
                               "the total is kept at " + eng::FormatDouble(totalGenerated));
    }
    // Brings the bar, text and buttons in line with the loaded level's threshold.
    UpdateProgress(0.0);
}

void SunBehaviour::LoadDefault() {
    progress = 0.0;
    SetLevel(0);
}

// Level 0 passes a multiplier step of 0, and totalGenerated keeps its value.
void SunBehaviour::Reset() {
    progress = 0.0;
    SetLevel(0);
}

void SunBehaviour::ReportState(nlohmann::json& state) const {
    auto shown = [](const eng::Button* b) { return b && b->gameObject()->activeSelf(); };
    state["sun"] = {{"level", currentLevel},
                    {"maxLevel", maxLevel},
                    {"progress", progress},
                    {"threshold", CurrentThreshold()},
                    {"levelUpShown", shown(levelUpButton)},
                    {"blackholeShown", shown(blackholeButton)},
                    {"playingLevelUp", playingLevelUp},
                    {"totalGenerated", totalGenerated}};
}
