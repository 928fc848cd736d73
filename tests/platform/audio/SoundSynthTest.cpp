/*
 * Checks that SoundSynth turns recipes into clips and that SoundBank hands out variants by name. A
 * recipe is a name with a list of takes, and a take is a set of timed layers scaled to a peak.
 * Make returns stored clips whose samples are worked out on first request, while Render builds a
 * clip straight from a take. The recipes are static state, so a test that calls Make sets its own
 * beforehand.
 */
#include "platform/audio/SoundSynth.h"

#include "platform/audio/NullAudioDevice.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

int Peak(const AudioClip& c) {
    int peak = 0;
    // Samples are widened to int, in which even -32768 has a positive counterpart.
    for (std::int16_t s : c.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Small recipes of this test's own: the game's sounds are its content's data.
SoundTake Blip(float freq) {
    // By start and duration the tone covers 0 to 0.15 s and the noise 0.05 to 0.15 s, so both fit
    // inside the 0.2 s take.
    SoundTake take;
    take.length = 0.2f;
    take.peak = 0.4f;
    SoundLayer tone;
    tone.dur = 0.15f;
    tone.f0 = freq;
    tone.f1 = freq * 0.5f;
    take.layers.push_back(tone);
    SoundLayer hiss;
    hiss.kind = SoundLayer::Kind::Noise;
    hiss.start = 0.05f;
    hiss.dur = 0.1f;
    hiss.f0 = 800.0f;
    hiss.f1 = 3000.0f;
    hiss.amp = 0.2f;
    // The seed is fixed because tests compare separate renders of this take sample by sample,
    // which needs the same noise each time.
    hiss.seed = 5;
    take.layers.push_back(hiss);
    return take;
}

TEST(SoundSynth, MakesEveryVariantOfARecipeToItsPeak) {
    SoundSynth::SetRecipes({{"Blip", {Blip(600.0f), Blip(900.0f)}}, {"Bell", {Blip(300.0f)}}});
    // Names come back sorted, not in the order the recipes were given.
    EXPECT_EQ(SoundSynth::Names(), (std::vector<std::string>{"Bell", "Blip"}));
    auto clips = SoundSynth::Make("Blip");
    ASSERT_EQ(clips.size(), 2u);
    for (const auto& c : clips) {
        EXPECT_EQ(c->name, "Blip");
        EXPECT_EQ(c->frames(), static_cast<std::size_t>(0.2f * AudioClip::kSampleRate));
        // A peak of 0.4 of full scale is about 13107; the tolerance of 2 allows for rounding to
        // whole samples.
        EXPECT_NEAR(Peak(*c), 0.4 * 32767, 2);
    }
    EXPECT_NE(clips[0]->samples(), clips[1]->samples());
    // Made once: asked again, the same recordings.
    EXPECT_EQ(SoundSynth::Make("Blip")[0], clips[0]);
    EXPECT_TRUE(SoundSynth::Make("Kazoo").empty());
}

TEST(SoundSynth, AMadeSoundHasItsLengthAtOnceAndItsSamplesOnlyWhenAsked) {
    SoundSynth::SetRecipes({{"Blip", {Blip(600.0f)}}});
    auto clip = SoundSynth::Make("Blip").at(0);
    EXPECT_FALSE(clip->rendered());
    EXPECT_EQ(clip->frames(), static_cast<std::size_t>(0.2f * AudioClip::kSampleRate));
    EXPECT_NEAR(clip->length(), 0.2f, 1e-6f);
    // The silent device plays it for its length without its samples.
    NullAudioDevice device;
    const VoiceId voice = device.Play(clip, 1.0f, false, "SFX");
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Update(0.25f);
    EXPECT_FALSE(device.IsPlaying(voice));
    // Playing for the full length has still not made the samples, so headless runs are spared that
    // work. Asking for samples() is what sets the flag.
    EXPECT_FALSE(clip->rendered());
    // Asked for, the samples are the take's, one frame per frame counted.
    EXPECT_EQ(clip->samples(), SoundSynth::Render("Blip", Blip(600.0f))->samples());
    EXPECT_TRUE(clip->rendered());
    EXPECT_EQ(clip->samples().size(), clip->frames() * 2);
    EXPECT_NEAR(Peak(*clip), 0.4 * 32767, 2);
}

TEST(SoundSynth, TheSameRecipeGivesTheSameSamplesAndAChangedOneIsMadeAgain) {
    SoundSynth::SetRecipes({{"Blip", {Blip(600.0f)}}});
    auto first = SoundSynth::Make("Blip");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(SoundSynth::Render("Blip", Blip(600.0f))->samples(), first[0]->samples());
    // New data under an old name must not hand out the old recordings.
    SoundSynth::SetRecipes({{"Blip", {Blip(700.0f)}}});
    auto second = SoundSynth::Make("Blip");
    ASSERT_EQ(second.size(), 1u);
    // Name and variant count are unchanged and only the frequency differs, so a store keyed by
    // name alone would fail here.
    EXPECT_NE(second[0]->samples(), first[0]->samples());
    SoundSynth::SetRecipes({});
    EXPECT_TRUE(SoundSynth::Make("Blip").empty());
}

TEST(SoundSynth, ALoopingTakeWrapsItsTailToItsStart) {
    SoundTake take;
    take.length = 0.5f;
    take.peak = 0.5f;
    take.loop = true;
    // A tone from 0.4 s that runs 0.2 s: its last 0.1 s sounds at the start.
    SoundLayer tone;
    tone.start = 0.4f;
    tone.dur = 0.2f;
    tone.env = {0.001f, 0.0f, 0.001f, 0.0f};
    take.layers.push_back(tone);
    auto looped = SoundSynth::Render("Loop", take);
    // Renders the same take with only the loop flag changed, as the comparison.
    take.loop = false;
    auto cut = SoundSynth::Render("Cut", take);
    // Counts samples, two to a frame. The 0.05 s window lies within the 0.1 s that wraps round.
    const std::size_t early = static_cast<std::size_t>(0.05f * AudioClip::kSampleRate) * 2;
    auto loudAt = [](const AudioClip& c, std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(c.samples()[i])));
        return peak;
    };
    EXPECT_GT(loudAt(*looped, 0, early), 3000);
    // Without the loop nothing sounds before 0.4 s, so the start is exactly zero.
    EXPECT_EQ(loudAt(*cut, 0, early), 0);
}

TEST(SoundBank, AsksItsProviderOnceAndWrapsVariants) {
    int asked = 0;
    // Counts its calls and knows only "Beep", with two clips told apart by their sample value.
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
    // Variant numbers wrap round the count in both directions: with two clips, 3 and -1 both mean
    // 1.
    EXPECT_EQ(bank.Get("Beep", 3), bank.Get("Beep", 1));
    EXPECT_EQ(bank.Get("Beep", -1), bank.Get("Beep", 1));
    EXPECT_EQ(bank.Get("Nothing"), nullptr);
    EXPECT_FALSE(bank.Has("Nothing"));
    // One call for each name. The empty answer for "Nothing" is remembered too, so looking it up
    // twice does not ask again.
    EXPECT_EQ(asked, 2);
    bank.Add("Beep", std::make_shared<AudioClip>("Beep", std::vector<std::int16_t>(96, 3)));
    EXPECT_EQ(bank.VariantCount("Beep"), 3);
    // A name that was asked for but has no clips is not listed.
    EXPECT_EQ(bank.names(), std::vector<std::string>{"Beep"});
}

}  // namespace
}  // namespace eng
