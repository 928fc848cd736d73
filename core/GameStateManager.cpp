#include "core/GameStateManager.h"

#include "core/GameStateDependentObject.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

// Static, so it outlives this component and a later load in the same process skips the splash.
bool GameStateManager::splashShown = false;
[[maybe_unused]] static const bool kSplashShownResets =
    ProcessStatics::Register([] { GameStateManager::splashShown = false; });

void GameStateManager::Awake() {
    if (!RegisterInstance(this)) return;
    stateQueue_.clear();
    for (GameStateDependentObject* o : engine().FindObjectsOfType<GameStateDependentObject>(true))
        o->SubscribeTo(*this);
    baseState_ = GameState::Game;
    onLoad_ = SaveManager::OnLoad.Subscribe([this] { LoadEnd(); });
    // After every object's pause hook, the save system's among them: a Return it queues on
    // resume is then shown at once.
    onPause_ = engine().applicationPaused_.Subscribe([this](bool paused) {
        if (!paused && isActiveAndEnabled()) OnResume();
    });
}

void GameStateManager::OnDestroy() {
    onLoad_.Reset();
    onPause_.Reset();
    UnregisterInstance(this);
}

void GameStateManager::Enter(GameState s) {
    // An offer queued by a resume while something else showed comes once the game is back at
    // its base state.
    if (queuedForBase_ && s == baseState_ && !stateQueue_.empty()) {
        queuedForBase_ = false;
        s = stateQueue_.front();
        stateQueue_.pop_front();
    }
    currentState_ = s;
    OnStateChange.Invoke(s);
}

void GameStateManager::ChangeGameState(GameState newGameState) {
    Enter(newGameState);
}

void GameStateManager::ChangeGameState(int newGameState) {
    auto s = static_cast<GameState>(newGameState);
    eng::Log::Info(GameStateName(s));
    Enter(s);
}

void GameStateManager::SetBaseState(int newBase) {
    auto s = static_cast<GameState>(newBase);
    baseState_ = s;
    Enter(s);
}

void GameStateManager::ReturnToBaseState() {
    Enter(baseState_);
}

void GameStateManager::QueueState(GameState toQueue) {
    eng::Log::Info("Added to queue : " + GameStateName(toQueue));
    stateQueue_.push_back(toQueue);
}

void GameStateManager::GetNextState() {
    if (!stateQueue_.empty()) {
        GameState s = stateQueue_.front();
        stateQueue_.pop_front();
        if (stateQueue_.empty()) queuedForBase_ = false;
        Enter(s);
    } else {
        Enter(GameState::Game);
    }
}

void GameStateManager::RefreshState() {
    // Repeats the notification without changing state, for listeners that need to apply it again.
    OnStateChange.Invoke(currentState_);
}

void GameStateManager::LoadEnd() {
    eng::Log::Info(std::string("splash shown = ") + (splashShown ? "True" : "False"));
    if (splashShown) {
        eng::Log::Info("Show transition");
        Enter(GameState::Blackhole);
        if (flyIn) {
            // Blackhole stays current until flyIn calls this action, which reads the base state at
            // that moment.
            flyIn([this] { Enter(baseState_); });
        } else {
            Enter(baseState_);
        }
    } else {
        Enter(GameState::SplashScreen);
        splashShown = true;
    }
    eng::Log::Info("Started");
}

void GameStateManager::OnResume() {
    // A resume restores what was showing (a panel, the splash, the spinner, a collapse). An
    // offer queued meanwhile shows at once over plain play, otherwise when play is back.
    if (stateQueue_.empty()) return;
    if (currentState_ == baseState_)
        GetNextState();
    else
        queuedForBase_ = true;
}
