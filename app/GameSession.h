#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/Engine.h"

namespace eng {
class IClock;
class ManualClock;
class ISaveFile;
class SaveFile;
class IAudioDevice;
class IAdDirector;
}  // namespace eng

namespace app {

// One run of the game as a process sees it: an engine with its services and the play scene.
// Restart tears it down (saving first) and starts again as a new process would.
class GameSession {
public:
    GameSession(const Options& options, bool headless);
    ~GameSession();

    void Start();
    // Saves (the quit path) and destroys the engine.
    void Stop();
    // The last stop of a program that ends next: Stop, or with LeaveSceneAtFinish the game
    // quits (saving) and the work that outlives a frame finishes (the save's folder flush, the
    // service checks; form posts without an answer are given up), but the scene is not taken
    // apart: the process ends at once after it (see leftStanding), and tearing down hundreds
    // of objects is a good part of a short run's time.
    void Finish();
    // Only for a program that ends with std::_Exit when leftStanding(); never in sanitizer
    // builds, whose leak check wants every object freed.
    void LeaveSceneAtFinish() { leaveSceneAtFinish_ = true; }
    bool leftStanding() const { return leftStanding_ != nullptr; }
    void Restart(double secondsAway);
    // One frame of `dt` seconds; the headless clock moves with it.
    void Frame(float dt);
    // Moves the headless clock on; it stops at the last date a save holds.
    void AdvanceClock(double seconds);
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame(options_.dt);
    }
    float dt() const { return options_.dt; }
    float simDt() const { return options_.simDt; }

    eng::Engine& engine() { return *engine_; }
    bool running() const { return engine_ != nullptr; }
    // The headless clock (nullptr in the windowed front, which uses the tamper-resistant one).
    eng::ManualClock* manualClock() const { return manual_.get(); }
    std::string SavePath() const;
    // The sound device of the window, put in place before the scene starts (so the scene's
    // music plays on it); without one the sound is silent.
    void UseAudioDevice(std::shared_ptr<eng::IAudioDevice> device) {
        audioDevice_ = std::move(device);
    }

    // Who decides how adverts end, in place of the front's own (a test plays the window's card
    // headless); before Start.
    void UseAdDirector(std::shared_ptr<eng::IAdDirector> director) {
        adDirector_ = std::move(director);
    }

private:
    Options options_;
    bool headless_;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<eng::SaveFile> saveFile_;
    bool leaveSceneAtFinish_ = false;
    // --scene holds for the first start; a restart goes back where the player left.
    bool started_ = false;
    // The engine Finish left standing for the process's end.
    eng::Engine* leftStanding_ = nullptr;
    std::shared_ptr<eng::ManualClock> manual_;
    std::shared_ptr<eng::IClock> clock_;
    std::shared_ptr<eng::IAudioDevice> audioDevice_;
    // Outlives restarts: what a script told the adverts holds for the next process too.
    std::shared_ptr<eng::IAdDirector> adDirector_;
};

}  // namespace app
