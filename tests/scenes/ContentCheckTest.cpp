/*
 * Tests the start-up check of the game's content. Small settings objects built in memory go
 * straight to the reward and planet-count checks, while edited copies of shipped files are put in
 * place as overrides and run through the whole check. Either way the answer is a string: empty
 * means accepted, anything else is a fault naming the file and the key. Overrides outlive the call
 * that sets them, so the tests that use them clear them before reading shipped data and again when
 * done. The case tables expect exact texts and point at positions in the shipped files, so
 * changing that content can mean changing a table too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "planets/PlanetRules.h"
#include "progression/MilestoneUpgradeManager.h"
#include "scenes/ContentCheck.h"

namespace {

// The rings are default-constructed; only their number and the start flag are set, so these are
// all that can tell one case from another.
scenes::OrbitSettings Rings(int count, bool unlockFirst) {
    scenes::OrbitSettings orbits;
    orbits.rings.resize(static_cast<std::size_t>(count));
    orbits.unlockFirstOrbitAtStart = unlockFirst;
    return orbits;
}

// Each inner list becomes one sun level, and its names are merged into a single rewards value with
// |=. {"UnlockOrbit", "Discount"} therefore gives one level holding both kinds, and an empty list
// gives a level that adds none.
scenes::SunSettings Sun(const std::vector<std::vector<std::string>>& levels) {
    scenes::SunSettings sun;
    for (const auto& rewards : levels) {
        scenes::SunLevelLook level;
        for (const std::string& name : rewards) {
            UpgradeType t = UpgradeType::None;
            // EXPECT and not ASSERT, because a gtest ASSERT can't be used in a function that
            // returns a value. A misspelt name marks the test as failed but the sun is still
            // built.
            EXPECT_TRUE(ParseUpgradeTypeName(name.c_str(), t)) << name;
            level.rewards |= t;
        }
        sun.levels.push_back(level);
    }
    return sun;
}

}  // namespace

// The number of levels offering a ring is held against the rings still locked, which is one fewer
// than the total when the first ring opens at the start. With 3 rings and the first open, 2 are
// locked: two such levels pass and a third is refused.
TEST(ContentCheckTest, RingRewardsMayNotOutnumberTheRingsLeftToUnlock) {
    // The ring level carries a discount as well, so the check has to pick the ring reward out of a
    // mixed level. An empty list stands for a level without rewards.
    const std::vector<std::string> ring{"UnlockOrbit", "Discount"}, other{"Discount"}, none{};
    struct Case {
        const char* what;
        int rings;
        bool unlockFirst;
        std::vector<std::vector<std::string>> levels;
        bool refused;
    };
    // The last level never counts, so most rows end in an empty level to keep their ring rewards
    // in the count. The row that ends in a ring level shows the rule: 2 rings with the first open
    // leave 1 locked, and of its two ring levels only the first counts, so it passes.
    const Case cases[] = {
        {"one ring reward per locked ring", 3, true, {ring, ring, none}, false},
        {"one ring reward too many", 3, true, {ring, ring, ring, none}, true},
        {"the first ring is not opened at the start", 3, false, {ring, ring, ring, none}, false},
        {"the last level's rewards are never offered", 2, true, {ring, other, ring}, false},
        {"no ring left to unlock", 1, true, {ring, none}, true},
        {"fewer ring rewards than rings", 5, true, {ring, other, other, none}, false},
    };
    for (const Case& c : cases) {
        std::string fault = scenes::CheckSunRewards(Sun(c.levels), Rings(c.rings, c.unlockFirst));
        EXPECT_EQ(!fault.empty(), c.refused) << c.what << ": " << fault;
        if (c.refused) {
            // Refusals here are held only to naming the file and the key; the rest of the wording
            // may change without breaking the test.
            EXPECT_NE(fault.find("content/sun.json"), std::string::npos) << fault;
            EXPECT_NE(fault.find("rewards"), std::string::npos) << fault;
        }
    }
}

// This is the baseline for the edit tables below: they can blame a fault on their one edit only
// while the unedited files pass. If this fails, look at it before the others.
TEST(ContentCheckTest, TheShippedContentPasses) {
    eng::Content::ClearOverrides();
    EXPECT_EQ(scenes::CheckContent(), "");
}

namespace {

// One value of a shipped file changed (null: removed), as the start-up check sees it.
struct Edit {
    const char* file;
    // A JSON pointer, with array positions as plain numbers. The fault writes the same place with
    // dots and brackets, so /pools/1/id is reported as pools[1].id.
    const char* pointer;
    nlohmann::json value;
    // The whole expected text, compared exactly; an empty text means the edit must be accepted.
    // Only the pointer is held, so a text built at run time has to outlive the table.
    const char* fault;
};

// Runs the full check with one value changed. The edit is made on a copy of the file's data, which
// is then handed back whole as an override; keys that were not edited just restate their shipped
// values.
std::string CheckWith(const Edit& e, const scenes::KnownNames& names = {}) {
    // Without this, an override left by an earlier failure would be read below as if it were the
    // shipped file.
    eng::Content::ClearOverrides();
    nlohmann::json data = eng::Content::Get(e.file);
    // Writing through a JSON pointer creates an object key that is not there yet, which is how the
    // unknown-key rows add theirs. A null is stored as a null, and AnOverridePatchesTheShippedFile
    // shows Override dropping a key that is patched with null.
    data[nlohmann::json::json_pointer(e.pointer)] = e.value;
    eng::Content::Override(e.file, data);
    std::string fault = scenes::CheckContent(names);
    // The fault is already held in its own string, so the override can go before returning and the
    // next case starts from shipped data.
    eng::Content::ClearOverrides();
    return fault;
}

}  // namespace

// One row for each way a value can be wrong: absent, of the wrong type, out of range, repeated, or
// a name that is not known. The table also fixes how nested places are written, for instance
// /coinBlast/children/0/name as coinBlast.children[0].name.
TEST(ContentCheckTest, AMissingKeyAWrongTypeOrAnUnknownNameIsOneLineNamingFileAndKey) {
    // The JSON library turns a braced list into an array, unless every element is a pair that
    // starts with a string, which makes an object: the ring row becomes an object with inner,
    // outer and color but no tilt. Empty lists are spelt json::array() because plain {} would give
    // null, and null means removal here. Range rows sit at or past a limit: a share of 0 is
    // refused because it must be above 0, and 0.6 because it may be at most 0.5.
    const Edit cases[] = {
        {"economy", "/baseResourceGeneration", nullptr,
         "content/economy.json: baseResourceGeneration: missing"},
        {"economy", "/messages/top", "high", "content/economy.json: messages.top: not a number"},
        {"economy", "/messages/count", 2.5,
         "content/economy.json: messages.count: not a whole number"},
        {"economy", "/hud/matter/caption", 7,
         "content/economy.json: hud.matter.caption: not a text"},
        {"economy",
         "/hud/panel",
         {0.1, 0.2},
         "content/economy.json: hud.panel: not a colour [r, g, b(, a)]"},
        {"economy",
         "/hud/panel",
         {0.1, 0.2, 0.3, 1, 0.5},
         "content/economy.json: hud.panel: not a colour [r, g, b(, a)]"},
        {"economy",
         "/hud/panel",
         {0.1, 0.2, 0.3, "opaque"},
         "content/economy.json: hud.panel: not a colour [r, g, b(, a)]"},
        {"economy", "/hud", nullptr, "content/economy.json: hud: missing"},
        {"economy",
         "/startingResources",
         {50, 0},
         "content/economy.json: startingResources: not a list of 3 numbers"},
        {"economy",
         "/startingResources",
         {-5, 0, 0},
         "content/economy.json: startingResources: a negative amount"},
        {"pools", "/pools/1/id", "Confetti",
         "content/pools.json: pools[1].id: unknown name \"Confetti\""},
        {"pools", "/pools/1/id", "Audio Source",
         "content/pools.json: pools[1].id: \"Audio Source\" given twice"},
        {"pools", "/coinBlast/children/0/name", nullptr,
         "content/pools.json: coinBlast.children[0].name: missing"},
        {"pools", "/massText/curve", "fast",
         "content/pools.json: massText.curve: not a curve [[time, value, inTangent, outTangent], "
         "...]"},
        {"pools", "/spawnParticles/shape/shell", "yes",
         "content/pools.json: spawnParticles.shape.shell: not true or false"},
        {"sounds", "/effects/2/name", nullptr, "content/sounds.json: effects[2].name: missing"},
        {"camera", "/stars", nullptr, "content/camera.json: stars: missing"},
        {"camera",
         "/screenAspect",
         {0.5625},
         "content/camera.json: screenAspect: not a list of 2 numbers"},
        {"grid", "/columns", 4.5, "content/grid.json: columns: not a whole number"},
        {"saving", "/returnAfterSeconds", -1, "content/saving.json: returnAfterSeconds: below 0"},
        {"grid",
         "/fillLight/tilt",
         {28, -24},
         "content/grid.json: fillLight.tilt: not a list of 3 numbers"},
        {"planets", "/planets/3/rim", nullptr, "content/planets.json: planets[3].rim: missing"},
        {"planets",
         "/planets/5/ring",
         {{"inner", 0.6}, {"outer", 0.8}, {"color", {1, 1, 1}}},
         "content/planets.json: planets[5].ring.tilt: missing"},
        {"shop", "/colors/priceLocked", nullptr, "content/shop.json: colors.priceLocked: missing"},
        {"shop",
         "/iconLight/direction",
         {0, 1, "up"},
         "content/shop.json: iconLight.direction: not a list of 3 numbers"},
        {"shop", "/basePrice", true, "content/shop.json: basePrice: not a number"},
        {"spinner", "/ringSecondsPerTurn", -1,
         "content/spinner.json: ringSecondsPerTurn: negative"},
        {"bonuses", "/welcomeBackShare", nullptr,
         "content/bonuses.json: welcomeBackShare: missing"},
        {"bonuses", "/welcomeBackShare", 0,
         "content/bonuses.json: welcomeBackShare: must be above 0 and at most 0.5"},
        {"bonuses", "/welcomeBackShare", 0.6,
         "content/bonuses.json: welcomeBackShare: must be above 0 and at most 0.5"},
        {"spinner", "/colors/chargeGlow", nullptr,
         "content/spinner.json: colors.chargeGlow: missing"},
        {"spinner", "/stages/2/mesh", false, "content/spinner.json: stages[2].mesh: not a text"},
        {"spinner", "/textureSize", "large",
         "content/spinner.json: textureSize: not a whole number"},
        {"planets", "/planets", nlohmann::json::array(),
         "content/planets.json: planets: lists no planets"},
        {"planets", "/spawnAnimation", nlohmann::json::array(),
         "content/planets.json: spawnAnimation: not a curve [[time, value, inTangent, outTangent], "
         "...]"},
        {"sun", "/levels/1/rewards/1", "Teleport",
         "content/sun.json: levels[1].rewards[1]: unknown name \"Teleport\""},
        {"sun", "/levelUpMultiplier", nullptr, "content/sun.json: levelUpMultiplier: missing"},
        {"sun", "/levels/4/emission", "bright",
         "content/sun.json: levels[4].emission: not a colour [r, g, b(, a)]"},
        {"sun", "/end/count", nullptr, "content/sun.json: end.count: missing"},
        {"orbits", "/rings/2/fullColor", nullptr,
         "content/orbits.json: rings[2].fullColor: missing"},
        {"orbits", "/unlockFirstOrbitAtStart", 1,
         "content/orbits.json: unlockFirstOrbitAtStart: not true or false"},
        {"orbits", "/rings", nlohmann::json::array(), "content/orbits.json: rings: lists no rings"},
        {"sun", "/rewardsOffered", nlohmann::json::array(),
         "content/sun.json: rewardsOffered: offers no reward"},
        {"sun", "/icons/Teleport", "icon-bolt",
         "content/sun.json: icons.Teleport: unknown reward kind \"Teleport\""},
        {"daily", "/rewards/2/tier", "Mythic",
         "content/daily.json: rewards[2].tier: is not one of Basic, Uncommon, Rare, Epic, "
         "Legendary"},
        {"daily", "/rewards", nlohmann::json::array(),
         "content/daily.json: rewards: must list at least one reward"},
        {"adverts", "/cardSeconds", 0,
         "content/adverts.json: cardSeconds: must be 1 to 60 seconds"},
        {"adverts", "/showStartSeconds", 0,
         "content/adverts.json: showStartSeconds: must be 1 to 120 seconds"},
        {"clock", "/aheadLimit", 3600,
         "content/clock.json: aheadLimit: must be 86400 to 32000000 seconds (a day to about a "
         "year)"},
        {"clock", "/aheadLimit", nullptr, "content/clock.json: aheadLimit: missing"},
        {"tutorial", "/steps/0/stage", "Flying",
         "content/tutorial.json: steps[0].stage: \"Flying\" is not a tutorial stage"},
        {"tutorial", "/steps/0/stage", "Spawning|Merging",
         "content/tutorial.json: steps[0].stage: a step has exactly one stage, not "
         "\"Spawning|Merging\""},
        {"tutorial", "/steps/1/next", 40,
         "content/tutorial.json: steps[1].next: names step 40 of 9"},
        {"tutorial", "/steps/0/objects/0", "fog:nowhere",
         "content/tutorial.json: steps[0].objects: \"fog:nowhere\" is neither \"continue\" "
         "nor a known \"fog:\" highlight"},
        {"tutorial", "/steps/0/finish/0", "openEveryRing",
         "content/tutorial.json: steps[0].finish: no finishing action \"openEveryRing\""},
        {"tutorial",
         "/steps/3/objects",
         {"fog:mass"},
         "content/tutorial.json: steps[3].objects: a Mass step needs \"continue\""},
        {"tutorial", "/highlights/1/id", "buy",
         "content/tutorial.json: highlights[1].id: \"buy\" given twice"},
        {"tutorial", "/highlights/0/radius", 2.0,
         "content/tutorial.json: highlights[0].radius: not between 0 and 1.5"},
        {"tutorial", "/hints/0/states", "Playing",
         "content/tutorial.json: hints[0].states: \"Playing\" is not a game state"},
        {"tutorial", "/steps", nlohmann::json::array(),
         "content/tutorial.json: steps: no steps: step 0 starts a new game"},
    };
    // No known names are passed, and empty lists switch off the comparison of icons and sounds:
    // edits in the next table are accepted this way although the shipped sounds list effects.
    // EXPECT lets the remaining rows run after a failure, and the streamed file and pointer say
    // which row it was.
    for (const Edit& c : cases)
        EXPECT_EQ(CheckWith(c), c.fault) << c.file << c.pointer;
}

// A key no reader takes (a typo, a value the game has no use for) would change nothing in play
// without a word; the start refuses it like a missing one. Notes for the designer stay free.
TEST(ContentCheckTest, AKeyNothingReadsIsRefusedNamingFileAndKey) {
    // The two shape rows differ in kind: "kind" is a key nothing reads, while "type" is a known
    // key with an unknown value, so the faults differ. The last three rows must pass: "comment"
    // and "comment_levels" count as notes, and a known key given another valid value is no fault.
    const Edit cases[] = {
        {"bonuses", "/spaceship/maxDistance", 6.0,
         "content/bonuses.json: spaceship.maxDistance: unknown key (nothing in the game reads it)"},
        {"shop", "/basePrices", 12,
         "content/shop.json: basePrices: unknown key (nothing in the game reads it)"},
        {"orbits", "/rings/1/speeed", 2.0,
         "content/orbits.json: rings[1].speeed: unknown key (nothing in the game reads it)"},
        {"pools", "/coinBlast/children/0/shape/kind", "sphere",
         "content/pools.json: coinBlast.children[0].shape.kind: unknown key (nothing in the game "
         "reads it)"},
        {"pools", "/coinBlast/shape/type", "cone",
         "content/pools.json: coinBlast.shape.type: unknown name \"cone\""},
        {"services", "/adverts/testMode", true,
         "content/services.json: adverts.testMode: unknown key (nothing in the game reads it)"},
        {"bonuses", "/comment", "A note", ""},
        {"central", "/comment_levels", "A note on the levels", ""},
        {"camera", "/stars", 300, ""},
    };
    for (const Edit& c : cases)
        EXPECT_EQ(CheckWith(c), c.fault) << c.file << c.pointer;
}

// Here the lists of known names are filled, so a misspelt icon or sound is refused at the key that
// uses it.
TEST(ContentCheckTest, IconsAndSoundsAreCheckedAgainstTheNamesTheirOwnersHandIn) {
    // The final row expects no fault at all, so each icon the shipped files use has to be in this
    // list. When content starts using a new icon, add it here or its fault will show up in place
    // of the expected ones.
    scenes::KnownNames names;
    names.icons = {"icon-matter", "icon-antimatter", "icon-plasma", "icon-planet", "icon-bolt",
                   "icon-coin",   "icon-swipe",      "icon-plus",   "icon-gift",   "icon-orb",
                   "icon-sun",    "icon-boost",      "icon-shop"};
    // Every sound the shipped effects use, so only the edited name can be unknown.
    eng::Content::ClearOverrides();
    for (const nlohmann::json& e : eng::Content::Get("sounds")["effects"])
        names.sounds.push_back(e.value("sound", e["name"].get<std::string>()));
    // The effects rows replace the whole list, so they need Click and Warp to be among the shipped
    // sounds. An effect with its own sound may have any name, as the accepted Loud row shows; one
    // without is checked by its name, so Wrap is reported at effects[1].name but Boom at
    // effects[0].sound.
    const Edit cases[] = {
        {"economy", "/hud/plasma/icon", "icon-plasm",
         "content/economy.json: hud.plasma.icon: unknown name \"icon-plasm\""},
        {"shop", "/saleIcon", "icon-shopp",
         "content/shop.json: saleIcon: unknown name \"icon-shopp\""},
        {"spinner", "/frenzyIcon", "icon-blot",
         "content/spinner.json: frenzyIcon: unknown name \"icon-blot\""},
        {"orbits", "/boostIcon", "icon-planets",
         "content/orbits.json: boostIcon: unknown name \"icon-planets\""},
        {"sun", "/icons/Discount", "icon-cion",
         "content/sun.json: icons.Discount: unknown name \"icon-cion\""},
        {"daily", "/rewards/0/icon", "icon-gfit",
         "content/daily.json: rewards[0].icon: unknown name \"icon-gfit\""},
        {"sounds",
         "/effects",
         {{{"name", "Click"}}, {{"name", "Wrap"}}},
         "content/sounds.json: effects[1].name: unknown name \"Wrap\""},
        {"sounds",
         "/effects",
         {{{"name", "Loud"}, {"sound", "Warp"}}, {{"name", "Wrap"}}},
         "content/sounds.json: effects[1].name: unknown name \"Wrap\""},
        {"sounds",
         "/effects",
         {{{"name", "Loud"}, {"sound", "Boom"}}},
         "content/sounds.json: effects[0].sound: unknown name \"Boom\""},
        {"sounds", "/effects", {{{"name", "Loud"}, {"sound", "Warp"}}}, ""},
    };
    for (const Edit& c : cases)
        EXPECT_EQ(CheckWith(c, names), c.fault) << c.file << c.pointer;
}

// Pins the merge rule that CheckWith relies on: objects are patched key by key, a null removes its
// key, and whatever the patch leaves out keeps its shipped value.
TEST(ContentCheckTest, AnOverridePatchesTheShippedFile) {
    eng::Content::ClearOverrides();
    // A copy and not a reference, so that it still holds the shipped values once the override is
    // in place and after it is cleared.
    const nlohmann::json shipped = eng::Content::Get("economy");
    // The second entry reads as {"hud": {"top": null}}: it reaches into hud and removes one key
    // there.
    eng::Content::Override("economy", {{"baseResourceGeneration", 3}, {"hud", {{"top", nullptr}}}});
    const nlohmann::json& patched = eng::Content::Get("economy");
    EXPECT_EQ(patched["baseResourceGeneration"], 3);
    EXPECT_FALSE(patched["hud"].contains("top"));
    // A sibling of the removed key is still there, so hud was merged and not replaced by the
    // smaller object.
    EXPECT_EQ(patched["hud"]["margin"], shipped["hud"]["margin"]);
    EXPECT_EQ(patched["messages"], shipped["messages"]);
    eng::Content::ClearOverrides();
    EXPECT_EQ(eng::Content::Get("economy"), shipped);
}

// The list must reach as far as the shop can show: the highest starting level plus the shop's
// range. The rule is tried first on bare lists, then through the full start-up check.
TEST(ContentCheckTest, ThePlanetListHoldsTheShopWindowOfTheHighestStartingLevel) {
    const int needed = MilestoneUpgradeManager::kMaxStartingPlanetLevel + planets::kPlanetRange;
    // One short is refused, the exact number passes and so do four more, so the limit is a minimum
    // and a longer list does no harm.
    for (const auto& [listed, refused] :
         {std::pair{needed - 1, true}, std::pair{needed, false}, std::pair{needed + 4, false}}) {
        scenes::PlanetSettings planets;
        // The planets are default-constructed, so only their number can decide the result.
        planets.planets.resize(static_cast<std::size_t>(listed));
        const std::string fault = scenes::CheckPlanetRoom(planets);
        EXPECT_EQ(!fault.empty(), refused) << listed << ": " << fault;
    }

    // The start-up check refuses a shipped list one level short.
    eng::Content::ClearOverrides();
    nlohmann::json data = eng::Content::Get("planets");
    // The JSON value itself has no resize, so the array inside it is taken by reference and cut in
    // place. This assumes the shipped list is at least this long; a shorter one would be padded
    // with nulls instead.
    data["planets"].get_ref<nlohmann::json::array_t&>().resize(
        static_cast<std::size_t>(needed - 1));
    eng::Content::Override("planets", data);
    // The expected text is put together from the same constants as the limit, so changing either
    // constant needs no edit here.
    EXPECT_EQ(scenes::CheckContent(),
              "content/planets.json: planets lists " + std::to_string(needed - 1) +
                  " levels, but " + std::to_string(needed) +
                  " are needed (highest starting planet level " +
                  std::to_string(MilestoneUpgradeManager::kMaxStartingPlanetLevel) +
                  " + shop window " + std::to_string(planets::kPlanetRange) + ")");
    eng::Content::ClearOverrides();
}

// The central system's level count is tied to the planet list in another file, and its milestones
// are tied to the level count, so an edit to one can be refused because of the other.
TEST(ContentCheckTest, TheCentralSystemsLevelsAndMilestonesAreChecked) {
    eng::Content::ClearOverrides();
    // Read from the shipped file so that the milestone limit in the expected text, and the first
    // level beyond it used below, follow the content.
    const int levels = eng::Content::Get("central")["levels"].get<int>();
    // A named string, because the table keeps only the pointer from c_str(); a temporary would be
    // gone before the rows are run.
    const std::string levelFault =
        "content/central.json: milestones[0].level: must be a solar level from 1 to " +
        std::to_string(levels);
    // 40 planets and a range of 15: the starting level may reach 25, no further.
    const Edit cases[] = {
        {"central", "/levels", 25, ""},
        {"central", "/levels", 26,
         "content/central.json: levels is 26, but content/planets.json holds 40 planets, fewer "
         "than 41 (the highest starting level and the shop's range)"},
        {"central", "/levels", 0, "content/central.json: levels: needs at least one solar level"},
        {"central", "/startingThreshold", 0,
         "content/central.json: startingThreshold: must be above 0"},
        {"central", "/milestones/0/level", levels + 1, levelFault.c_str()},
        {"central", "/milestones/1/upgrades/0/type", "Discounts",
         "content/central.json: milestones[1].upgrades[0].type: unknown name \"Discounts\""},
        {"central", "/milestones/1/upgrades/0/amount", -1,
         "content/central.json: milestones[1].upgrades[0].amount: must be from 0 to 1000"},
        {"central", "/milestones/2/upgrades", nlohmann::json::array(),
         "content/central.json: milestones[2].upgrades: lists no upgrade"},
    };
    for (const Edit& c : cases)
        EXPECT_EQ(CheckWith(c), c.fault) << c.pointer << " " << c.value;
}
