// The sound recipes and icon names content hands to the engine, and the check at start.
#include "scenes/EngineData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "scenes/ContentCheck.h"

namespace {

using nlohmann::json;

// Folds the samples into one 64-bit number by xor and then multiply, sample by sample, so a
// changed value or a changed order gives another result. Unsigned overflow wraps by definition,
// which keeps the result the same on each platform. A clip with no samples returns the start
// value.
std::uint64_t Hash(const eng::AudioClip& c) {
    // The hashes in the table of shipped sounds hold only for this start value, this multiplier
    // and this order of steps; change one and the whole table has to be made again.
    std::uint64_t h = 1469598103934665603ull;
    for (std::int16_t s : c.samples()) {
        // Through uint16_t a negative sample fills only the low 16 bits: -1 goes in as 0xFFFF,
        // where a direct widening would set all 64 bits and give other hashes.
        h ^= static_cast<std::uint16_t>(s);
        h *= 1099511628211ull;
    }
    return h;
}

// Largest distance from zero over both channels. Samples are widened to int first because -32768
// becomes 32768, which 16 bits cannot hold. An empty clip gives 0.
int Peak(const eng::AudioClip& c) {
    int peak = 0;
    for (std::int16_t s : c.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Root mean square over all samples of both channels together: 3 and -4 give sqrt(25 / 2), about
// 3.54. The sum is a double because the squares of a long clip would overflow an int.
double Rms(const eng::AudioClip& c) {
    double sum = 0;
    for (std::int16_t s : c.samples())
        sum += static_cast<double>(s) * s;
    // Dividing by at least 1 makes an empty clip come out as 0 and not as 0 / 0.
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, c.samples().size())));
}

// Puts the recipes from the sounds content into the synthesiser before each test, since SoundSynth
// is used through static calls and makes its clips from what SetRecipes gave it.
class EngineDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string fault;
        // The reader writes its complaint into fault. The assertion after it is fatal, and a fatal
        // failure in SetUp keeps the test body from running on half-read recipes.
        eng::SoundSynth::SetRecipes(scenes::ReadSoundRecipes(eng::Content::Get("sounds"), fault));
        ASSERT_EQ(fault, "");
    }
    // Overrides are static and would reach the next test. GoogleTest runs this even when an
    // assertion ended the test body early.
    void TearDown() override { eng::Content::ClearOverrides(); }
};

