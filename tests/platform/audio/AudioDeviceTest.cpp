/*
 * Checks how long sounds last, first on the silent device alone and then through AudioSource and
 * AudioSystem inside a stepped engine. Clips of silence are enough, because the device counts a
 * voice down by the time it is given. In the engine tests that time comes from the frame steps, so
 * sounds end after a known number of frames. AudioSystem has to be installed before a source can
 * play, and voice id 0 stands for no voice throughout.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundSynth.h"

namespace eng {
namespace {

// Makes a clip with two samples per frame. The frame count is cut to a whole number, and 0 seconds
// gives a clip with no frames at all.
std::shared_ptr<AudioClip> Silence(float seconds, const char* name = "test") {
    auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>(name, std::vector<std::int16_t>(frames * 2, 0));
}

TEST(NullAudioDevice, VoiceLastsTheClipLengthInRealTime) {
    NullAudioDevice device;
    auto clip = Silence(0.5f);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
    VoiceId v = device.Play(clip, 0.8f, false, "SFX");
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_FLOAT_EQ(device.VoiceVolume(v), 0.8f);
    // 29 steps come to about 0.483 s, just short of the 0.5 s clip. The two steps further down
    // reach about 0.517 s, so rounding in the summed steps cannot decide the result.
    for (int i = 0; i < 29; ++i)
        device.Update(1.0f / 60);
    EXPECT_TRUE(device.IsPlaying(v));
    device.Update(1.0f / 60);
    device.Update(1.0f / 60);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.activeVoices(), 0);
}

TEST(NullAudioDevice, LoopsUntilStoppedAndRefusesEmptyClips) {
    NullAudioDevice device;
    VoiceId loop = device.Play(Silence(0.1f), 1.0f, true, "Music");
    VoiceId once = device.Play(Silence(0.1f), 1.0f, false, "SFX");
    // One update a hundred times the clip's length: the single voice ends, while the loop must
    // wrap back to a remaining time within one pass.
    device.Update(10.0f);
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_GT(device.VoiceRemaining(loop), 0.0f);
    EXPECT_LE(device.VoiceRemaining(loop), 0.1f + 1e-6f);
    device.Stop(loop);
    EXPECT_FALSE(device.IsPlaying(loop));

    // Refusal is reported as voice 0, both for a null clip and for one without frames.
    EXPECT_EQ(device.Play(nullptr, 1.0f, false, "SFX"), 0u);
    EXPECT_EQ(device.Play(Silence(0.0f), 1.0f, false, "SFX"), 0u);
    EXPECT_FALSE(device.IsPlaying(0));
}

class AudioSourceFixture : public ::testing::Test {
protected:
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        AudioSource* s = nullptr;
        engine.Build([&] {
            s = engine.CreateObject("Audio Source")->AddComponent<AudioSource>();
            s->clip = std::move(clip);
        });
        return s;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, so a product slightly under a whole number
        // loses none: 0.4 s gives 24 steps.
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60);
    }
    Engine engine;
};

TEST_F(AudioSourceFixture, WithoutADeviceItIsSilentAndNeverPlaying) {
    AudioSource* s = MakeSource(Silence(1.0f));
    s->Play();
    // No AudioSystem is installed here, so Play has no device to start a voice on and must do
    // nothing.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->voice(), 0u);
}

TEST_F(AudioSourceFixture, PlaysForItsClipAndEndsOnItsOwnInHeadlessRuns) {
    AudioSystem::Install(engine);
    AudioSource* s = MakeSource(Silence(0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Run(0.4f);
    EXPECT_TRUE(s->isPlaying());
    // Brings the total to 0.6 s, past the clip's 0.5 s, with no call to stop it.
    Run(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceFixture, SoundRunsOnRealTimeNotGameTime) {
    AudioSystem::Install(engine);
    AudioSource* s = MakeSource(Silence(0.5f));
    s->Play();
    // Game time stands still from here, so the voice can only end if the device is advanced by
    // unscaled time.
    Time::SetTimeScale(0.0f);
    Run(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceFixture, SwitchingOffStopsAndPlayOnAwakeStartsAgain) {
    AudioSystem& audio = AudioSystem::Install(engine);
    auto* device = dynamic_cast<NullAudioDevice*>(&audio.device());
    ASSERT_NE(device, nullptr);
    AudioSource* s = MakeSource(Silence(2.0f));
    s->playOnAwake = true;
    s->Play();
    VoiceId first = s->voice();
    s->gameObject()->SetActive(false);
    // No frame has run since Play, so the 2 s clip cannot have ended by itself; switching the
    // object off stopped it.
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Waking starts a new voice under a new id instead of resuming the stopped one.
    EXPECT_NE(s->voice(), first);

    // A volume change while playing reaches the device.
    s->volume = 0.25f;
    // The volume is a plain field, so it takes a frame for the new value to get to the device.
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(device->VoiceVolume(s->voice()), 0.25f);
}

TEST_F(AudioSourceFixture, PlayingAgainRestartsAndClonesStartSilent) {
    AudioSystem::Install(engine);
    AudioSource* s = MakeSource(Silence(0.5f));
    s->Play();
    Run(0.4f);
    s->Play();
    Run(0.3f);
    // 0.7 s have passed since the first Play, more than the clip lasts. Only a restart at 0.4 s
    // leaves the source with 0.2 s to go.
    EXPECT_TRUE(s->isPlaying());

    GameObject* copy = engine.Instantiate(s->gameObject());
    auto* cs = copy->GetComponent<AudioSource>();
    // A copied voice id would tie the clone to the original's sound, and destroying the clone
    // could then silence the original, which the last check rules out.
    EXPECT_EQ(cs->voice(), 0u);
    EXPECT_FALSE(cs->isPlaying());
    engine.Destroy(copy);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceFixture, MixerChangesReachTheDeviceGroups) {
    AudioSystem& audio = AudioSystem::Install(engine);
    EXPECT_EQ(audio.device().GroupGain("Music"), 1.0f);
    audio.mixer().SetFloat("MusicVolume", -80.0f);
    audio.mixer().SetFloat("SFXVolume", -6.0206f);
    // Mixer settings are handed to the device during a frame, so the gains are read after one
    // step.
    engine.Step(1.0f / 60);
    EXPECT_EQ(audio.device().GroupGain("Music"), 0.0f);
    EXPECT_NEAR(audio.device().GroupGain("SFX"), 0.5f, 1e-4f);
    EXPECT_EQ(engine.Service<AudioMixer>(), &audio.mixer());
    EXPECT_EQ(engine.Service<IAudioDevice>(), &audio.device());
}

TEST_F(AudioSourceFixture, AudioSystemPlaysNamedSounds) {
    SoundTake click;
    click.length = 0.05f;
    click.peak = 0.3f;
    click.layers.resize(1);
    click.layers[0].dur = 0.04f;
    SoundSynth::SetRecipes({{"Click", {click}}});
    AudioSystem& audio = AudioSystem::Install(engine);
    VoiceId v = audio.PlaySound("Click");
    EXPECT_TRUE(audio.device().IsPlaying(v));
    // An unknown name gives the same 0 as a refused clip.
    EXPECT_EQ(audio.PlaySound("NoSuchSound"), 0u);
    Run(0.5f);
    EXPECT_FALSE(audio.device().IsPlaying(v));
}

TEST_F(AudioSourceFixture, InstallingAgainReplacesTheFrameHook) {
    AudioSystem::Install(engine);
    AudioSystem& second = AudioSystem::Install(engine);
    VoiceId v = second.device().Play(Silence(0.5f), 1.0f, false, "SFX");
    // Advanced once a frame, not twice.
    Run(0.4f);
    // Advancing twice a frame would use up 0.8 s in these 24 frames and end the 0.5 s voice.
    EXPECT_TRUE(second.device().IsPlaying(v));
    EXPECT_EQ(engine.beforeRender.Count(), 1u);
}

}  // namespace
}  // namespace eng
