/*
 * Turns swipes into spin and pays matter for each full turn of the model. Dragging changes
 * `speed`; when a swipe ends, Update eases it back to the idle speed, turns the model and adds up
 * the angle until a turn is complete. Pay then credits the ledger and shows a floating label.
 * Level, timed boosts and the rings' output set the size of a payment, and timers undo the boosts.
 * Create sets up the speeds and the top level, so it runs before a level is applied from a save.
 */
#include "core/NumberFormat.h"
#include "spinner/Spinner.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/GameStateManager.h"
#include "core/SavedText.h"
#include "core/ObjectPool.h"
#include "core/TimerHandler.h"
#include "economy/EconomyRules.h"
#include "economy/FloatingText.h"
#include "economy/ResourceManager.h"
#include "planets/ProgressionData.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/save/NumberText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

namespace {
// Angle in degrees (0 to 180) between two rotations.
float RotationAngle(eng::quat a, eng::quat b) {
    eng::quat d = glm::inverse(a) * b;
    // A quaternion and its negative are the same rotation, so the sign of w is dropped, which
    // keeps the result within 180 degrees. Using atan2 stays accurate for the tiny steps between
    // frames, where an arc cosine would lose digits. A quarter turn has w and v both near 0.707
    // and gives 90.
    double w = std::fabs(static_cast<double>(d.w));
    double v = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                         static_cast<double>(d.z) * d.z);
    return static_cast<float>(2.0 * std::atan2(v, w) * 180.0 / 3.14159265358979323846);
}

// The mesh holder and renderer a spinner stage template shows.
const eng::MeshFilter* StageMesh(const eng::GameObject* go) {
    return go ? go->GetComponentInChildren<eng::MeshFilter>(true) : nullptr;
}
const eng::MeshRenderer* StageRenderer(const eng::GameObject* go) {
    return go ? go->GetComponentInChildren<eng::MeshRenderer>(true) : nullptr;
}
}  // namespace

float Spinner::Now() const {
    return static_cast<float>(eng::Time::time());
}

void Spinner::Awake() {
    if (!RegisterInstance(this)) return;
    Create();
}

void Spinner::OnDestroy() {
    UnregisterInstance(this);
}

void Spinner::Create() {
    speed = defaultSpeed;
    int levels = progressionData ? progressionData->GetNumberOfSpinnerLevels() : 0;
    // Levels count from 0, so five entries give a top level of 4. Without data the top is 0, and
    // each level is clamped to that.
    maxLevel_ = levels > 0 ? levels - 1 : 0;
    maxSpeed = startMaxSpeed * maxSpeedMultiplier;
    if (model) lastRotation = model->transform().localRotation;
}

void Spinner::OnEnable() {
    // Restarts the idle clock, so time spent closed does not bring up the swipe hint at once.
    // Taking the rotation afresh keeps a turn made meanwhile from counting towards a payment.
    lastSwipeTime = Now();
    if (indicator) indicator->SetActive(false);
    if (model) lastRotation = model->transform().localRotation;
    // The spinner also wakes with the scene, before the game has a state: that is no opening.
    GameStateManager* states = gameStates.get();
    if (states && states->CurrentState() == GameState::SpinningPlanet) {
        announcedOpen_ = true;
        GameEvents::Raise(engine(), SpinnerOpened{});
    }
}

void Spinner::OnDisable() {
    // Closed is raised only after an announced opening, so listeners get the two in pairs.
    if (!announcedOpen_) return;
    announcedOpen_ = false;
    GameEvents::Raise(engine(), SpinnerClosed{});
}

void Spinner::IncreaseLevel() {
    level_ = std::clamp(level_ + 1, 0, maxLevel_);
    ApplyModel();
}

void Spinner::SetLevel(int level) {
    level_ = std::clamp(level, 0, maxLevel_);
    ApplyModel();
}

void Spinner::ApplyModel() {
    if (!model || !progressionData || progressionData->GetNumberOfSpinnerLevels() == 0) return;
    const SpinnerData& data = progressionData->GetSpinnerForLevel(level_);
    // The template's mesh and materials are put on the existing model, which keeps its rotation
    // and the progress of the current turn. A part the template lacks leaves the present look in
    // place.
    auto* filter = model->GetComponent<eng::MeshFilter>();
    auto* look = model->GetComponent<eng::MeshRenderer>();
    if (const eng::MeshFilter* src = StageMesh(data.spinnerObject); src && filter)
        filter->mesh = src->mesh;
    if (const eng::MeshRenderer* src = StageRenderer(data.spinnerObject); src && look)
        look->materials = src->materials;
    model->transform().localScale = eng::vec3(1.0f) * data.scaleModifier;
}

void Spinner::IncreaseMaxSpeedMultiplier(float amount) {
    eng::Log::Info("Increasing spinner max speed by " + eng::FormatFloat(amount));
    maxSpeedMultiplier += amount;
    // Worked out from the starting value each time, so increases add up and do not compound: a
    // start of 100 raised twice by 0.5 from 1 gives 200.
    maxSpeed = maxSpeedMultiplier * startMaxSpeed;
}

