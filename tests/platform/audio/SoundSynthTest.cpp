#include "platform/audio/SoundSynth.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace eng {
namespace {

int Peak(const AudioClip& c) {
    int peak = 0;
    for (std::int16_t s : c.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double Rms(const AudioClip& c) {
    double sum = 0;
    for (std::int16_t s : c.samples())
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, c.samples().size())));
}

TEST(SoundSynth, EveryEffectIsShortAudibleAndNeverClips) {
    for (const std::string& name : SoundSynth::Names()) {
        if (name == "Music") continue;
        SCOPED_TRACE(name);
        auto clips = SoundSynth::Make(name);
        ASSERT_FALSE(clips.empty());
        for (const auto& c : clips) {
            EXPECT_EQ(c->sampleRate, 48000);
            EXPECT_EQ(c->channels, 2);
            EXPECT_GT(c->length(), 0.03f);
            EXPECT_LT(c->length(), 3.0f);
            int peak = Peak(*c);
            EXPECT_GT(peak, 3000);            // audible
            EXPECT_LT(peak, 32767 * 9 / 10);  // headroom: never clips
            EXPECT_GT(Rms(*c), 100.0);
            // Starts and ends at rest: no click at either end.
            const auto& s = c->samples();
            EXPECT_LT(std::abs(s[0]) + std::abs(s[1]), 400);
            EXPECT_LT(std::abs(s[s.size() - 1]) + std::abs(s[s.size() - 2]), 400);
        }
    }
}

TEST(SoundSynth, VariantsDifferAndRepeatsAreIdentical) {
    struct Case {
        const char* name;
        std::size_t variants;
    };
    const Case cases[] = {{"ResourceGenerated", 3}, {"MergePlanets", 2}, {"Click", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clips = SoundSynth::Make(c.name);
        ASSERT_EQ(clips.size(), c.variants);
        for (std::size_t i = 0; i < clips.size(); ++i)
            for (std::size_t j = i + 1; j < clips.size(); ++j)
                EXPECT_NE(clips[i]->samples(), clips[j]->samples());
        auto again = SoundSynth::Make(c.name);
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(again[i]->samples(), clips[i]->samples());
    }
    EXPECT_TRUE(SoundSynth::Make("Kazoo").empty());
}

TEST(SoundSynth, DistinctSoundsForDistinctNames) {
    auto pickup = SoundSynth::Make("PlanetPickup")[0];
    auto drop = SoundSynth::Make("PlanetDrop")[0];
    EXPECT_NE(pickup->samples(), drop->samples());
}

TEST(SoundSynth, MusicIsAQuietSeamlessLoop) {
    auto music = SoundSynth::Make("Music");
    ASSERT_EQ(music.size(), 1u);
    const AudioClip& m = *music[0];
    EXPECT_GE(m.length(), 20.0f);
    EXPECT_LE(m.length(), 30.0f);
    int peak = Peak(m);
    EXPECT_LT(peak, 32767 / 2);
    EXPECT_GT(Rms(m), 300.0);
    // Across the loop point the wave moves no more than it does between neighbouring samples
    // anywhere inside.
    const auto& s = m.samples();
    int largestStep = 0;
    for (std::size_t i = 2; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
    for (int ch = 0; ch < 2; ++ch) {
        int seam = std::abs(s[static_cast<std::size_t>(ch)] -
                            s[s.size() - 2 + static_cast<std::size_t>(ch)]);
        EXPECT_LE(seam, largestStep);
        EXPECT_LT(seam, 2000);
    }
}

TEST(SoundBank, AsksItsProviderOnceAndWrapsVariants) {
    int asked = 0;
    SoundBank bank([&asked](const std::string& name) {
        ++asked;
        SoundBank::ClipList list;
        if (name == "Beep") {
            list.push_back(std::make_shared<AudioClip>("Beep", std::vector<std::int16_t>(96, 1)));
            list.push_back(std::make_shared<AudioClip>("Beep", std::vector<std::int16_t>(96, 2)));
        }
        return list;
    });
    EXPECT_EQ(bank.VariantCount("Beep"), 2);
    EXPECT_EQ(bank.Get("Beep", 3), bank.Get("Beep", 1));
    EXPECT_EQ(bank.Get("Beep", -1), bank.Get("Beep", 1));
    EXPECT_EQ(bank.Get("Nothing"), nullptr);
    EXPECT_FALSE(bank.Has("Nothing"));
    EXPECT_EQ(asked, 2);
    bank.Add("Beep", std::make_shared<AudioClip>("Beep", std::vector<std::int16_t>(96, 3)));
    EXPECT_EQ(bank.VariantCount("Beep"), 3);
    EXPECT_EQ(bank.names(), std::vector<std::string>{"Beep"});
}

}  // namespace
}  // namespace eng
