/*
 * Runs the sun's collapse from the confirmation panel to the scene change. ActivateBlackhole
 * raises collapsing_ and starts the Blackhole coroutine, whose stages are spread over frames by
 * co_await: the wave, a pause, the camera's flight, then payout, reset, commit and scene change.
 * Saves are held from the confirmation until that commit. Managers, particles and panel objects
 * are optional and checked before use; the sun is required, and is checked once before the routine
 * starts.
 */
#include "core/NumberFormat.h"
#include "progression/BlackholeCollapse.h"

#include <cmath>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/SaveManager.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/PlanetBehaviour.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "progression/SunBehaviour.h"
#include "solar/SolarSystemManager.h"

void BlackholeCollapse::References(eng::ReferenceVisitor& refs) {
    refs(sun, blackholeLook, blackholeUI, antimatterText, darkWaveParticles, darkVortexParticles,
         darkExplosionParticles);
}

double BlackholeCollapse::GetEarnedAntimatter() const {
    return sun ? EarnedAntimatter(sun->TotalGenerated()) : 0.0;
}

void BlackholeCollapse::OpenBlackholeUI() {
    // The panel must not come back once the collapse has begun, and its amount is only filled in
    // here, at opening.
    if (collapsing_) return;
    if (antimatterText)
        antimatterText->SetText(NumberFormat::CurrencyToString(GetEarnedAntimatter()));
    if (blackholeUI) blackholeUI->SetActive(true);
}

void BlackholeCollapse::CloseBlackholeUI() {
    if (blackholeUI) blackholeUI->SetActive(false);
}

void BlackholeCollapse::ActivateBlackhole() {
    // The flag goes up before anything else, so a second confirmation cannot start a second
    // routine or pay twice. The sun check here is what lets the routine and ShowBlackholeLook use
    // sun without testing it.
    if (collapsing_ || !sun) return;
    collapsing_ = true;
    CloseBlackholeUI();
    // Until the payout, a save (focus lost, quit, autosave) is the game before the collapse.
    if (SaveManager* saves = saveManager.get()) saves->HoldTransition();
    StartRoutine(Blackhole());
}

void BlackholeCollapse::ShowBlackholeLook() {
    // With no replacement look the level's own look stays on, so the sun never vanishes. The
    // routine calls this twice, the second time after the reset.
    if (!blackholeLook) return;
    for (const SunLevel& level : sun->levels)
        if (level.ObjectForLevel) level.ObjectForLevel->SetActive(false);
    blackholeLook->SetActive(true);
}

namespace {
void SetEmissionRadius(eng::ParticleSystem* p, float r) {
    if (p) p->shape.radius = r;
}
}  // namespace