void Spinner::SetTemporaryGenerationBoost(float multiplier, float time) {
    // Boosts add to the multiplier, and each timer takes back its own share, so they may overlap
    // and end in any order: 1 with boosts of 2 and 3 is 6, and falls to 4 when the first ends.
    temporaryGenerationMultiplier += multiplier;
    eng::Ref<Spinner> self(this);
    TimerAction end = [self, multiplier] {
        if (Spinner* s = self.get()) s->temporaryGenerationMultiplier -= multiplier;
    };
    TimerHandler::Countdown(*this, time, boostIcon, {std::move(end)}, "the spinner boost");
}

void Spinner::ActivateFrenzyMode(float time) {
    frenzy = true;
    // Kept apart from maxSpeed, so permanent increases made during a frenzy survive its end. A
    // multiplier of 1 becomes 3, tripling the speed limit.
    temporaryMaxSpeedMultiplier += 2.0f;
    eng::Ref<Spinner> self(this);
    TimerAction end = [self] {
        if (Spinner* s = self.get()) {
            s->frenzy = false;
            s->temporaryMaxSpeedMultiplier -= 2.0f;
        }
    };
    TimerHandler::Countdown(*this, time, frenzyIcon, {std::move(end)}, "the frenzy");
}

double Spinner::RevolutionAmount() const {
    float amount =
        baseResourceGeneration * economy::LevelYieldFactor(level_) * temporaryGenerationMultiplier;
    double rings = 0.0;
    // The second share is what the ledger gives for ringSecondsPerTurn seconds, and the boost
    // applies to both. With base 10, yield factor 2, boost 3 and a ledger output of 20, a turn
    // pays 60 + 60 = 120.
    if (ringSecondsPerTurn > 0.0f)
        if (const ResourceManager* ledger = resourceManager.get())
            rings = ledger->GetOutputForSeconds(static_cast<double>(ringSecondsPerTurn)) *
                    static_cast<double>(temporaryGenerationMultiplier);
    return static_cast<double>(amount) + rings;
}

void Spinner::Pay() {
    // Read once, so the ledger, the running total and the label all show the same amount.
    const double amount = RevolutionAmount();
    if (ResourceManager* ledger = resourceManager.get())
        ledger->AddResource(amount, Resource::Matter);
    totalGenerated_ += amount;
    if (AudioManager* audio = audioManager.get()) audio->Play("ResourceGenerated");

    ObjectPool* pool = objectPool.get();
    eng::GameObject* go = pool ? pool->GetFromPool("Floating Text") : nullptr;
    if (!go) return;
    eng::Transform& t = go->transform();
    // The label is placed in the spinner's space, then moved up to the spinner's parent with its
    // world position kept.
    t.SetParent(&transform(), false);
    t.localPosition = eng::vec3(eng::Random::Range(-1.0f, 1.0f), 1.25f, 0.0f);
    t.SetParent(transform().parent(), true);
    auto* text = go->GetComponent<FloatingText>();
    if (!text) return;
    eng::vec3 away = t.position() - transform().position();
    float len = glm::length(away);
    // Guards the division: a label exactly on the spinner flies straight up.
    eng::vec3 dir = len > 0.0f ? away / len : eng::vec3(0.0f, 1.0f, 0.0f);
    text->UpdateText(NumberFormat::CurrencyToString(amount), transform().localScale.x * 0.33f,
                     dir * 150.0f);
}

void Spinner::OnBeginDrag(eng::PointerEventData& e) {
    spinning = true;
    lastSwipeTime = Now();
    if (frenzy) Pay();
    if (indicator) indicator->SetActive(false);
    previousPointerX = e.position.x;
}

void Spinner::OnDrag(eng::PointerEventData& e) {
    // Moving left gives a positive change. From x = 300 to 280 the speed rises by 20, and the move
    // counts as a swipe; a move of 10 changes the speed but leaves the swipe clock running.
    float diff = previousPointerX - e.position.x;
    float limit = maxSpeed * temporaryMaxSpeedMultiplier;
    speed = std::clamp(speed + diff, -limit, limit);
    previousPointerX = e.position.x;
    // Small movements do not count as swiping.
    if (std::fabs(diff) > 15.0f) lastSwipeTime = Now();
}

void Spinner::OnEndDrag(eng::PointerEventData& e) {
    timer = 0.0f;
    spinning = false;
    lastSwipeTime = Now();
    endSpeed = speed;
    // The idle speed takes the direction of the swipe, so the decay never has to turn round. With
    // an idle speed of 20, letting go at -80 makes it -20.
    defaultSpeed = std::fabs(defaultSpeed) * (speed >= 0.0f ? 1.0f : -1.0f);
    GameEvents::Raise(engine(), SpinnerSwiped{endSpeed});
}

