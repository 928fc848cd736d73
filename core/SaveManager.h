#pragma once
#include <limits>
#include <optional>
#include <string>

#include "core/SaveDataWrapper.h"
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
    // The moment time away counts from, in seconds since 1970 (UTC): the latest time the game
    // has saved (never earlier), unless it lay more than aheadLimit ahead of the clock.
    double leftAt = 0.0;
    // How far ahead of the clock a saved moment is believed (content/clock.json).
    double aheadLimit = std::numeric_limits<double>::infinity();
    eng::TaggedStore loadedData;
    bool preventSave = false;
    bool gameStarted = false;
    // Seconds of play (real time) between two saves besides the save points; every save,
    // whatever asked for it, starts the count again. 0: the save points only. Two autosaves
    // are also an interval of wall-clock time apart: a headless command that plays hours in a
    // moment holds the one that falls due, and CatchUpAutosave writes it when the command ends.
    float autosaveSeconds = 0.0f;
    // Away longer than this (seconds), the player is welcomed back (offline earnings); from
    // content/saving.json, never until it is given.
    double returnAfterSeconds = std::numeric_limits<double>::infinity();
    // The scene the next start goes to, saved under kStartSceneTag: the scene this manager
    // belongs to, until a scene change (or the collapse's payout) names the one the player is
    // on the way to. -1: the active scene.
    int startScene = -1;
    static constexpr const char* kStartSceneTag = "startScene";
    // The scene a start goes to by a save: its start scene when it is one of `sceneCount`, else
    // the play scene (a save from before the tag, or a bad value, which is logged).
    static int StartSceneOf(const eng::TaggedStore& saved, int sceneCount);

    static eng::Event<> OnLoad;
    static eng::Event<double> OnReturnToGame;
    // A save file that could not be read, or only from its backup (the text tells the player
    // what happened).
    static eng::Event<const std::string&> OnLoadProblem;

    void Load();
    void Save();
    // Writes the autosave that is due but was held back by the wall clock.
    void CatchUpAutosave();
    // A transition that spans frames (the collapse) saves as the game before it or after it,
    // never between: Hold writes the game as it is now, and every save until Commit writes that
    // again; Commit writes the whole game as it is then, at once, and saves go on as usual.
    void HoldTransition();
    void CommitTransition();
    bool TransitionHeld() const { return held_.has_value(); }
    void DeleteSave();
    static eng::DateTime GetDateTime(const std::string& text, eng::DateTime defaultTime);
    static std::string SaveDateTime(const eng::DateTime& time);
    // The moment `data` was saved, in seconds since 1970: its absolute time stamp, else (a save
    // of an older version) its local time text read in today's time zone, else now when both
    // are broken. A moment more than `limit` ahead of `now` was taken from a wrong clock and
    // counts as `now`. Nothing when the save holds no time at all.
    static std::optional<double> SavedMoment(const eng::TaggedStore& data, double now,
                                             double limit);
    // `saved`, unless it lies more than `limit` ahead of `now`.
    static double BelievedMoment(double saved, double now, double limit);
    // Seconds since 1970 of the game's clock.
    double NowSeconds() const;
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
    // leftAt moved on to now (never back), after dropping a moment too far ahead.
    void MoveLeftAtToNow();
    eng::ISaveFile* File() const;
    // Logs a save that did not happen and tells the player.
    void SaveFailed(const std::string& why);
    // Every saved object of the scene writes its tags.
    void Collect(SaveDataWrapper& wrapper);
    // The game as it was when a transition started, written by every save until it commits.
    std::optional<eng::TaggedStore> held_;
    eng::Connection sceneUnload_;
    // Real seconds since the last save (or the load).
    double sinceSave_ = 0.0;
    // Wall-clock seconds (steady clock) of the last autosave; none yet: below every reading.
    double lastAutosaveWall_ = -std::numeric_limits<double>::infinity();
};
