/*
 * Plays generated sine clips through one shared mixer device and checks voice ids, gains and
 * channel growth by asking the device, not by listening. Voices belong to named groups, and a
 * voice's effective gain is its own volume times its group's gain. The device outlives each test,
 * so the fixture stops leftover voices and restores both group gains before every body. The last
 * test drives the same device through an engine and its audio system.
 */
#include "platform/sdl/MixerAudioDevice.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "tests/platform/sdl/RenderFixture.h"

namespace eng::sdltest {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds, int rate = AudioClip::kSampleRate,
                                int channels = 2) {
    // Frames are truncated to a whole number before multiplying by channels, so the buffer always
    // holds complete frames: 1 second at 22050 Hz mono gives 22050 samples.
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)) *
                                static_cast<std::size_t>(channels));
    // Samples are interleaved; the integer division i / channels gives both samples of a stereo
    // frame the same value.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] =
            static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i / channels) * 0.05));
    return std::make_shared<AudioClip>("tone", std::move(s), rate, channels);
}

class MixerAudioDeviceTest : public ::testing::Test {
protected:
    // Opening the mixer takes a while; one device serves the suite.
    static void SetUpTestSuite() {
        UseHeadlessDrivers();
        std::string err;
        shared_ = sdl::MixerAudioDevice::Open(&err);
        openError_ = err;
    }
    static void TearDownTestSuite() { shared_.reset(); }
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs on a null device, and the
        // stored open error is printed.
        ASSERT_NE(shared_, nullptr) << openError_;
        device = shared_;
        device->StopAll();
        device->SetGroupGain("Music", 1.0f);
        device->SetGroupGain("SFX", 1.0f);
    }
    std::shared_ptr<sdl::MixerAudioDevice> device;

private:
    static inline std::shared_ptr<sdl::MixerAudioDevice> shared_;
    static inline std::string openError_;
};

TEST_F(MixerAudioDeviceTest, VoicesPlayUntilStopped) {
    auto clip = Tone(5.0f);
    VoiceId a = device->Play(clip, 1.0f, false, "SFX");
    VoiceId b = device->Play(clip, 0.5f, true, "Music");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    device->Stop(a);
    // Stop is checked after one 16 ms update, while StopAll below is checked at once.
    device->Update(0.016f);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    device->StopAll();
    EXPECT_FALSE(device->IsPlaying(b));
    // Play returns 0 for a refused clip, so 0 must never count as a playing voice.
    EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(MixerAudioDeviceTest, GroupGainScalesItsVoicesOnly) {
    auto clip = Tone(5.0f);
    VoiceId music = device->Play(clip, 0.8f, true, "Music");
    VoiceId sfx = device->Play(clip, 0.8f, false, "SFX");
    // Set after both voices started, so it must reach a voice already playing: 0.8 x 0.5 = 0.4 for
    // music, while the other stays at 0.8.
    device->SetGroupGain("Music", 0.5f);
    EXPECT_FLOAT_EQ(device->GroupGain("Music"), 0.5f);
    EXPECT_FLOAT_EQ(device->GroupGain("SFX"), 1.0f);
    EXPECT_NEAR(device->VoiceGain(music), 0.4f, 0.01f);
    EXPECT_NEAR(device->VoiceGain(sfx), 0.8f, 0.01f);
    device->SetVolume(sfx, 2.0f);  // held to full volume
    EXPECT_NEAR(device->VoiceGain(sfx), 1.0f, 0.01f);
    device->SetGroupGain("Music", 0.0f);
    EXPECT_NEAR(device->VoiceGain(music), 0.0f, 0.01f);
}

TEST_F(MixerAudioDeviceTest, ClipsInOtherFormatsAreConvertedAndEmptyOnesRefused) {
    EXPECT_NE(device->Play(Tone(1.0f, 22050, 1), 1.0f, false, "SFX"), 0u);
    EXPECT_EQ(device->Play(std::make_shared<AudioClip>(), 1.0f, false, "SFX"), 0u);
    EXPECT_EQ(device->Play(nullptr, 1.0f, false, "SFX"), 0u);
}

TEST_F(MixerAudioDeviceTest, ManyVoicesGetMoreChannels) {
    auto clip = Tone(5.0f);
    // Read here because earlier tests may already have made the shared device grow.
    int start = device->channelCount();
    for (int i = 0; i < start + 4; ++i)
        EXPECT_NE(device->Play(clip, 0.1f, false, "SFX"), 0u);
    EXPECT_GT(device->channelCount(), start);
}

TEST_F(MixerAudioDeviceTest, VoicesOfTheSilentDeviceBeforeItAreNeverOurs) {
    auto clip = Tone(5.0f);
    // Stays playing only if its id lies outside 1 to 63, since the loop stops each of those.
    VoiceId ours = device->Play(clip, 1.0f, true, "Music");
    // Ids a NullAudioDevice gives out in a session's first moments.
    for (VoiceId early = 1; early < 64; ++early) {
        EXPECT_FALSE(device->IsPlaying(early));
        device->Stop(early);
    }
    EXPECT_TRUE(device->IsPlaying(ours));
}

TEST_F(MixerAudioDeviceTest, InstalledUnderTheEngineItPlaysTheGamesSounds) {
    SoundTake loop;
    loop.length = 2.0f;
    loop.peak = 0.3f;
    loop.loop = true;
    loop.layers.resize(1);
    loop.layers[0].dur = 2.0f;
    SoundSynth::SetRecipes({{"Music", {loop}}});
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine, device);
    EXPECT_EQ(engine.Service<IAudioDevice>(), device.get());
    VoiceId music = audio.PlayMusic("Music", 0.3f);
    EXPECT_NE(music, 0u);
    EXPECT_TRUE(device->IsPlaying(music));
    audio.mixer().SetFloat("MusicVolume", AudioMixer::kSilentDb);
    // The mixer's decibel value reaches the device's voice during this step, so the gain is read
    // afterwards.
    engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(device->VoiceGain(music), 0.0f, 0.01f);
}

}  // namespace
}  // namespace eng::sdltest
