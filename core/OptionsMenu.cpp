/*
 * Holds the mute flags for music and effects, carries them to the mixer, the save data and the
 * state report, and runs cheat codes typed by the player. Toggle events, Load and LoadDefault all
 * pass through SetMusic and SetSFX, which record the flag and set the mixer level. After a load,
 * ShowSwitches brings the toggles in line with the flags.
 */
#include "core/OptionsMenu.h"

#include <cctype>
#include <string_view>

#include "core/MessageHandler.h"
#include "core/SaveManager.h"
#include "core/SavedText.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace {

// "True" / "false" / "TRUE": a boolean whatever the case; anything else is not one.
bool ReadBool(std::string_view text, bool& out) {
    // Only the first argument is lowered, so the second must be given in lower case.
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (same(text, "true"))
        out = true;
    else if (same(text, "false"))
        out = false;
    else
        return false;
    return true;
}

}  // namespace

eng::AudioMixer* OptionsMenu::Mixer() const {
    // With no mixer the setters still record their flags, so saving and reporting keep working.
    return gameObject() ? engine().Service<eng::AudioMixer>() : nullptr;
}

void OptionsMenu::SetVolume(const char* name, bool mute) {
    // 0 dB leaves the sound at its normal level.
    if (eng::AudioMixer* mixer = Mixer()) mixer->SetFloat(name, mute ? kMutedDb : 0.0f);
}

void OptionsMenu::SetMusic(bool mute) {
    musicMuted_ = mute;
    SetVolume(kMusicVolume, mute);
}

void OptionsMenu::SetSFX(bool mute) {
    sfxMuted_ = mute;
    SetVolume(kSfxVolume, mute);
}

void OptionsMenu::OpenChatInvite() {
    if (auto* opener = engine().Service<eng::LinkOpener>()) opener->Open(chatLink);
}

// By value: the Apply button hands in the field's own text, which emptying the field clears.
void OptionsMenu::ApplyCheatCode(std::string input) {
    if (eng::InputField* field = cheatInput.get()) field->SetTextWithoutNotify("");
    for (const Cheat& cheat : cheats) {
        // The match is exact, case included, and the first matching entry ends the search.
        if (cheat.Code != input) continue;
        for (const auto& action : cheat.CheatAction)
            if (action) action();
        // Written as it is granted: what a code gave survives a kill.
        if (SaveManager* saves = SaveManager::Instance()) saves->Save();
        return;
    }
    // Reached only when no code matched; an empty entry gets no reply.
    if (input.empty() || wrongCodeMessage.empty()) return;
    if (MessageHandler* messages = MessageHandler::Instance())
        messages->ShowMessage(wrongCodeMessage);
}

void OptionsMenu::ShowSwitches() {
    // Set without notifying, or the toggle's event would call the setter again.
    if (eng::Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(musicMuted_);
    if (eng::Toggle* t = sfxToggle.get()) t->SetIsOnWithoutNotify(sfxMuted_);
}

void OptionsMenu::Save(SaveDataWrapper& saveData) {
    // The toggle's position wins over the flag when there is a toggle. On means muted, so
    // "True,False" stands for silent music and audible effects.
    const bool music = musicToggle ? musicToggle->isOn() : musicMuted_;
    const bool sfx = sfxToggle ? sfxToggle->isOn() : sfxMuted_;
    saveData.Add(kOptionsTag,
                 std::string(music ? "True" : "False") + "," + (sfx ? "True" : "False"));
}

void OptionsMenu::Load(LoadDataWrapper loadedData) {
    std::string text;
    if (!saved::Text(loadedData, kOptionsTag, text)) return;
    const std::vector<std::string_view> parts = saved::Split(text, ',');
    // Each switch stands alone: a bad half keeps that switch as it was.
    bool mute = false;
    if (ReadBool(parts[0], mute))
        SetMusic(mute);
    else
        saved::LogBadValue(kOptionsTag, text, "the music switch was kept");
    // "True" alone mutes the music and keeps the effects switch. "True,False,True" does the same,
    // since three parts are refused here.
    if (parts.size() == 2 && ReadBool(parts[1], mute))
        SetSFX(mute);
    else
        saved::LogBadValue(kOptionsTag, text, "the effects switch was kept");
    ShowSwitches();
}

void OptionsMenu::LoadDefault() {
    SetMusic(false);
    SetSFX(false);
    ShowSwitches();
}

void OptionsMenu::ReportState(nlohmann::json& state) const {
    nlohmann::json options = {{"musicMuted", musicMuted_}, {"sfxMuted", sfxMuted_}};
    // What the mixer holds, in decibels.
    if (const eng::AudioMixer* mixer = Mixer()) {
        float db = 0.0f;
        // A level the mixer cannot give is left out of the report instead of showing as 0.
        if (mixer->GetFloat(kMusicVolume, db)) options["musicVolume"] = db;
        if (mixer->GetFloat(kSfxVolume, db)) options["sfxVolume"] = db;
    }
    state["options"] = std::move(options);
}

void OptionsMenu::Awake() {
    if (eng::Toggle* t = musicToggle.get())
        music_ = t->onValueChanged.Subscribe([this](bool on) { SetMusic(on); });
    if (eng::Toggle* t = sfxToggle.get())
        sfx_ = t->onValueChanged.Subscribe([this](bool on) { SetSFX(on); });
    if (eng::InputField* f = cheatInput.get())
        submit_ = f->onSubmit.Subscribe([this](const std::string& text) { ApplyCheatCode(text); });
}

void OptionsMenu::References(eng::ReferenceVisitor& refs) {
    refs(musicToggle, sfxToggle, cheatInput);
}
