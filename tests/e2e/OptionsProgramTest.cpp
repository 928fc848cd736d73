// The options, the code field, the splash card and the debug panel in the real game, driven
// through the protocol with real pointer events and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/DontDestroySetter.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

// The trailing slash lets a control's name be appended directly. Callers wrap the constant in
// std::string first, since two C strings cannot be joined with +.
constexpr const char* kPanel = "HUD/OptionsPanel/Panel/";

class OptionsProgramTest : public ProtocolFixture {
protected:
    // StartOnOptions writes this file and SavedOptions reads it back, so both must name the path
    // the game itself uses under its data directory.
    std::filesystem::path SavePath() const { return dir.path() / "Pellion" / "saveData.txt"; }

    // `saved` is the music switch, then the effects switch, as "True,False". The stream is a
    // temporary, closed at the end of its statement, so the whole file is on disk before StartGame
    // loads it.
    void StartOnOptions(const std::string& saved) {
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath())
            << nlohmann::json{{"format", "pellion-save"},
                              {"version", 1},
                              {"tags", {{"options", {{"type", "string"}, {"value", saved}}}}}}
                   .dump();
        StartGame(1'750'000'000.0, 5);
        // Long enough for the splash card to go, so that the HUD takes presses.
        Run("wait 3");
    }
    // The control as `ui` lists it.
    nlohmann::json Control(const std::string& id) {
        // A control that is not listed gives a null json. The tests compare with nlohmann::json()
        // to say that a control is absent.
        for (const nlohmann::json& c : Run("ui"))
            if (c["id"] == id) return c;
        return {};
    }
    // The pause makes the game write its save and the resume lets play go on, so the value read is
    // what a restart would load, not what the session holds in memory.
    std::string SavedOptions() {
        Run("pause");
        Run("resume");
        std::ifstream in(SavePath());
        return nlohmann::json::parse(in)["tags"]["options"]["value"].get<std::string>();
    }
    double Matter() { return Run("state")["resources"]["matter"].get<double>(); }
};

}  // namespace

TEST_F(OptionsProgramTest, ASavedTrueFalseMutesTheMusicOnlyAndTheSwitchesShowIt) {
    StartOnOptions("True,False");
    const nlohmann::json options = Run("state")["options"];
    EXPECT_EQ(options["musicMuted"], true);
    EXPECT_EQ(options["sfxMuted"], false);
    // A muted group sits at -80 and an open one at 0. The gains further down are the same two
    // states as linear factors, exactly 0 and 1.
    EXPECT_EQ(options["musicVolume"], -80.0);
    EXPECT_EQ(options["sfxVolume"], 0.0);
    ASSERT_EQ(Run("press HUD/OptionsHud/OpenOptions")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "Options");
    EXPECT_EQ(Control(std::string(kPanel) + "MuteMusic")["isOn"], true);
    EXPECT_EQ(Control(std::string(kPanel) + "MuteSounds")["isOn"], false);
    // The music plays on, silenced by its group; the effects' group plays as recorded.
    eng::Engine& engine = session->engine();
    eng::GameObject* music = engine.Find("Music");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<eng::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->group, "Music");
    // The source keeps its own volume while muted. The mute acts on the group alone, so unmuting
    // needs nothing restored here.
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    EXPECT_EQ(engine.Service<eng::IAudioDevice>()->GroupGain("Music"), 0.0f);
    EXPECT_EQ(engine.Service<eng::IAudioDevice>()->GroupGain("SFX"), 1.0f);
}

TEST_F(OptionsProgramTest, PressedSwitchesAreSavedAndComeBackAfterARestart) {
    StartOnOptions("False,False");
    Run("press HUD/OptionsHud/OpenOptions");
    ASSERT_EQ(Run("press \"Mute sound effects\"")["ok"], true);
    EXPECT_EQ(Run("state")["options"]["sfxVolume"], -80.0);
    // Read with the panel still open: the pause inside SavedOptions must store the switch without
    // the panel being closed first.
    EXPECT_EQ(SavedOptions(), "False,True");
    ASSERT_EQ(Run("key Escape")["ok"], true);
    EXPECT_EQ(Run("state")["state"], "Game");
    // The restart loads the options from disk, so the values below come from the save and not from
    // the earlier session.
    Run("restart 10");
    const nlohmann::json options = Run("state")["options"];
    EXPECT_EQ(options["musicMuted"], false);
    EXPECT_EQ(options["sfxMuted"], true);
    EXPECT_EQ(options["sfxVolume"], -80.0);
}