void Spinner::UpdateEffects() {
    const float magnitude = std::fabs(speed);
    // The thresholds follow the starting maximum, not the raised one. At 100, the first effect
    // needs a speed above 50 and the second above 80, in either direction.
    if (magnitude > 0.5f * startMaxSpeed) {
        for (eng::ParticleSystem* p : spinningParticles)
            if (p && !p->IsPlaying()) p->Play();
        if (magnitude > 0.8f * startMaxSpeed) {
            for (eng::ParticleSystem* p : maxChargeParticles)
                if (p && !p->IsPlaying()) p->Play();
        } else {
            for (eng::ParticleSystem* p : maxChargeParticles)
                if (p) p->Stop();
        }
    } else {
        for (eng::ParticleSystem* p : spinningParticles)
            if (p) p->Stop();
    }
}

void Spinner::Update() {
    const float now = Now();
    const float dt = eng::Time::deltaTime();
    UpdateEffects();

    if (indicator && now - lastSwipeTime > 10.0f) indicator->SetActive(true);

    // A finger held still ends the swipe.
    if (spinning && now - lastSwipeTime > 1.5f) {
        spinning = false;
        timer = 0.0f;
        endSpeed = speed;
    }
    // Eases from the speed at release to the idle speed: a quarter of the way at timer 0.5 with a
    // decayTime of 2. A decayTime of 0 never enters, which avoids the division.
    if (!spinning && timer < decayTime) {
        speed = eng::Lerp(endSpeed, defaultSpeed, timer / decayTime);
        timer += dt;
        // The decay ends on the idle speed itself rather than one frame short of it.
        if (timer >= decayTime) speed = defaultSpeed;
    }

    if (model) {
        eng::Transform& m = model->transform();
        // Measures the turn since the last frame, before this frame's step is applied below; that
        // step is counted next time. The result is at most 180 degrees per frame.
        angleTotal += std::fabs(RotationAngle(lastRotation, m.localRotation));
        lastRotation = m.localRotation;
        if (angleTotal > 360.0f) {
            Pay();
            // Subtracts a turn and does not reset to zero, so the surplus carries over: 355 + 10
            // pays once and leaves 5.
            angleTotal -= 360.0f;
        }
        m.localRotation = m.localRotation *
                          glm::angleAxis(speed * dt * eng::Deg2Rad, eng::vec3(0.0f, 1.0f, 0.0f));
    }
}

eng::vec2 Spinner::SwipeScreenPosition() const {
    if (swipeArea) return eng::ScreenCenter(*swipeArea);
    if (model)
        if (eng::Camera* cam = engine().mainCamera())
            return eng::vec2(cam->WorldToScreenPoint(model->transform().position()));
    return eng::vec2(static_cast<float>(engine().screenWidth) * 0.5f,
                     static_cast<float>(engine().screenHeight) * 0.5f);
}

void Spinner::Save(SaveDataWrapper& saveData) {
    // Level first, then the total, split by a comma. Load depends on this order and on there being
    // exactly two values.
    saveData.Add("spinnerData", eng::FormatInt(level_) + "," + eng::FormatDouble(totalGenerated_));
}

void Spinner::Load(LoadDataWrapper loadedData) {
    // Must come before SetLevel, which clamps to the top level worked out here. A saved 9 with
    // five levels loads as 4.
    Create();
    std::string text;
    if (!saved::Text(loadedData, "spinnerData", text)) {
        SetLevel(0);
        return;
    }
    // Each of the two values stands alone: a bad one gets its default, the other loads.
    const std::vector<std::string_view> parts = saved::Split(text, ',');
    // Kept when the first value is bad: "x,50" gives level 0 with a total of 50, while "3,50,7"
    // gives level 3 with a total of 0.
    int level = 0;
    // Any whole level is clamped to the spinner list (the list may have shrunk since).
    if (!saved::Whole(parts[0], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                      level))
        saved::LogBadValue("spinnerData level", parts[0], "the spinner starts at level 0");
    SetLevel(level);
    double total = 0.0;
    // What the spinner paid: finite and never negative. A third value is nothing this game
    // wrote, so the total is not trusted either.
    if (parts.size() != 2 || !saved::Amount(parts[1], total)) {
        saved::LogBadValue("spinnerData total", parts.size() > 1 ? parts[1] : "(missing)",
                           "the total starts at 0");
        total = 0.0;
    }
    totalGenerated_ = total;
}

void Spinner::LoadDefault() {
    Create();
    SetLevel(0);
}

void Spinner::ReportState(nlohmann::json& state) const {
    // The maximum includes the frenzy multiplier, the same limit OnDrag clamps to. The angle is
    // the progress towards the next payment, in degrees.
    state["spinner"] = {{"level", level_},
                        {"maxLevel", maxLevel_},
                        {"speed", speed},
                        {"total", totalGenerated_},
                        {"angle", angleTotal},
                        {"frenzy", frenzy},
                        {"boost", temporaryGenerationMultiplier},
                        {"maxSpeed", maxSpeed * temporaryMaxSpeedMultiplier},
                        {"revolution", RevolutionAmount()}};
}
