#pragma once
#include <deque>

#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"

#include <functional>

// Records what the screen is doing and tells every state-dependent object when it changes.
class GameStateManager : public eng::Component, public eng::SingleInstance<GameStateManager> {
    ENG_COMPONENT(GameStateManager)
public:
    // Plays the camera's arrival in the scene and calls the given action when it is done; set by
    // the scene that has a camera to move (no arrival: the base state comes at once).
    std::function<void(std::function<void()>)> flyIn;
    eng::Event<GameState> OnStateChange;

    GameState CurrentState() const { return currentState_; }
    GameState BaseState() const { return baseState_; }
    GameState GetCurrentState() const { return currentState_; }
    const std::deque<GameState>& stateQueue() const { return stateQueue_; }
    bool blockBack() const { return blockBack_; }

    void ChangeGameState(GameState newGameState);
    // For interface controls wired with plain numbers: logs the state's name first.
    void ChangeGameState(int newGameState);
    void SetBaseState(int newBase);
    void ReturnToBaseState();
    void QueueState(GameState toQueue);
    void GetNextState();
    void RefreshState();
    void SetBlockBack(bool shouldBlock) { blockBack_ = shouldBlock; }

    static bool splashShown;

    void Awake() override;
    void OnDestroy() override;

private:
    void Enter(GameState s);
    void LoadEnd();
    void OnResume();

    GameState currentState_ = GameState::None;
    GameState baseState_ = GameState::Game;
    std::deque<GameState> stateQueue_;
    bool blockBack_ = false;
    // A resume queued a state while another than the base showed.
    bool queuedForBase_ = false;
    eng::Connection onLoad_;
    eng::Connection onPause_;
};
