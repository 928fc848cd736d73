#include "app/GameSession.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/Content.h"
#include "platform/DeveloperTools.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ScriptedAdDirector.h"
#include "platform/clock/ManualClock.h"
#include "platform/clock/TamperResistantClock.h"
#include "platform/save/SaveFile.h"
#include "platform/services/AppServices.h"
#include "platform/services/FormPost.h"
#include "scenes/ClockSettings.h"
#include "scenes/GameSettings.h"
#include "scenes/Scenes.h"
#include "services/AdCardDirector.h"
#include "app/AudioSetup.h"
#include "app/ServiceSetup.h"

namespace app {

GameSession::GameSession(const Options& options, bool headless)
    : options_(options), headless_(headless) {
    if (!options_.contentDir.empty()) eng::Content::SetDirectory(options_.contentDir);
    if (headless_) {
        double start =
            options_.clockStart ? *options_.clockStart : static_cast<double>(std::time(nullptr));
        manual_ = std::make_shared<eng::ManualClock>(start);
        clock_ = manual_;
    } else {
        std::filesystem::path stamp =
            std::filesystem::path(DataRoot(options_)) / "Pellion" / "clock.json";
        clock_ = std::make_shared<eng::TamperResistantClock>(
            stamp, eng::TamperResistantClock::SystemWallSeconds,
            eng::TamperResistantClock::BootTimeSeconds, eng::TamperResistantClock::ReadBootId,
            scenes::CurrentSettings().clock.aheadLimit);
    }
    // Headless runs are told how adverts end; in the window the player decides on the card.
    if (headless_)
        adDirector_ = std::make_shared<eng::ScriptedAdDirector>();
    else
        adDirector_ = std::make_shared<AdCardDirector>();
}

GameSession::~GameSession() {
    Stop();
}

std::string GameSession::SavePath() const {
    return (std::filesystem::path(DataRoot(options_)) / "Pellion" / "saveData.txt").string();
}

void GameSession::Start() {
    if (engine_) return;
    // A new process: nothing of the last one's statics survives.
    ProcessStatics::ResetAll();
    if (options_.seed) eng::Random::Seed(*options_.seed);
    engine_ = std::make_unique<eng::Engine>();
    engine_->screenWidth = options_.width;
    engine_->screenHeight = options_.height;
    engine_->SetService<eng::IClock>(clock_);
    if (options_.dev) engine_->SetService(std::make_shared<eng::DeveloperTools>());
    saveFile_ = std::make_shared<eng::SaveFile>(SavePath());
    engine_->SetService<eng::ISaveFile>(saveFile_);
    InstallAudio(*engine_, audioDevice_);
    InstallOutsideServices(*engine_, headless_,
                           std::filesystem::path(DataRoot(options_)) / "Pellion");
    // Headless runs replay frame for frame: the main loop waits for the advert worker's due
    // events before each drain.
    engine_->mainLoop().SetLockstep(headless_);
    engine_->SetService<eng::AdService>(
        std::make_shared<eng::AdService>(engine_->mainLoop(), adDirector_));
    scenes::RegisterAll(*engine_);
    int scene = 0;
    if (options_.scene && !started_) {
        scene = *options_.scene;
    } else {
        eng::TaggedStore saved;
        if (saveFile_->Peek(saved)) scene = SaveManager::StartSceneOf(saved, scenes::kSceneCount);
    }
    started_ = true;
    engine_->LoadSceneNow(scene);
    // The first frame starts every object, so the save is loaded when Start returns.
    Frame(options_.dt);
}

void GameSession::Stop() {
    if (!engine_) return;
    engine_->MakeCurrent();
    engine_->Quit();
    engine_.reset();
    saveFile_.reset();
}

void GameSession::Finish() {
    if (!engine_) return;
    if (!leaveSceneAtFinish_) return Stop();
    engine_->MakeCurrent();
    engine_->Quit();
    // Everything a full teardown would still see reach the disk or the network.
    if (saveFile_) saveFile_->WaitForDisk();
    if (auto* checks = engine_->Service<eng::AppServices>()) checks->WaitForChecks();
    // Form posts without an answer are given up (the save keeps the form for the next start).
    engine_->SetService<eng::IFormPoster>(nullptr);
    leftStanding_ = engine_.release();
}

void GameSession::Restart(double secondsAway) {
    Stop();
    if (secondsAway > 0) AdvanceClock(secondsAway);
    Start();
}

void GameSession::Frame(float dt) {
    if (!engine_) return;
    AdvanceClock(dt);
    engine_->Step(dt);
}

void GameSession::AdvanceClock(double seconds) {
    if (!manual_) return;
    manual_->Set(
        std::min(manual_->NowEpochSeconds() + seconds, eng::DateTime::kLatestEpochSeconds));
}

}  // namespace app
