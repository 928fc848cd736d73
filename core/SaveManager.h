#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SingleInstance.h"
#include "platform/clock/DateTime.h"
#include "platform/save/TaggedStore.h"

namespace eng {
class ISaveFile;
class IClock;
}  // namespace eng

// Reads the save file when the scene starts and hands it to every saved object; writes it on
// pause, quit and before a scene change; measures how long the player was away.
class SaveManager : public eng::Component, public eng::SingleInstance<SaveManager> {
    ENG_COMPONENT(SaveManager)
public:
    std::string filename = "Pellion/saveData.txt";
    // The moment time away counts from: the latest time the game has saved (never earlier).
    eng::DateTime timeLeft;
    eng::TaggedStore loadedData;
    bool preventSave = false;
    bool gameStarted = false;
    // Seconds of play (real time) between two saves besides the save points; every save,
    // whatever asked for it, starts the count again. 0: the save points only.
    float autosaveSeconds = 0.0f;

    static eng::Event<> OnLoad;
    static eng::Event<double> OnReturnToGame;
    // A save file that could not be read, or only from its backup (the text tells the player
    // what happened).
    static eng::Event<const std::string&> OnLoadProblem;

    void Load();
    void Save();
    void DeleteSave();
    static eng::DateTime GetDateTime(const std::string& text, eng::DateTime defaultTime);
    static std::string SaveDateTime(const eng::DateTime& time);
    // After DeleteSave nothing writes the file until the process restarts.
    static bool saveDisabledForProcess;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Starts after every other object of its scene.
    int ExecutionOrder() const override { return 1000000; }

private:
    eng::DateTime Now() const;
    double SecondsSince(const eng::DateTime& t) const;
    eng::ISaveFile* File() const;
    // Logs a save that did not happen and tells the player.
    void SaveFailed(const std::string& why);
    eng::EventHandle unloadHandle_ = 0;
    // Real seconds since the last save (or the load).
    double sinceSave_ = 0.0;
};
