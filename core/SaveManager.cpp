/*
 * Moves the game's state between the ISaveLoad objects, a tagged store in memory and the save
 * file, and works out how long the player was away. Awake registers the instance and sets the time
 * base, Start hooks the scene unload and loads, and later saves collect into the same loadedData
 * that the load filled. During a held transition, saves write the snapshot in held_ instead.
 * Pause, quit, scene unload, transitions and autosaves all go through Save, which advances leftAt
 * before it stamps the store.
 */
#include "core/SaveManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/GameManager.h"
#include "core/ISaveLoad.h"
#include "core/MessageHandler.h"
#include "core/ProcessStatics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/IClock.h"
#include "platform/clock/TamperResistantClock.h"
#include "platform/save/ISaveFile.h"
#include "platform/save/NumberText.h"

eng::Event<> SaveManager::OnLoad;
eng::Event<double> SaveManager::OnReturnToGame;
eng::Event<const std::string&> SaveManager::OnLoadProblem;
bool SaveManager::saveDisabledForProcess = false;
[[maybe_unused]] static const bool kSaveDisabledResets =
    ProcessStatics::Register([] { SaveManager::saveDisabledForProcess = false; });

namespace {
// What the player is told.
// The absolute moment of the save, seconds since 1970 (UTC); "timeLeft" keeps the local text.
constexpr const char* kMomentTag = "timeLeftUtc";
constexpr const char* kUnreadableText = "Your save could not be read, so a new game was started.";
constexpr const char* kOlderCopyText = "Your save was damaged; an older copy was loaded.";
constexpr const char* kSaveFailedText = "Could not save your progress. Trying again soon.";

std::string ClassName(ISaveLoad* s) {
    if (auto* c = dynamic_cast<eng::Component*>(s)) return c->TypeName();
    return "ISaveLoad";
}
std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must be released with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}
// The steady clock is not moved by setting the system time. Its zero point is arbitrary, so only
// differences between readings mean anything.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void SaveManager::Awake() {
    if (!RegisterInstance(this)) return;
    // Carries a deletion over to managers created later in the same process, whose own preventSave
    // starts out false.
    if (saveDisabledForProcess) preventSave = true;
    // A new game has no saved moment to replace this, so its time away counts from here.
    leftAt = NowSeconds();
}

void SaveManager::OnDestroy() {
    sceneUnload_.Reset();
    UnregisterInstance(this);
}

void SaveManager::Start() {
    if (GameManager* gm = GameManager::Instance())
        sceneUnload_ = gm->OnSceneUnload.Subscribe([this] {
            // The save comes first, while the scene's objects can still be collected. OnLoad is
            // static and outlives the scene, so its subscribers are dropped before the next scene
            // loads.
            Save();
            OnLoad.Clear();
        });
    Load();
}

eng::ISaveFile* SaveManager::File() const {
    return engine().Service<eng::ISaveFile>();
}

double SaveManager::NowSeconds() const {
    if (eng::IClock* c = engine().Service<eng::IClock>()) return c->NowEpochSeconds();
    return static_cast<double>(std::time(nullptr));
}

// With now at 1000 and a limit of 300, a saved 1200 stays 1200 but 1500 becomes 1000. Moments in
// the past pass unchanged, and an infinite limit believes everything.
double SaveManager::BelievedMoment(double saved, double now, double limit) {
    return saved - now > limit ? now : saved;
}

void SaveManager::MoveLeftAtToNow() {
    const double now = NowSeconds();
    if (leftAt - now > aheadLimit)
        eng::Log::Warning("The latest saved moment is " + eng::FormatDouble(leftAt - now) +
                          " s ahead of the clock; time away counts from now");
    // The maximum keeps leftAt from going back: with leftAt at 5000, the clock at 4000 and a limit
    // of 2000, it stays 5000. With a limit of 500 it becomes 4000.
    leftAt = std::max(BelievedMoment(leftAt, now, aheadLimit), now);
}

std::optional<double> SaveManager::SavedMoment(const eng::TaggedStore& data, double now,
                                               double limit) {
    const eng::SaveValue* moment = data.Find(kMomentTag);
    const bool hasText = data.Has("timeLeft");
    if (!moment && !hasText) return std::nullopt;
    // Stays at now if neither form of the time can be read, which makes the time away zero.
    double saved = now;
    const double* seconds = moment ? std::get_if<double>(moment) : nullptr;
    // get_if gives null when the tag holds another type. The finite and range checks keep a
    // damaged number out of the later arithmetic and date conversion.
    if (seconds && std::isfinite(*seconds) && *seconds >= eng::DateTime::kEarliestEpochSeconds &&
        *seconds <= eng::DateTime::kLatestEpochSeconds) {
        saved = *seconds;
    } else {
        if (moment)
            eng::Log::Warning("The saved moment is not a time; the local time text is used");
        // A save of an older version holds the local time text alone.
        const eng::DateTime none{0, 0, 0, 0, 0, 0};
        // The all-zero date only marks text that could not be read; it is compared below and never
        // converted.
        const eng::DateTime local = GetDateTime(data.Get<std::string>("timeLeft", ""), none);
        if (local != none) saved = static_cast<double>(local.ToEpochSeconds());
    }
    if (saved - now > limit)
        eng::Log::Warning("The save's moment is " + eng::FormatDouble(saved - now) +
                          " s ahead of the clock; time away counts from now");
    return BelievedMoment(saved, now, limit);
}