// The shipped sounds, sample for sample, as the synthesiser made them when each was written
// in its code.
TEST_F(EngineDataTest, ShippedSoundsAreTheSamplesTheyWere) {
    // One row for each take of a sound. The sample count covers both channels: Click has 5760,
    // which is 2880 frames, or 0.06 s at 48000 Hz.
    struct Case {
        const char* name;
        // Index into the clips Make returns for the name, so the order of takes within a recipe is
        // held fixed as well.
        std::size_t variant;
        std::size_t samples;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"Click", 0, 5760, 0x71c4e2b71817711full},
        {"ResourceGenerated", 0, 67200, 0xa13071da2c43af0aull},
        {"ResourceGenerated", 1, 67200, 0x2934515900439c84ull},
        {"ResourceGenerated", 2, 67200, 0xda8d93babc1f1e93ull},
        {"PlanetPickup", 0, 24000, 0xd978cbc8548da759ull},
        {"PlanetDrop", 0, 28800, 0x7d323236691df927ull},
        {"MergePlanets", 0, 115200, 0xfb1c9ce03d971811ull},
        {"MergePlanets", 1, 115200, 0xcc48e3c417b5906bull},
        {"DestroyPlanet", 0, 67200, 0x93ee853055e3f1b5ull},
        {"HighlightOrbit", 0, 38400, 0xf0dabb0b24b158e1ull},
        {"Warp", 0, 220800, 0xa9b4c1bbb54fc042ull},
        {"WormholeSpawn", 0, 134400, 0xbbbf31133c4971adull},
        {"PortalSpawn", 0, 105600, 0x92948c492237531dull},
        {"SpaceshipSpawn", 0, 96000, 0x52c2bd53a3e65c60ull},
        {"SpaceshipDespawn", 0, 96000, 0xf6fa03a287723de5ull},
        {"MessageShow", 0, 38400, 0xbc1eee8710757a68ull},
        {"OrbitWarmup", 0, 163200, 0xaf63fe9ae8fe893bull},
        {"OrbitPop", 0, 86400, 0x5b72b0e772f4b665ull},
        {"Music", 0, 2304000, 0xb6554c15d6676f4dull},
    };
    // Collects the names in the table so that the second loop can check the other direction, from
    // the synthesiser back to the table.
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.variant));
        names.insert(c.name);
        auto clips = eng::SoundSynth::Make(c.name);
        // Fatal, because the next lines index with the variant and would read past the end if a
        // take had gone.
        ASSERT_GT(clips.size(), c.variant);
        // The count is checked apart from the hash, so a failure shows whether the length changed
        // or only the wave.
        EXPECT_EQ(clips[c.variant]->samples().size(), c.samples);
        EXPECT_EQ(Hash(*clips[c.variant]), c.hash);
    }
    // A sound or take added to the content fails here until it has a row. ResourceGenerated has
    // three rows, so Make must return exactly three clips for it.
    for (const std::string& name : eng::SoundSynth::Names()) {
        EXPECT_TRUE(names.contains(name)) << name;
        std::size_t variants = 0;
        for (const Case& c : cases)
            variants += c.name == name ? 1 : 0;
        EXPECT_EQ(eng::SoundSynth::Make(name).size(), variants) << name;
    }
}

// Works from the synthesiser's own name list, so a new effect is held to these limits without
// being added here.
TEST_F(EngineDataTest, EveryEffectIsShortAudibleAndNeverClips) {
    for (const std::string& name : eng::SoundSynth::Names()) {
        // The music lasts far longer than the 3 s allowed to an effect and has a test of its own.
        if (name == "Music") continue;
        SCOPED_TRACE(name);
        auto clips = eng::SoundSynth::Make(name);
        // Without this an effect with no clips would pass, as the loop below would check nothing.
        ASSERT_FALSE(clips.empty());
        for (const auto& c : clips) {
            EXPECT_EQ(c->sampleRate, 48000);
            EXPECT_EQ(c->channels, 2);
            EXPECT_GT(c->length(), 0.03f);
            EXPECT_LT(c->length(), 3.0f);
            int peak = Peak(*c);
            EXPECT_GT(peak, 3000);            // audible
            // The product is taken first, so the limit is 294903 / 10 = 29490 in whole numbers.
            EXPECT_LT(peak, 32767 * 9 / 10);  // headroom: never clips
            // Peak alone would accept a single spike: one sample of 3001 in a Click of 5760
            // samples gives an RMS of only about 40.
            EXPECT_GT(Rms(*c), 100.0);
            // Starts and ends at rest: no click at either end.
            const auto& s = c->samples();
            // Channels are interleaved, so these two samples are the first frame, one per channel.
            // The limit is on their sum: 250 and 100 pass, 250 and 200 do not.
            EXPECT_LT(std::abs(s[0]) + std::abs(s[1]), 400);
            // The same limit for the last frame, which is the last two samples.
            EXPECT_LT(std::abs(s[s.size() - 1]) + std::abs(s[s.size() - 2]), 400);
        }
    }
}

