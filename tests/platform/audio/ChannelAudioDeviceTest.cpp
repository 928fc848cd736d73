// The bookkeeping both sound-card devices (SDL_mixer, the page's OpenAL) share, over channels
// that only record what was asked of them.
#include "platform/audio/ChannelAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

class RecordingChannels : public ChannelAudioDevice {
public:
    explicit RecordingChannels(int channels) {
        SetChannelCount(static_cast<std::size_t>(channels));
        playing.assign(static_cast<std::size_t>(channels), false);
        gain.assign(static_cast<std::size_t>(channels), -1.0f);
    }
    // Starts on the first free channel, as a device does; 0 when all are taken.
    VoiceId Play(const std::shared_ptr<AudioClip>&, float volume, bool,
                 const std::string& group) override {
        const int ch = FreeChannel();
        if (ch < 0) return 0;
        playing[static_cast<std::size_t>(ch)] = true;
        return Assign(ch, volume, group);
    }
    int Channel(VoiceId v) const { return ChannelOf(v); }
    std::vector<bool> playing;
    std::vector<float> gain;

private:
    void HaltChannel(int ch) override { playing[static_cast<std::size_t>(ch)] = false; }
    bool ChannelPlaying(int ch) const override { return playing[static_cast<std::size_t>(ch)]; }
    void SetChannelGain(int ch, float g) override { gain[static_cast<std::size_t>(ch)] = g; }
};

// A channel that finished gives its voice up: the old id neither reads as playing nor stops
// the next voice on that channel.
TEST(ChannelAudioDevice, AFinishedChannelsIdNeverReachesTheNextVoiceThere) {
    RecordingChannels d(1);
    const VoiceId first = d.Play(nullptr, 1.0f, false, "SFX");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(d.Play(nullptr, 1.0f, false, "SFX"), 0u);  // the one channel is busy
    d.playing[0] = false;                                // the clip ended
    d.Update(0.016f);
    EXPECT_FALSE(d.IsPlaying(first));
    const VoiceId second = d.Play(nullptr, 1.0f, false, "SFX");
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    d.Stop(first);
    d.SetVolume(first, 0.0f);
    EXPECT_TRUE(d.IsPlaying(second));
    EXPECT_FLOAT_EQ(d.gain[0], 1.0f);
    d.Stop(second);
    EXPECT_FALSE(d.playing[0]);
    EXPECT_EQ(d.Channel(second), -1);
}

// A channel plays at its voice's volume times its group's gain, within 0..1; a group's gain
// reaches the voices playing in it and the ones that start later, and no other group's.
TEST(ChannelAudioDevice, AChannelPlaysAtItsVolumeTimesItsGroupsGain) {
    RecordingChannels d(3);
    d.SetGroupGain("Music", 0.5f);
    const VoiceId music = d.Play(nullptr, 0.8f, true, "Music");
    const VoiceId sfx = d.Play(nullptr, 0.6f, false, "SFX");
    EXPECT_FLOAT_EQ(d.gain[static_cast<std::size_t>(d.Channel(music))], 0.4f);
    EXPECT_FLOAT_EQ(d.gain[static_cast<std::size_t>(d.Channel(sfx))], 0.6f);
    d.SetGroupGain("SFX", 4.0f);
    EXPECT_FLOAT_EQ(d.gain[static_cast<std::size_t>(d.Channel(sfx))], 1.0f);
    EXPECT_FLOAT_EQ(d.gain[static_cast<std::size_t>(d.Channel(music))], 0.4f);
    d.SetGroupGain("SFX", -1.0f);
    EXPECT_FLOAT_EQ(d.GroupGain("SFX"), 0.0f);
    EXPECT_FLOAT_EQ(d.gain[static_cast<std::size_t>(d.Channel(sfx))], 0.0f);
    d.SetVolume(music, 2.0f);
    EXPECT_FLOAT_EQ(d.gain[static_cast<std::size_t>(d.Channel(music))], 0.5f);
    d.StopAll();
    EXPECT_FALSE(d.IsPlaying(music));
    EXPECT_FALSE(d.playing[0] || d.playing[1] || d.playing[2]);
}

}  // namespace
}  // namespace eng