void SaveManager::Load() {
    std::vector<ISaveLoad*> saved = engine().FindObjectsOfType<ISaveLoad>(true);
    eng::ISaveFile* file = File();
    bool exists = file && file->Exists();
    eng::TaggedStore store;
    if (exists) {
        eng::SaveLoadResult result = file->Load(store);
        for (const std::string& p : result.problems)
            eng::Log::Error(p);
        if (result.source == eng::SaveLoadResult::Source::None) {
            // Nothing readable: start fresh, keep the broken file aside for the player.
            std::string text = kUnreadableText;
            if (result.movedAside)
                text += " The old file was kept as " + result.movedAsidePath + ".";
            eng::Log::Error(text);
            OnLoadProblem.Invoke(text);
            // Sends an unreadable save down the same path as a missing one, so every object gets
            // its defaults and leftAt keeps its value from Awake.
            exists = false;
        } else if (result.source == eng::SaveLoadResult::Source::Backup) {
            eng::Log::Warning("The save file could not be read; the backup was loaded instead.");
            OnLoadProblem.Invoke(kOlderCopyText);
        }
    }
    if (!exists) {
        for (ISaveLoad* s : saved) {
            s->LoadDefault();
            eng::Log::Info("Loading " + ClassName(s) + " as default");
        }
    } else {
        loadedData = std::move(store);
        LoadDataWrapper wrapper(loadedData);
        for (ISaveLoad* s : saved) {
            // The try is inside the loop so that one object's failure costs only that object; the
            // rest still load.
            try {
                s->Load(wrapper);
            } catch (const std::exception& e) {
                eng::Log::Error("Exception caught whilst loading: " + ClassName(s));
                eng::Log::Error(Demangle(typeid(e).name()) + ": " + e.what());
            } catch (...) {
                eng::Log::Error("Exception caught whilst loading: " + ClassName(s));
                eng::Log::Error("unknown exception");
            }
        }
        const double now = NowSeconds();
        if (std::optional<double> saved = SavedMoment(loadedData, now, aheadLimit)) {
            leftAt = *saved;
            double away = now - leftAt;
            // Fires before OnLoad, when the saved objects have already been given their data. A
            // leftAt ahead of the clock gives a negative time away.
            if (away > returnAfterSeconds) OnReturnToGame.Invoke(away);
        }
    }
    OnLoad.Invoke();
    // Autosaves and the welcome on resuming wait for this, so neither can act on a game that is
    // not loaded yet.
    gameStarted = true;
}

void SaveManager::Save() {
    // Reset before any early return, so a blocked or failed save also waits a full interval before
    // the next autosave.
    sinceSave_ = 0.0;
    if (preventSave) return;
    eng::Log::Info("Saving!");
    // While a transition is held, its owners are half way: the game before it is written.
    eng::TaggedStore& store = held_ ? *held_ : loadedData;
    SaveDataWrapper wrapper(store);
    if (!held_) {
        try {
            Collect(wrapper);
        } catch (const std::exception& e) {
            // The file stays as it was.
            SaveFailed(e.what());
            return;
        }
    }
    // Time away counts from the latest moment ever saved: a clock set back must not make the
    // same hours count a second time once it is set right again.
    MoveLeftAtToNow();
    // The time and scene tags go into whichever store is written, so a held snapshot still gets a
    // current time stamp.
    wrapper.Add(kMomentTag, leftAt);
    // The local text stays for older versions of the game.
    wrapper.Add(
        "timeLeft",
        SaveDateTime(eng::DateTime::FromEpochSeconds(static_cast<long long>(std::floor(leftAt)))));
    const int scene = startScene >= 0 ? startScene : engine().activeSceneIndex();
    if (scene >= 0) wrapper.Add(kStartSceneTag, static_cast<std::int32_t>(scene));
    eng::ISaveFile* file = File();
    if (!file) {
        SaveFailed("no save file");
        return;
    }
    // Nothing else is kept of a failure: the next save point writes everything again.
    std::string error;
    if (!file->Commit(store, &error)) SaveFailed(error);
    // The trusted clock keeps its anchor with every save.
    if (auto* trusted = dynamic_cast<eng::TamperResistantClock*>(engine().Service<eng::IClock>()))
        trusted->Persist();
}

// Exceptions pass through to Save and HoldTransition, since a partly collected game must not reach
// the file. Loading, by contrast, tolerates single failures.
void SaveManager::Collect(SaveDataWrapper& wrapper) {
    for (ISaveLoad* s : engine().FindObjectsOfType<ISaveLoad>(true))
        s->Save(wrapper);
}