TEST_F(OptionsProgramTest, CodesTypedIntoTheFieldRunTheirConfiguredActionsOnly) {
    StartOnOptions("False,False");
    Run("press HUD/OptionsHud/OpenOptions");
    const std::string field = std::string(kPanel) + "CodeField";
    // The exact comparisons below rely on nothing else paying Matter between the readings.
    const double matter = Matter();
    // `type` ends with Return, so the code is submitted at once. An ok answer means only that the
    // command ran, not that the code was accepted.
    ASSERT_EQ(Run("type " + field + " stardust")["ok"], true);  // the case counts
    EXPECT_EQ(Matter(), matter);
    EXPECT_EQ(Control(field)["text"], "");
    EXPECT_EQ(Run("state")["messages"][0], "That code is not valid");
    Run("type " + field + " STARDUST");
    EXPECT_EQ(Matter(), matter + 1e6);
    nlohmann::json s = Run("state");
    // The newest message is last. The refusal from the first attempt may still be listed before
    // it, hence back() and not index 0.
    EXPECT_EQ(s["messages"].back(), "Stardust! +1M Matter");
    // The Apply button submits what the field holds.
    Run("type " + field + " DARKSTAR");
    EXPECT_EQ(Run("state")["resources"]["antimatter"], 100.0);
}

TEST_F(OptionsProgramTest, WithDevKeyOOpensTheDebugPanelWhoseButtonsSetTheTimeScale) {
    // Must be set before StartOnOptions, which starts the game with these options.
    options.dev = true;
    StartOnOptions("False,False");
    EXPECT_EQ(Control("DebugCanvas/DebugPanel/SpeedUp"), nlohmann::json());
    ASSERT_EQ(Run("key O")["ok"], true);
    ASSERT_EQ(Run("press DebugCanvas/DebugPanel/SpeedUp")["ok"], true);
    Run("press DebugCanvas/DebugPanel/SpeedUp");
    EXPECT_EQ(Run("state")["debug"]["timeScale"], 3.0);
    const double before = Run("state")["time"].get<double>();
    // The reported time is scaled time: 60 frames of 1/60 s make one second, times 3 gives 3.0.
    // The tolerance covers the rounding of the summed frame times.
    Run("step 60");
    EXPECT_NEAR(Run("state")["time"].get<double>() - before, 3.0, 1e-3);
    Run("press \"Normal speed\"");
    EXPECT_EQ(Run("state")["debug"]["timeScale"], 1.0);
    const double matter = Matter();
    Run("press DebugCanvas/DebugPanel/AddMatter");
    EXPECT_EQ(Matter(), matter + 1e6);
    Run("press DebugCanvas/DebugPanel/CloseDebug");
    EXPECT_EQ(Control("DebugCanvas/DebugPanel/SpeedUp"), nlohmann::json());
}

// A player's game (no --dev): neither the O key nor four fingers open the panel, so its
// reload and free Matter are out of reach.
TEST_F(OptionsProgramTest, WithoutDevNeitherKeyONorFourFingersOpenTheDebugPanel) {
    StartOnOptions("False,False");
    // The key itself is accepted, so the missing panel below is not the result of a refused
    // command.
    ASSERT_EQ(Run("key O")["ok"], true);
    EXPECT_EQ(Control("DebugCanvas/DebugPanel/SpeedUp"), nlohmann::json());
    eng::InputSystem& input = session->engine().input();
    // All four go down, at x = 100, 160, 220 and 280, before a frame runs, and none is lifted
    // until after the check, so the game sees four fingers held together.
    for (int finger = 0; finger < 4; ++finger)
        input.PushPointer(eng::PointerPhase::Down, finger,
                          eng::vec2(100.0f + 60.0f * finger, 700.0f));
    Run("step 2");
    EXPECT_EQ(Control("DebugCanvas/DebugPanel/SpeedUp"), nlohmann::json());
    for (int finger = 0; finger < 4; ++finger)
        input.PushPointer(eng::PointerPhase::Up, finger,
                          eng::vec2(100.0f + 60.0f * finger, 700.0f));
    Run("step 2");
    const double matter = Matter();
    // The press fails because the button is not on screen, and the Matter check confirms that
    // nothing was granted.
    EXPECT_EQ(Run("press DebugCanvas/DebugPanel/AddMatter")["ok"], false);
    EXPECT_EQ(Matter(), matter);
    EXPECT_EQ(Run("state")["debug"]["timeScale"], 1.0);
}

