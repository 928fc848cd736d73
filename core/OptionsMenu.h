#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ISaveLoad.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/StateReport.h"

namespace eng {
class AudioMixer;
class InputField;
class Toggle;
}  // namespace eng

// One entry of the code field: the exact text to type and what it does.
struct Cheat {
    std::string Code;
    std::vector<std::function<void()>> CheatAction;
};

// The options panel: two mute switches driving the mixer's music and effects volumes (saved),
// and a code field whose entries run actions configured with the scene. A code is only ever
// compared with the configured texts, never interpreted.
class OptionsMenu : public eng::Component, public ISaveLoad, public eng::IStateReporter {
    ENG_COMPONENT(OptionsMenu)
public:
    static constexpr const char* kOptionsTag = "options";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSfxVolume = "SFXVolume";
    static constexpr float kMutedDb = -80.0f;

    // On means muted. Either may be absent (a scene that only applies the saved mutes).
    eng::Ref<eng::Toggle> musicToggle;
    eng::Ref<eng::Toggle> sfxToggle;
    eng::Ref<eng::InputField> cheatInput;
    std::vector<Cheat> cheats;
    // The public chat's invite (configured with the outside services).
    std::string chatLink;
    // Shown when a typed code matches none.
    std::string wrongCodeMessage;

    void SetMusic(bool mute);
    void SetSFX(bool mute);
    // Empties the field, then runs the actions of the first entry whose code equals `input`.
    void ApplyCheatCode(std::string input);
    // Hands the chat invite to the desktop's browser (the engine's link opener).
    void OpenChatInvite();

    bool musicMuted() const { return musicMuted_; }
    bool sfxMuted() const { return sfxMuted_; }

    void Save(SaveDataWrapper& saveData) override;
    void Load(LoadDataWrapper loadedData) override;
    void LoadDefault() override;
    void ReportState(nlohmann::json& state) const override;

    void Awake() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    // The mixer is the engine's: a front that swaps its sound device keeps the volumes.
    eng::AudioMixer* Mixer() const;
    void SetVolume(const char* name, bool mute);
    void ShowSwitches();

    bool musicMuted_ = false;
    bool sfxMuted_ = false;
    eng::Connection music_, sfx_, submit_;
};
