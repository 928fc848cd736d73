// The music as the scenes build it, and the checks on content/options.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/clock/ManualClock.h"
#include "platform/save/SaveFile.h"
#include "scenes/OptionsSettings.h"
#include "scenes/Scenes.h"
#include "tests/TempDir.h"

namespace {

// Keeps time like the silent device but says it is heard, as the window's device does.
class HeardDevice : public eng::NullAudioDevice {
public:
    // Decides which clip the music source gets: with a device that is heard it is the recording
    // from the sound bank, while the silent case below gets a stub of a few frames.
    bool audible() const override { return true; }
};

// Starts the real scenes on a chosen audio device, with the clock and the save file replaced so
// that a run depends on neither the time of day nor a player's save.
class MusicSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The load and return events are static and outlive the engine. Clearing them after the engine
    // is gone leaves no listener of a destroyed object for the next test.
    void TearDown() override {
        engine.reset();
        SaveManager::OnLoad.Clear();
        SaveManager::OnReturnToGame.Clear();
    }
    void Launch(std::shared_ptr<eng::IAudioDevice> device) {
        // Singletons and other process-wide state may remain from an earlier test, so they are
        // reset before a new engine is made.
        ProcessStatics::ResetAll();
        SaveManager::OnLoad.Clear();
        engine = std::make_unique<eng::Engine>();
        // Services go in before the scenes are registered and loaded, so that objects see them
        // from their first frame. This clock stands still, as Frames steps only the engine.
        engine->SetService<eng::IClock>(std::make_shared<eng::ManualClock>(1'700'000'000.0));
        engine->SetService<eng::ISaveFile>(
            std::make_shared<eng::SaveFile>(dir.path() / "Pellion" / "saveData.txt"));
        // The device is moved into the audio system; the silent test passes null here.
        eng::AudioSystem::Install(*engine, std::move(device));
        scenes::RegisterAll(*engine);
        engine->LoadSceneNow(0);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    // Returns every match and not just the first, so that a second music object shows up as a
    // count of two. The engine owns the objects, and the pointers are good only while those live.
    std::vector<eng::AudioSource*> MusicSources() const {
        std::vector<eng::AudioSource*> out;
        engine->ForEachObject([&](eng::GameObject* go) {
            if (go->name == "Music")
                if (auto* s = go->GetComponent<eng::AudioSource>()) out.push_back(s);
        });
        return out;
    }

    // Declared before the engine, so it is destroyed after it and the folder outlasts whatever
    // uses the save file.
    TempDir dir{"pellion-music"};
    std::unique_ptr<eng::Engine> engine;
};

// Object, voice and clip are all compared, because a source that was stopped and started again
// would still report that it is playing.
TEST_F(MusicSceneTest, TheSceneLoopsTheMusicInItsGroupAndKeepsItAcrossSceneChanges) {
    Launch(std::make_shared<HeardDevice>());
    std::vector<eng::AudioSource*> music = MusicSources();
    ASSERT_EQ(music.size(), 1u);
    eng::AudioSource* source = music[0];
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->group, "Music");
    EXPECT_FLOAT_EQ(source->volume,
                    scenes::ReadOptionsSettings(eng::ContentNode::File("options")).musicVolume);
    // Compares clip identity: the source must hold the very clip the bank hands out.
    EXPECT_EQ(source->clip, engine->Service<eng::SoundBank>()->Get("Music"));
    // Noted before the scene changes, as a restart would give the source another voice.
    const eng::VoiceId voice = source->voice();
    // Into the central system and back: the same voice plays on, never a second one.
    GameManager::Instance()->ChangeScene(1);
    // A few frames let the requested scene change take place before the next one is asked for.
    Frames(3);
    GameManager::Instance()->ChangeScene(0);
    Frames(3);
    music = MusicSources();
    ASSERT_EQ(music.size(), 1u);
    // The same object survived both changes, and the count above shows that loading scene 0 again
    // did not add another beside it.
    EXPECT_EQ(music[0], source);
    EXPECT_EQ(source->voice(), voice);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicSceneTest, ASilentDeviceIsNotGivenTheRecording) {
    Launch(nullptr);
    std::vector<eng::AudioSource*> music = MusicSources();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0]->isPlaying());
    EXPECT_EQ(music[0]->group, "Music");
    // The source still plays in its group, but on a clip of under 10 frames where the full piece
    // has 1152000, which spares the cost of synthesising it.
    EXPECT_LT(music[0]->clip->frames(), 10u);
    // The bank never made it.
    const std::vector<std::string> made = engine->Service<eng::SoundBank>()->names();
    EXPECT_EQ(std::count(made.begin(), made.end(), "Music"), 0);
}

// Needs no engine: the reader is called directly on edited copies of the options, and each edit
// must produce one exact message.
TEST(OptionsSettingsTest, AFaultInTheOptionsFileNamesItsKey) {
    const nlohmann::json shipped = eng::Content::Get("options");
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::string fault;
    };
    // The edits rely on the shipped layout: at least two codes, the first with a resource action
    // followed by a message action.
    const Case cases[] = {
        {"music too loud", [](nlohmann::json& j) { j["musicVolume"] = 2; },
         "musicVolume: out of range [0, 1]"},
        {"no bounce", [](nlohmann::json& j) { j["splash"].erase("bounceCurve"); },
         "splash.bounceCurve: missing"},
        {"same code twice",
         [](nlohmann::json& j) { j["codes"][1]["code"] = j["codes"][0]["code"]; },
         "codes[1].code: listed twice \"STARDUST\""},
        {"empty code", [](nlohmann::json& j) { j["codes"][0]["code"] = ""; },
         "codes[0].code: empty"},
        {"no actions",
         [](nlohmann::json& j) { j["codes"][0]["actions"] = nlohmann::json::array(); },
         "codes[0].actions: empty"},
        {"unknown action", [](nlohmann::json& j) { j["codes"][0]["actions"][0]["action"] = "run"; },
         "codes[0].actions[0].action: unknown name \"run\""},
        {"unknown resource",
         [](nlohmann::json& j) { j["codes"][0]["actions"][0]["resource"] = "Gold"; },
         "codes[0].actions[0].resource: unknown name \"Gold\""},
        {"negative amount", [](nlohmann::json& j) { j["codes"][0]["actions"][0]["amount"] = -5; },
         "codes[0].actions[0].amount: not a positive amount"},
        {"message without text",
         [](nlohmann::json& j) { j["codes"][0]["actions"][1].erase("text"); },
         "codes[0].actions[1].text: missing"},
        {"no debug amount", [](nlohmann::json& j) { j["debugMatter"] = 0; },
         "debugMatter: not a positive amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so edits do not add up.
        nlohmann::json data = shipped;
        c.edit(data);
        // Stays empty if nothing is thrown, and the comparison below then fails the case.
        std::string fault;
        try {
            scenes::ReadOptionsSettings(eng::ContentNode("content/options.json", data));
        } catch (const eng::ContentError& e) {
            fault = e.what();
        }
        // The whole message is compared, not a part of it. The file name at its start is the one
        // given to the ContentNode, as in "content/options.json: debugMatter: not a positive
        // amount".
        EXPECT_EQ(fault, "content/options.json: " + c.fault);
    }
    // The unedited options must read without a throw, which ties each fault above to its edit.
    EXPECT_NO_THROW(scenes::ReadOptionsSettings(eng::ContentNode("content/options.json", shipped)));
}

}  // namespace
