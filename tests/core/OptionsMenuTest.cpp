// The options: two mute switches clicked with real pointer events drive the mixer, the saved
// "options" tag restores them, and the code field runs only the entry typed exactly.
#include "core/OptionsMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/save/TaggedStore.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using eng::vec2;

// Sets up a canvas with two switches and a code field and connects them to an options menu.
// Helpers read the mixer, pass the saved tag in and out through an in-memory store, and type a
// code as a player would.
class OptionsMenuTest : public eng::uitest::UiFixture {
protected:
    // The switches are 200 units apart and 100 high, as is the field further down, so a click at
    // one of these points hits a single control.
    static constexpr vec2 kMusic{300, 1500}, kSfx{300, 1300}, kField{540, 1000};

    void SetUp() override {
        eng::Log::Clear();
        // The tests read the volumes from the engine's mixer service, so the audio system is
        // installed before the scene that uses it is built.
        eng::AudioSystem::Install(engine);
        eng::Canvas* canvas = MakeCanvas();
        engine.Build([&] {
            music = MakeSwitch("MuteMusic", *canvas, kMusic);
            sfx = MakeSwitch("MuteSounds", *canvas, kSfx);
            eng::Image* bg = MakeImage("Code", canvas->transform(), kField, vec2(600, 100));
            field = bg->gameObject()->AddComponent<eng::InputField>();
            field->textComponent = MakeText("Text", bg->transform(), "");
            // The text lies over the field's image. Without this it could catch the pointer in
            // place of the field.
            field->textComponent->raycastTarget = false;
            options = engine.CreateObject("OptionsMenu")->AddComponent<OptionsMenu>();
            options->musicToggle = music;
            options->sfxToggle = sfx;
            options->cheatInput = field;
        });
        Step();
    }
    eng::Toggle* MakeSwitch(const std::string& name, eng::Canvas& canvas, vec2 at) {
        eng::Image* bg = MakeImage(name, canvas.transform(), at, vec2(200, 100));
        return bg->gameObject()->AddComponent<eng::Toggle>();
    }
    float Db(const char* name) const {
        // The start value matches no expected volume, so if the mixer does not know the name and
        // leaves it unset, the comparison fails instead of passing as 0.
        float db = 1234.0f;
        engine.Service<eng::AudioMixer>()->GetFloat(name, db);
        return db;
    }
    void LoadTag(const std::string& value) {
        eng::TaggedStore store;
        store.Set("options", value);
        options->Load(LoadDataWrapper(store));
    }
    std::string SavedTag() {
        eng::TaggedStore store;
        SaveDataWrapper data(store);
        options->Save(data);
        return store.Get("options", "");
    }
    // The click gives the field the focus, and the Return press submits the text. All of the
    // keyboard input is queued first and handled in a single step.
    void TypeCode(const std::string& code) {
        Click(Px(kField));
        engine.input().PushText(code);
        engine.input().PushKey("Return", true);
        engine.input().PushKey("Return", false);
        Step();
    }

    eng::Toggle* music = nullptr;
    eng::Toggle* sfx = nullptr;
    eng::InputField* field = nullptr;
    OptionsMenu* options = nullptr;
};

TEST_F(OptionsMenuTest, ClickedSwitchesSetTheirOwnVolumeAndAreSaved) {
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
    EXPECT_EQ(Db("SFXVolume"), 0.0f);
    Click(Px(kSfx));
    EXPECT_EQ(Db("SFXVolume"), -80.0f);
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
    // The tag holds the music half first and the effects half second, and True means muted.
    EXPECT_EQ(SavedTag(), "False,True");
    Click(Px(kMusic));
    Click(Px(kSfx));
    EXPECT_EQ(Db("MusicVolume"), -80.0f);
    EXPECT_EQ(Db("SFXVolume"), 0.0f);
    EXPECT_EQ(SavedTag(), "True,False");
    // What the mixer makes of it: the music group is silent, the effects play as recorded.
    EXPECT_EQ(engine.Service<eng::AudioMixer>()->GroupGain("Music"), 0.0f);
    // A volume of 0 dB is a gain of 10^(0/20) = 1. For -80 dB the same formula gives 0.0001, but
    // the music group is expected to be exactly 0, so the bottom of the range counts as silence.
    EXPECT_EQ(engine.Service<eng::AudioMixer>()->GroupGain("SFX"), 1.0f);
}

