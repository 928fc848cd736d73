/*
 * Checks the mixer's decibel arithmetic and the way named volumes set the gain of groups. A volume
 * is stored in decibels under its name, a group is mapped to one such name, and the group's gain
 * is that volume turned into a linear factor. Changes that are refused must leave both the values
 * and the version number alone.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace eng {
namespace {

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float linear;
    };
    const Case cases[] = {
        {0.0f, 1.0f},    {-6.0206f, 0.5f}, {-20.0f, 0.1f},
        {-40.0f, 0.01f}, {6.0206f, 2.0f},  {-80.0f, 0.0f},  // silence, not 1e-4
        {-120.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        // Gain is 10 to the power of db / 20, so -20 dB gives 0.1. At -80 dB and below it is
        // exactly 0.
        EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.linear, 1e-4f);
        // Silence is left out of the way back, since -80 and -120 dB both become 0 and cannot be
        // told apart.
        if (c.linear > 0.0f) {
            EXPECT_NEAR(AudioMixer::LinearToDb(c.linear), c.db, 1e-3f);
        }
    }
    EXPECT_EQ(AudioMixer::LinearToDb(0.0f), -80.0f);
    EXPECT_EQ(AudioMixer::LinearToDb(-1.0f), -80.0f);
}

TEST(AudioMixer, MuteSwitchesDriveTheirGroups) {
    AudioMixer mixer;
    // Starts away from 0, so the 0 read below must have been written by GetFloat.
    float db = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_EQ(mixer.GroupGain("Music"), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    EXPECT_EQ(mixer.GroupGain("Music"), 0.0f);
    EXPECT_EQ(mixer.GroupGain("SFX"), 1.0f);
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -20.0f));
    EXPECT_NEAR(mixer.GroupGain("SFX"), 0.1f, 1e-5f);
    // A group nobody drives plays as recorded.
    EXPECT_EQ(mixer.GroupGain("Voices"), 1.0f);
}

TEST(AudioMixer, UnknownNamesAndBadValuesChangeNothing) {
    AudioMixer mixer;
    Log::Clear();
    auto v = mixer.version();
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", -10.0f));
    EXPECT_TRUE(Log::Contains("Audio mixer has no volume named MasterVolume"));
    float db = 123.0f;
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", db));
    // A failed read leaves the caller's variable untouched.
    EXPECT_EQ(db, 123.0f);
    EXPECT_FALSE(mixer.SetFloat("SFXVolume", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(mixer.GetFloat("SFXVolume", db));
    EXPECT_EQ(db, 0.0f);
    // Neither the unknown name nor the NaN counts as a change.
    EXPECT_EQ(mixer.version(), v);

    // Values are held to the mixer's range.
    mixer.SetFloat("SFXVolume", -500.0f);
    mixer.GetFloat("SFXVolume", db);
    EXPECT_EQ(db, -80.0f);
    mixer.SetFloat("SFXVolume", 100.0f);
    mixer.GetFloat("SFXVolume", db);
    EXPECT_EQ(db, 20.0f);
    EXPECT_GT(mixer.version(), v);
}

TEST(AudioMixer, MoreVolumesCanBeExposedAndMapped) {
    AudioMixer mixer;
    mixer.ExposeParameter("AmbienceVolume", -6.0206f);
    mixer.MapGroup("Ambience", "AmbienceVolume");
    // The group takes its gain from the volume it is mapped to, here the starting value of about
    // half.
    EXPECT_NEAR(mixer.GroupGain("Ambience"), 0.5f, 1e-4f);
    EXPECT_TRUE(mixer.SetFloat("AmbienceVolume", 0.0f));
    EXPECT_EQ(mixer.GroupGain("Ambience"), 1.0f);
    // Exposing again keeps the value.
    mixer.ExposeParameter("AmbienceVolume", -40.0f);
    // Taking the second starting value would have given 0.01.
    EXPECT_EQ(mixer.GroupGain("Ambience"), 1.0f);
}

}  // namespace
}  // namespace eng