// A player types a code and presses Apply with the mouse: the same as Return. A wrong code is
// emptied and said to be wrong.
TEST_F(OptionsProgramTest, ApplyDoesWhatReturnDoesAndAWrongCodeSaysSo) {
    StartOnOptions("False,False");
    Run("press HUD/OptionsHud/OpenOptions");
    const std::string field = std::string(kPanel) + "CodeField";
    // Focuses the field, then feeds the text as raw input, since the `type` command would also
    // submit it. The two frames let the field take the text. A failed ASSERT leaves only this
    // lambda, not the test.
    const auto typeWithoutReturn = [&](const std::string& text) {
        ASSERT_EQ(Run("press " + field)["ok"], true);
        session->engine().input().PushText(text);
        Run("step 2");
        ASSERT_EQ(Control(field)["text"], text);
    };
    const double matter = Matter();
    typeWithoutReturn("STARDUST");
    ASSERT_EQ(Run("press \"Apply\"")["ok"], true);
    EXPECT_EQ(Matter(), matter + 1e6);
    EXPECT_EQ(Control(field)["text"], "");
    EXPECT_EQ(Run("state")["messages"][0], "Stardust! +1M Matter");

    // Taken from the content the game reads, so rewording the message there does not break this
    // test.
    const std::string wrong = eng::ContentNode::File("options").String("wrongCode");
    for (const char* how : {"apply", "return"}) {
        SCOPED_TRACE(how);
        Run("wait 5");  // the toast before has gone
        typeWithoutReturn("NOTACODE");
        if (std::string(how) == "apply")
            ASSERT_EQ(Run("press \"Apply\"")["ok"], true);
        else
            Run("key Return");
        nlohmann::json s = Run("state");
        // Both rounds run in the same game as the accepted code, so Matter stays at that one grant
        // of 1e6.
        EXPECT_EQ(s["resources"]["matter"], matter + 1e6);
        EXPECT_EQ(Control(field)["text"], "");
        // One submission gives one message. This count needs the wait above, or an older toast
        // would be included.
        ASSERT_EQ(s["messages"].size(), 1u);
        EXPECT_EQ(s["messages"][0], wrong);
    }
}

// The switch's icon says what it does: the speaker shows crossed out exactly while muted, from
// the saved switch and after each press.
TEST_F(OptionsProgramTest, TheMuteIconIsCrossedOutExactlyWhileItsSwitchIsOn) {
    StartOnOptions("True,False");
    ASSERT_EQ(Run("press HUD/OptionsHud/OpenOptions")["ok"], true);
    eng::Engine& e = session->engine();
    // The crossed-out speaker is a child object of the icon, found only while it shows.
    auto crossed = [&e](const std::string& row) {
        return eng::FindControl(e, std::string(kPanel) + row + "/Icon/On") != nullptr;
    };
    // The plain speaker is the Image on the icon object itself. Its enabled flag is checked rather
    // than the object's presence, because the object must stay active for its child "On" to show.
    auto plain = [&e](const std::string& row) {
        eng::GameObject* icon = eng::FindControl(e, std::string(kPanel) + row + "/Icon");
        auto* image = icon ? icon->GetComponent<eng::Image>() : nullptr;
        return image && image->enabled();
    };
    // Each row is checked for both pictures, which rules out the two being drawn over each other
    // as well as neither being drawn.
    EXPECT_TRUE(crossed("MuteMusic"));
    EXPECT_FALSE(plain("MuteMusic"));
    EXPECT_FALSE(crossed("MuteSounds"));
    EXPECT_TRUE(plain("MuteSounds"));
    // The rows start in opposite states, so one press on each covers both turning a mute off and
    // turning it on.
    ASSERT_EQ(Run(std::string("press ") + kPanel + "MuteMusic")["ok"], true);
    ASSERT_EQ(Run(std::string("press ") + kPanel + "MuteSounds")["ok"], true);
    EXPECT_FALSE(crossed("MuteMusic"));
    EXPECT_TRUE(plain("MuteMusic"));
    EXPECT_TRUE(crossed("MuteSounds"));
    EXPECT_FALSE(plain("MuteSounds"));
    // Ties the picture to the setting: the icon could change while the effects stayed audible.
    EXPECT_EQ(Run("state")["options"]["sfxMuted"], true);
}