eng::Routine BlackholeCollapse::Blackhole() {
    eng::Log::Info("Blackhole");
    sun->SetPlayingLevelUp(true);
    sun->UpdateProgress(0.0);  // hides the buttons at once
    if (GameStateManager* states = gameStates.get()) states->ChangeGameState(GameState::Blackhole);

    eng::Transform& sunT = sun->transform();
    ShowBlackholeLook();
    SolarSystemManager* solar = solarSystem.get();
    float t = 0.0f;
    float T = kWaveTime;
    // Without a solar system manager this is 0: the ring gets no speed and the wave grows only
    // from 2 to 3. At 30 the ring's start speed is 30 / 5 = 6.
    float maxDistance = solar ? solar->GetFurthestOrbitDistance() : 0.0f;
    if (darkWaveParticles) darkWaveParticles->main.startSpeed = eng::MinMaxCurve(maxDistance / T);

    // Interface placed in front of the camera stays where it is while the camera moves.
    for (eng::Canvas* c : engine().FindObjectsOfType<eng::Canvas>(false)) {
        if (c->renderMode != eng::Canvas::RenderMode::CameraPlaced || !c->isRootCanvas()) continue;
        // Update while the canvas is still placed by the camera, so that it is frozen at its
        // current place; switching the mode first would freeze an older one.
        c->ForceUpdate();
        c->renderMode = eng::Canvas::RenderMode::World;
    }

    // Only the planets there at the start are swallowed.
    std::vector<eng::Ref<PlanetBehaviour>> planets;
    for (PlanetBehaviour* p : engine().FindObjectsOfType<PlanetBehaviour>(false))
        planets.emplace_back(p);

    if (darkWaveParticles) darkWaveParticles->Play();
    if (darkVortexParticles) darkVortexParticles->Play();

    while (t < T) {
        // Time is added before it is used, so the last pass has t at or past T and the wave
        // reaches its full radius. With maxDistance 30, r runs from 2 to 33 and is 17.5 at half
        // time; the overshoot carries it beyond the outermost ring.
        t += eng::Time::deltaTime();
        const float r = eng::Lerp(kWaveStart, maxDistance + kWaveOvershoot, t / T);
        SetEmissionRadius(darkWaveParticles, r);
        SetEmissionRadius(darkVortexParticles, r);
        if (darkVortexParticles) {
            // The swirl's particles, moving in from r, reach the centre as they die.
            const float speed = std::fabs(darkVortexParticles->main.startSpeed.constant);
            // The speed may be negative for inward motion, hence the absolute value; zero is
            // skipped to avoid dividing by it. With r 17.5 and speed -5 the lifetime is 3.5
            // seconds.
            if (speed > 0.0f) darkVortexParticles->main.startLifetime = eng::MinMaxCurve(r / speed);
        }
        const eng::vec3 centre = sunT.position();
        for (eng::Ref<PlanetBehaviour>& ref : planets) {
            PlanetBehaviour* p = ref.get();
            // The list is kept across frames, so each reference is tested again. A swallowed
            // planet is disabled and has no orbit, which keeps later passes from counting it
            // twice.
            if (!p || !p->enabled() || !p->GetCurrentOrbit()) continue;
            const eng::vec3 at = p->transform().position();
            const float distance = glm::length(at - centre);
            if (distance > r) continue;
            // The position was copied above, so the explosion plays where the planet was, whatever
            // detaching does to its transform. RemoveFromSystem runs while the planet still has
            // its orbit; the orbit is cleared after it.
            p->SetEnabled(false);
            if (Node* node = p->GetNode()) node->RemovePlanet();
            p->transform().SetParent(nullptr, true);
            p->gameObject()->SetActive(false);
            if (solar) solar->RemoveFromSystem(p);
            p->SetOrbit(nullptr);
            ++swallowed_;
            if (darkExplosionParticles) {
                darkExplosionParticles->transform().SetPosition(at);
                darkExplosionParticles->Play();
            }
        }
        // The scale goes from 1 to 5 over the wave, 3 at half time.
        sunT.localScale = eng::vec3(1.0f) * eng::Lerp(1.0f, kSunGrowth, t / T);
        co_await eng::NextFrame{};
    }

    if (darkWaveParticles) darkWaveParticles->Stop();
    co_await eng::Seconds(kPauseAfterWave);

    if (darkVortexParticles) darkVortexParticles->Stop();
    t = 0.0f;
    T = kFlightTime;
    if (darkWaveParticles) {
        // The ring turns and falls back in over the flight.
        maxDistance += (maxDistance / T) * darkWaveParticles->main.startLifetime.constant;
        darkWaveParticles->main.startSpeed = eng::MinMaxCurve(-maxDistance / T);
    }
    eng::Camera* camera = engine().mainCamera();
    const eng::vec3 camStart = camera ? camera->transform().position() : eng::vec3(0.0f);
    const eng::vec3 camEnd = sunT.position() + kFlightEnd;
    const eng::vec3 camAngles = camera ? camera->transform().eulerAngles() : eng::vec3(0.0f);
    if (AudioManager* audio = audioManager.get()) audio->Play("Warp", sunT.position());
    while (t < T) {
        t += eng::Time::deltaTime();
        if (camera) {
            camera->transform().SetPosition(
                eng::Lerp(camStart, camEnd, cameraMoveCurve.Evaluate(t / T)));
            // The angles taken before the flight are set again each frame, so the camera moves
            // without turning. Without a camera the loop still waits out the flight, and the
            // payout comes at the same time.
            camera->transform().SetEulerAngles(camAngles);
        }
        co_await eng::NextFrame{};
    }

    // Read before Reset, because the amount comes from the sun's running total for the run that is
    // ending.
    const double payout = GetEarnedAntimatter();
    if (ResourceManager* ledger = resourceManager.get())
        ledger->AddResource(payout, Resource::Antimatter);
    GameManager* game = gameManager.get();
    if (game) game->Reset();
    // The sun's reset brings back the first level's look; the camera is inside the blackhole.
    ShowBlackholeLook();
    // The whole after-state in one commit: paid, the new run, and the central system to start
    // in, so a quit before the scene change still goes there.
    if (SaveManager* saves = saveManager.get()) {
        saves->startScene = kCentralScene;
        // Ends the hold begun in ActivateBlackhole. startScene is set first so that it is part of
        // the commit.
        saves->CommitTransition();
    }
    co_await eng::Seconds(kWaitBeforeScene);

    if (game) {
        game->ChangeScene(kCentralScene);
    } else {
        eng::Log::Error("No game manager to leave the play scene with");
    }
}

// The payout is worked out at the moment of the report, so after the reset it follows the sun's
// total at that time, not the amount paid.
void BlackholeCollapse::ReportState(nlohmann::json& state) const {
    state["blackhole"] = {{"panelShown", blackholeUI && blackholeUI->activeSelf()},
                          {"collapsing", collapsing_},
                          {"payout", GetEarnedAntimatter()},
                          {"swallowed", swallowed_}};
}