// Takes of one sound must differ from each other, while a second call to Make must give the same
// takes again, sample for sample.
TEST_F(EngineDataTest, VariantsDifferAndRepeatsAreIdentical) {
    struct Case {
        const char* name;
        std::size_t variants;
    };
    // Click has a single take, so it has no pairs to compare and only its repeat is checked.
    const Case cases[] = {{"ResourceGenerated", 3}, {"MergePlanets", 2}, {"Click", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clips = eng::SoundSynth::Make(c.name);
        ASSERT_EQ(clips.size(), c.variants);
        // Starting j after i compares each pair once and never a clip with itself: three takes
        // give 0-1, 0-2 and 1-2.
        for (std::size_t i = 0; i < clips.size(); ++i)
            for (std::size_t j = i + 1; j < clips.size(); ++j)
                EXPECT_NE(clips[i]->samples(), clips[j]->samples());
        // Compares the sample data and not the pointers, so it holds whether or not Make builds
        // new clips on each call.
        auto again = eng::SoundSynth::Make(c.name);
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(again[i]->samples(), clips[i]->samples());
    }
    // Guards against two separate names ending up with the same recipe.
    EXPECT_NE(eng::SoundSynth::Make("PlanetPickup")[0]->samples(),
              eng::SoundSynth::Make("PlanetDrop")[0]->samples());
}

TEST_F(EngineDataTest, MusicIsAQuietSeamlessLoop) {
    auto music = eng::SoundSynth::Make("Music");
    ASSERT_EQ(music.size(), 1u);
    const eng::AudioClip& m = *music[0];
    EXPECT_GE(m.length(), 20.0f);
    EXPECT_LE(m.length(), 30.0f);
    // Whole-number division puts the limit at 16383, about half of full scale, which leaves room
    // for effects played over the music.
    EXPECT_LT(Peak(m), 32767 / 2);
    EXPECT_GT(Rms(m), 300.0);
    // Across the loop point the wave moves no more than it does between neighbouring samples
    // anywhere inside.
    const auto& s = m.samples();
    // Largest jump between neighbouring samples of one channel, used below as the measure for the
    // loop point.
    int largestStep = 0;
    // Steps back by two because channels alternate: s[i - 2] is the previous sample of the same
    // channel, while s[i - 1] belongs to the other one. Starting at 2 keeps the index in range.
    for (std::size_t i = 2; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
    for (int ch = 0; ch < 2; ++ch) {
        // The jump heard when the loop wraps, from a channel's last sample to its first. For
        // channel 1 that is s[size - 1] to s[1].
        int seam = std::abs(s[static_cast<std::size_t>(ch)] -
                            s[s.size() - 2 + static_cast<std::size_t>(ch)]);
        EXPECT_LE(seam, largestStep);
        // A fixed limit as well, since one harsh jump inside the piece would raise largestStep and
        // let an equally harsh seam through.
        EXPECT_LT(seam, 2000);
    }
}

// Every icon name shows the picture it showed when the names were written in the painter, and
// there are no others.
TEST_F(EngineDataTest, ShippedIconNamesShowThePicturesTheyDid) {
    struct Case {
        const char* name;
        int picture;
    };
    // Several names may share one picture, as with gear, settings and options. Each name has one
    // row, which the count at the end relies on.
    const Case cases[] = {
        {"star", 1},           {"plus", 2},        {"add", 2},
        {"close", 3},          {"cross", 3},       {"x", 3},
        {"check", 4},          {"ok", 4},          {"lock", 5},
        {"locked", 5},         {"play", 6},        {"arrow", 7},
        {"arrow-right", 7},    {"arrow-left", 8},  {"arrow-up", 9},
        {"arrow-down", 10},    {"back", 11},       {"chevron-left", 11},
        {"chevron-right", 12}, {"next", 12},       {"heart", 13},
        {"gear", 14},          {"settings", 14},   {"options", 14},
        {"planet", 15},        {"sun", 16},        {"clock", 17},
        {"timer", 17},         {"gift", 18},       {"daily", 18},
        {"reward", 18},        {"pointer", 19},    {"tap", 19},
        {"hand", 19},          {"finger", 19},     {"matter", 20},
        {"orb", 20},           {"antimatter", 21}, {"plasma", 22},
        {"drop", 22},          {"bolt", 23},       {"boost", 23},
        {"lightning", 23},     {"shop", 24},       {"bag", 24},
        {"cart", 24},          {"trash", 25},      {"bin", 25},
        {"delete", 25},        {"info", 26},       {"ad", 27},
        {"video", 27},         {"tv", 27},         {"ship", 28},
        {"rocket", 28},        {"spaceship", 28},  {"coin", 29},
        {"chat", 30},          {"feedback", 30},   {"message", 30},
        {"blackhole", 31},     {"wormhole", 31},   {"menu", 32},
        {"swipe", 33},         {"home", 34},       {"sound", 35},
        {"speaker", 35},       {"music", 35},
    };
    std::string fault;
    const eng::IconTable icons = scenes::ReadIcons(eng::Content::Get("icons"), fault);
    EXPECT_EQ(fault, "");
    for (const Case& c : cases)
        EXPECT_EQ(icons.Number(c.name), c.picture) << c.name;
    // The rows hold distinct names and each is looked up above, so an equal count leaves no room
    // for a name in the content that the table lacks.
    const json& names = eng::Content::Get("icons")["icons"];
    EXPECT_EQ(names.size(), std::size(cases));
}

// An empty string is the check's answer for sound data. The fault cases below build on this: their
// reports mean something only because the unedited files give none.
TEST_F(EngineDataTest, TheShippedDataPassesTheCheck) {
    EXPECT_EQ(scenes::CheckEngineData(), "");
}

// A fault in the data, or a name used and not defined, is reported naming file and key.
// The content check takes its sound and icon names from this data: the shipped files agree, and
// a content file naming an icon the data lacks is refused by the content check itself.
TEST_F(EngineDataTest, TheContentCheckKnowsTheNamesTheDataDefines) {
    const scenes::KnownNames names = scenes::KnownEngineNames();
    // Known icons carry the prefix that content files write: the key is "coin" in the icon data
    // and "icon-coin" here.
    EXPECT_NE(std::find(names.icons.begin(), names.icons.end(), "icon-coin"), names.icons.end());
    EXPECT_NE(std::find(names.sounds.begin(), names.sounds.end(), "Click"), names.sounds.end());
    EXPECT_EQ(scenes::CheckContent(names), "");
    // Gives the shop one icon name that the icon data does not define; the report must then name
    // both the file and the key.
    eng::Content::Override("shop", {{"saleIcon", "icon-rainbow"}});
    const std::string fault = scenes::CheckContent(scenes::KnownEngineNames());
    EXPECT_NE(fault.find("content/shop.json"), std::string::npos) << fault;
    EXPECT_NE(fault.find("saleIcon"), std::string::npos) << fault;
}

TEST_F(EngineDataTest, FaultsAreReportedWithTheirFileAndKey) {
    // One edit to one content file, and the pieces of text the report must hold. Looking for
    // pieces leaves the rest of the wording free to change.
    struct Case {
        const char* what;
        const char* file;  // the content file changed
        std::function<void(json&)> change;
        std::vector<std::string> named;  // texts the report holds
    };
    // Several cases lean on the order of the shipped data: Click must be the first effect and
    // PlanetDrop the fourth, at effects[3]. A fault may be reported where a name is used and not
    // where it was removed: erasing "coin" is reported in sun.json under icons.Discount. Reports
    // leave out the prefix, so "icon-rainbow" appears as "rainbow".
    const std::vector<Case> cases = {
        {"a misspelled layer key",
         "sounds",
         [](json& j) { j["recipes"]["Click"][0]["layers"][0]["amplitude"] = 0.5; },
         {"content/sounds.json", "recipes.Click[0].layers[0].amplitude"}},
        {"a missing take key",
         "sounds",
         [](json& j) { j["recipes"]["Warp"][0].erase("peak"); },
         {"content/sounds.json", "recipes.Warp[0].peak", "missing"}},
        {"a wrong type",
         "sounds",
         [](json& j) { j["recipes"]["OrbitPop"][0]["layers"][1]["freq"] = "high"; },
         {"content/sounds.json", "recipes.OrbitPop[0].layers[1].freq"}},
        {"an unknown layer type",
         "sounds",
         [](json& j) { j["recipes"]["Click"][0]["layers"][0]["type"] = "kazoo"; },
         {"content/sounds.json", "recipes.Click[0].layers[0].type"}},
        {"a frequency that cannot sound",
         "sounds",
         [](json& j) { j["recipes"]["Click"][0]["layers"][0]["f0"] = 0; },
         {"content/sounds.json", "recipes.Click[0].layers[0].f0"}},
        {"an effect without a recipe",
         "sounds",
         [](json& j) { j["recipes"].erase("PlanetDrop"); },
         {"content/sounds.json", "effects[3]", "\"PlanetDrop\""}},
        {"an effect the game plays is gone",
         "sounds",
         [](json& j) { j["effects"].erase(0); },
         {"content/sounds.json", "effects", "\"Click\""}},
        {"no music",
         "sounds",
         [](json& j) { j["recipes"].erase("Music"); },
         {"content/sounds.json", "\"Music\""}},
        {"an icon naming no picture",
         "icons",
         [](json& j) { j["icons"]["star"] = "sparkle"; },
         {"content/icons.json", "icons.star", "\"sparkle\""}},
        {"an icon the game shows is gone",
         "icons",
         [](json& j) { j["icons"].erase("trash"); },
         {"content/icons.json", "\"trash\""}},
        {"an icon a content file uses is gone",
         "icons",
         [](json& j) { j["icons"].erase("coin"); },
         {"content/sun.json", "icons.Discount", "\"coin\""}},
        {"a content file uses an unknown icon",
         "spinner",
         [](json& j) { j["boostIcon"] = "icon-rainbow"; },
         {"content/spinner.json", "boostIcon", "\"rainbow\""}},
        {"an unknown icon inside a list",
         "daily",
         [](json& j) { j["rewards"][4]["icon"] = "icon-rainbow"; },
         {"content/daily.json: rewards[4].icon names the icon \"rainbow\""}},
        {"an unknown icon in a list of lists",
         "daily",
         [](json& j) { j["rewards"][1] = json::array({json::array({"icon-rainbow"})}); },
         {"content/daily.json: rewards[1][0][0] names the icon \"rainbow\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the read below, or a case would start from the previous case's broken
        // data and could pass on its fault.
        eng::Content::ClearOverrides();
        // A copy, so the edit does not touch the shipped data held by Content.
        json changed = eng::Content::Get(c.file);
        c.change(changed);
        // Hands over the whole edited document, so that a key erased by the case is really absent
        // when the check reads it.
        eng::Content::Replace(c.file, changed);
        const std::string fault = scenes::CheckEngineData();
        for (const std::string& text : c.named)
            EXPECT_NE(fault.find(text), std::string::npos) << fault;
    }
}

// A bad recipe costs that recipe alone.
TEST_F(EngineDataTest, ABadRecipeCostsItselfAlone) {
    // The edited copy goes straight to the reader, so neither Content nor the recipes already in
    // the synthesiser change.
    json sounds = eng::Content::Get("sounds");
    // A text where a number belongs, in one layer of one take, is enough to lose the whole Click
    // recipe.
    sounds["recipes"]["Click"][0]["layers"][0]["dur"] = "long";
    std::string fault;
    const eng::SoundRecipes recipes = scenes::ReadSoundRecipes(sounds, fault);
    EXPECT_NE(fault.find("recipes.Click"), std::string::npos) << fault;
    EXPECT_FALSE(recipes.contains("Click"));
    EXPECT_TRUE(recipes.contains("PlanetDrop"));
    // Exactly one recipe fewer than the data lists shows that every recipe other than Click was
    // kept.
    EXPECT_EQ(recipes.size(), sounds["recipes"].size() - 1);
}

}  // namespace
