#include "core/SaveManager.h"

#include <cxxabi.h>

#include <algorithm>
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
// Away longer than this, the player is welcomed back (offline earnings).
constexpr double kReturnAfterSeconds = 120.0;
constexpr const char* kUnreadableText = "Your save could not be read, so a new game was started.";
constexpr const char* kOlderCopyText = "Your save was damaged; an older copy was loaded.";
constexpr const char* kSaveFailedText = "Could not save your progress. Trying again soon.";

std::string ClassName(ISaveLoad* s) {
    if (auto* c = dynamic_cast<eng::Component*>(s)) return c->TypeName();
    return "ISaveLoad";
}
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}
}  // namespace

void SaveManager::Awake() {
    if (!RegisterInstance(this)) return;
    if (saveDisabledForProcess) preventSave = true;
    timeLeft = Now();
}

void SaveManager::OnDestroy() {
    if (unloadHandle_)
        if (GameManager* gm = GameManager::Instance()) gm->OnSceneUnload.Unsubscribe(unloadHandle_);
    UnregisterInstance(this);
}

void SaveManager::Start() {
    if (GameManager* gm = GameManager::Instance())
        unloadHandle_ = gm->OnSceneUnload.Subscribe([this] {
            Save();
            OnLoad.Clear();
        });
    Load();
}

eng::ISaveFile* SaveManager::File() const {
    return engine().Service<eng::ISaveFile>();
}

eng::DateTime SaveManager::Now() const {
    if (eng::IClock* c = engine().Service<eng::IClock>()) return c->Now();
    return eng::DateTime::FromEpochSeconds(static_cast<long long>(std::time(nullptr)));
}

double SaveManager::SecondsSince(const eng::DateTime& t) const {
    return SecondsBetween(t, Now());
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
        if (loadedData.Has("timeLeft")) {
            timeLeft = GetDateTime(loadedData.Get<std::string>("timeLeft", ""), Now());
            double away = SecondsSince(timeLeft);
            if (away > kReturnAfterSeconds) OnReturnToGame.Invoke(away);
        }
    }
    OnLoad.Invoke();
    gameStarted = true;
}

void SaveManager::Save() {
    sinceSave_ = 0.0;
    if (preventSave) return;
    eng::Log::Info("Saving!");
    SaveDataWrapper wrapper(loadedData);
    try {
        for (ISaveLoad* s : engine().FindObjectsOfType<ISaveLoad>(true))
            s->Save(wrapper);
    } catch (const std::exception& e) {
        // The file stays as it was.
        SaveFailed(e.what());
        return;
    }
    // Time away counts from the latest moment ever saved: a clock set back must not make the
    // same hours count a second time once it is set right again.
    timeLeft = std::max(timeLeft, Now());
    wrapper.Add("timeLeft", SaveDateTime(timeLeft));
    eng::ISaveFile* file = File();
    if (!file) {
        SaveFailed("no save file");
        return;
    }
    // Nothing else is kept of a failure: the next save point writes everything again.
    std::string error;
    if (!file->Commit(loadedData, &error)) SaveFailed(error);
    // The trusted clock keeps its anchor with every save.
    if (auto* trusted = dynamic_cast<eng::TamperResistantClock*>(engine().Service<eng::IClock>()))
        trusted->Persist();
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
        preventSave = true;
        saveDisabledForProcess = true;
    }
}

eng::DateTime SaveManager::GetDateTime(const std::string& text, eng::DateTime defaultTime) {
    if (text.empty()) return defaultTime;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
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
    if (ok) ok = eng::DateTime::IsValid(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (!ok) {
        eng::Log::Info("Failed to load time!");
        return defaultTime;
    }
    return eng::DateTime{v[0], v[1], v[2], v[3], v[4], v[5]};
}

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
    if (sinceSave_ >= autosaveSeconds) Save();
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) {
        timeLeft = std::max(timeLeft, Now());
        Save();
    } else if (gameStarted) {
        double away = SecondsSince(timeLeft);
        if (away > kReturnAfterSeconds) OnReturnToGame.Invoke(away);
    }
}

void SaveManager::OnApplicationQuit() {
    Save();
}