// The halves are read apart, in any mix of upper and lower case, and one that is not a boolean
// keeps its switch and logs a line. For "True,1" the music is loaded as muted while the effects
// stay as they were. A lone "True" lacks its second half, and a third part spoils the second half
// but not the first.
TEST_F(OptionsMenuTest, SavedTagSetsTheSwitchesAndTheMixerEachHalfOnItsOwn) {
    struct Case {
        const char* saved;
        bool music, sfx;
        bool musicKept, sfxKept;  // that half was not a boolean: logged, switch as it was
    };
    // Start from music on, effects muted, so that a kept switch is told from a loaded one.
    const Case cases[] = {
        {"True,False", true, false, false, false},
        {"False,True", false, true, false, false},
        {"true,FALSE", true, false, false, false},
        {"TRUE,true", true, true, false, false},
        {"maybe,False", false, false, true, false},
        {"True,1", true, true, false, true},
        {"True", true, true, false, true},
        {"", false, true, true, true},
        {"True,False,True", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        options->SetMusic(false);
        options->SetSFX(true);
        // Clearing after the two setters leaves the log with the lines of this load alone.
        eng::Log::Clear();
        LoadTag(c.saved);
        EXPECT_EQ(music->isOn(), c.music);
        EXPECT_EQ(sfx->isOn(), c.sfx);
        // The mixer has to agree with the switch for a kept half as well as for a loaded one.
        EXPECT_EQ(Db("MusicVolume"), c.music ? -80.0f : 0.0f);
        EXPECT_EQ(Db("SFXVolume"), c.sfx ? -80.0f : 0.0f);
        const std::string bad =
            std::string("Saved options value \"") + c.saved + "\" is not valid; ";
        EXPECT_EQ(eng::Log::Contains(bad + "the music switch was kept."), c.musicKept);
        EXPECT_EQ(eng::Log::Contains(bad + "the effects switch was kept."), c.sfxKept);
    }
}

TEST_F(OptionsMenuTest, NoTagChangesNothingAndDefaultsMuteNothing) {
    options->SetMusic(true);
    music->SetIsOnWithoutNotify(true);
    // The empty store is a temporary that lives until the end of this statement, which covers the
    // whole Load call.
    options->Load(LoadDataWrapper(eng::TaggedStore()));
    EXPECT_TRUE(music->isOn());
    EXPECT_EQ(Db("MusicVolume"), -80.0f);
    // A tag of another kind is not a text to read.
    eng::TaggedStore store;
    store.Set("options", 3);
    options->Load(LoadDataWrapper(store));
    EXPECT_EQ(Db("MusicVolume"), -80.0f);
    // Defaults must reset the switches as well as the mixer; the music was muted until here, so
    // both of its checks below see a real change.
    options->LoadDefault();
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(sfx->isOn());
    EXPECT_EQ(Db("MusicVolume"), 0.0f);
    EXPECT_EQ(Db("SFXVolume"), 0.0f);
}

// The comparison is exact: another case, a trailing space, a shorter or a longer text runs
// nothing. Of two entries with the same code the first one wins, and its actions run in their
// listed order.
TEST_F(OptionsMenuTest, ATypedCodeRunsTheFirstExactEntryAndTheFieldIsEmptied) {
    std::vector<std::string> ran;
    options->cheats = {
        {"STARDUST", {[&] { ran.push_back("stardust-1"); }, [&] { ran.push_back("stardust-2"); }}},
        {"DARK", {[&] { ran.push_back("dark"); }}},
        {"STARDUST", {[&] { ran.push_back("second stardust"); }}},
    };
    struct Case {
        const char* typed;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"STARDUST", {"stardust-1", "stardust-2"}},
        {"DARK", {"dark"}},
        {"stardust", {}},
        {"STARDUST ", {}},
        {"DAR", {}},
        {"DARKER", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ran.clear();
        TypeCode(c.typed);
        EXPECT_EQ(ran, c.runs);
        // The field is emptied whether or not the code matched. Text left behind would run into
        // what the next case types.
        EXPECT_EQ(field->text(), "");
    }
}

TEST_F(OptionsMenuTest, TheChatButtonHandsOnlyAWebInviteToTheLinkOpener) {
    auto opener = std::make_shared<eng::RecordingLinkOpener>();
    // The recording opener takes the place of the service and notes each link it is handed, so the
    // test can see that the file link did not get through.
    engine.SetService<eng::LinkOpener>(opener);
    options->chatLink = "https://chat.example.invalid/invite/x";
    options->OpenChatInvite();
    options->chatLink = "file:///etc/passwd";
    options->OpenChatInvite();
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://chat.example.invalid/invite/x"});
}

}  // namespace