void SaveManager::HoldTransition() {
    // A second hold keeps the first snapshot, which is the one from before the transition began.
    if (held_) return;
    // Collecting into a copy leaves loadedData untouched and keeps tags that no object in this
    // scene writes.
    eng::TaggedStore before = loadedData;
    SaveDataWrapper wrapper(before);
    try {
        Collect(wrapper);
    } catch (const std::exception& e) {
        // The last save written is the game before the transition too.
        eng::Log::Error(std::string("Saving failed: ") + e.what());
        // Throws away whatever was collected before the failure, so the snapshot is not a mix of
        // old and new tags.
        before = loadedData;
    }
    // Must be set before Save, which would otherwise collect the live objects into loadedData.
    held_ = std::move(before);
    Save();
}

void SaveManager::CommitTransition() {
    // Cleared first so that Save collects the game as it is now instead of writing the snapshot
    // again.
    held_.reset();
    Save();
}

int SaveManager::StartSceneOf(const eng::TaggedStore& saved, int sceneCount) {
    const eng::SaveValue* v = saved.Find(kStartSceneTag);
    if (!v) return 0;
    const std::int32_t scene = saved.Get<std::int32_t>(kStartSceneTag, -1);
    const double exact = saved.Get<double>(kStartSceneTag, -1.0);
    // With 3 scenes, 0 to 2 pass. Comparing with the value read as a double rejects fractions: 1.5
    // does not equal scene 1.
    if (scene >= 0 && scene < sceneCount && exact == static_cast<double>(scene)) return scene;
    eng::Log::Error(std::string("The saved ") + kStartSceneTag +
                    " is not a scene; the game starts in the play scene");
    return 0;
}

void SaveManager::SaveFailed(const std::string& why) {
    eng::Log::Error("Saving failed: " + why);
    if (MessageHandler* messages = MessageHandler::Instance())
        messages->ShowMessage(kSaveFailedText);
}

void SaveManager::DeleteSave() {
    eng::ISaveFile* file = File();
    if (file && file->Exists()) {
        file->Delete();
        // preventSave stops this manager, for instance on quit or scene unload; the static flag
        // stops those that wake later.
        preventSave = true;
        saveDisabledForProcess = true;
    }
}

eng::DateTime SaveManager::GetDateTime(const std::string& text, eng::DateTime defaultTime) {
    if (text.empty()) return defaultTime;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Empty parts are kept, so a doubled colon adds a part and fails the count or the number
        // parsing below.
        std::size_t end = text.find(':', start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int v[6];
    bool ok = parts.size() == 6;
    for (std::size_t i = 0; ok && i < 6; ++i)
        ok = eng::ParseInt(parts[i], v[i]);
    // v has no initial values, so it is read only after all six parts have parsed.
    if (ok) ok = eng::DateTime::IsValid(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (!ok) {
        eng::Log::Info("Failed to load time!");
        return defaultTime;
    }
    return eng::DateTime{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Writes the six fields in the order GetDateTime reads them, without padding: minute 5 becomes
// "5", not "05".
std::string SaveManager::SaveDateTime(const eng::DateTime& t) {
    return std::to_string(t.year) + ":" + std::to_string(t.month) + ":" + std::to_string(t.day) +
           ":" + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
           std::to_string(t.second);
}

void SaveManager::Update() {
    if (!gameStarted || autosaveSeconds <= 0.0f) return;
    // Real time: a faster game clock does not save more often, and the loss a crash can cause
    // is bounded in the player's seconds.
    sinceSave_ += eng::Time::unscaledDeltaTime();
    if (sinceSave_ < autosaveSeconds) return;
    // A window's play never runs ahead of the wall clock; a headless `wait` does, and would
    // otherwise flush the disk thousands of times in a day of play.
    const double wall = WallSeconds();
    // Returning here leaves sinceSave_ as it is, so the autosave stays due for a later update or
    // CatchUpAutosave. The first one passes because the last time starts at minus infinity.
    if (wall - lastAutosaveWall_ < autosaveSeconds) return;
    lastAutosaveWall_ = wall;
    Save();
}

void SaveManager::CatchUpAutosave() {
    if (!gameStarted || autosaveSeconds <= 0.0f || sinceSave_ < autosaveSeconds) return;
    // Skips the wall-clock check but still records the time, so the next autosave from Update
    // keeps its distance.
    lastAutosaveWall_ = WallSeconds();
    Save();
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) {
        // Done here as well as in Save, because Save returns before moving leftAt when saving is
        // prevented.
        MoveLeftAtToNow();
        Save();
    } else if (gameStarted) {
        const double now = NowSeconds();
        // The clock may have been set back during the pause, so the limit is applied again before
        // the time away is measured.
        leftAt = BelievedMoment(leftAt, now, aheadLimit);
        double away = now - leftAt;
        if (away > returnAfterSeconds) OnReturnToGame.Invoke(away);
    }
}

void SaveManager::OnApplicationQuit() {
    Save();
}
