/*
 * Builds one GameSettings from the content files and keeps a single copy for the whole program,
 * stamped with the content generation it belongs to. UseSettings stores an object that was already
 * read, while CurrentSettings reads again only when nothing is kept or the stamp is out of date.
 * Either one destroys the old object when it replaces it, so a reference from CurrentSettings must
 * not be held across a content change.
 */
#include "scenes/GameSettings.h"

#include <memory>
#include <utility>

#include "platform/Content.h"

namespace scenes {
namespace {

struct Kept {
    std::unique_ptr<const GameSettings> settings;
    unsigned long generation = 0;
};

Kept& KeptSettings() {
    static Kept kept;
    return kept;
}

// Reads one file with `read` and refuses the keys it left unread.
template <class Read>
auto ReadWhole(const char* name, Read&& read) {
    const eng::ContentNode file = eng::ContentNode::File(name);
    auto settings = read(file);
    // Has to follow read, since only reading shows which keys are used.
    file.RefuseUnread();
    return settings;
}

}  // namespace

GameSettings ReadGameSettings(const KnownNames& names) {
    // The first read that throws ends the function, so with faults in both sun and orbits only the
    // one in sun is reported.
    GameSettings s;
    s.sun = ReadWhole("sun", [&](const eng::ContentNode& f) { return ReadSunSettings(f, names); });
    s.orbits =
        ReadWhole("orbits", [&](const eng::ContentNode& f) { return ReadOrbitSettings(f, names); });
    s.tutorial = ReadWhole("tutorial", ReadTutorialSettings);
    s.camera = ReadWhole("camera", ReadCameraSettings);
    s.options = ReadWhole("options", ReadOptionsSettings);
    s.saving = ReadWhole("saving", ReadSavingSettings);
    s.economy = ReadWhole("economy",
                          [&](const eng::ContentNode& f) { return ReadEconomySettings(f, names); });
    s.pools =
        ReadWhole("pools", [&](const eng::ContentNode& f) { return ReadPoolSettings(f, names); });
    // sounds.json's recipes and icons.json belong to the engine data, read and checked there.
    s.sounds = ReadSoundSettings(eng::ContentNode::File("sounds"), names);
    s.grid = ReadWhole("grid", ReadGridSettings);
    s.shop =
        ReadWhole("shop", [&](const eng::ContentNode& f) { return ReadShopSettings(f, names); });
    s.spinner = ReadWhole("spinner",
                          [&](const eng::ContentNode& f) { return ReadSpinnerSettings(f, names); });
    s.services =
        ReadWhole("services", [](const eng::ContentNode& f) { return ReadServiceSettings(f); });
    s.feedback = ReadWhole("feedback", ReadFeedbackTexts);
    s.adverts = ReadWhole("adverts", ReadAdCardSettings);
    s.clock = ReadWhole("clock", ReadClockSettings);
    s.bonuses = ReadWhole("bonuses",
                          [&](const eng::ContentNode& f) { return ReadBonusSettings(f, names); });
    s.daily =
        ReadWhole("daily", [&](const eng::ContentNode& f) { return ReadDailySettings(f, names); });
    s.central = ReadWhole("central", ReadCentralSettings);
    s.planets = ReadWhole("planets", ReadPlanetSettings);
    return s;
}

const GameSettings& CurrentSettings() {
    Kept& kept = KeptSettings();
    if (!kept.settings || kept.generation != eng::Content::Generation()) {
        // Dropped before the read, so if that throws nothing outdated stays behind and the next
        // call tries again.
        kept.settings.reset();
        // Read with the default KnownNames and without the cross-checks that CheckContent adds.
        kept.settings = std::make_unique<const GameSettings>(ReadGameSettings());
        kept.generation = eng::Content::Generation();
    }
    return *kept.settings;
}

void UseSettings(GameSettings settings) {
    Kept& kept = KeptSettings();
    kept.settings = std::make_unique<const GameSettings>(std::move(settings));
    // Stamps with the generation of this moment, so the content must not change between reading
    // the settings and handing them in.
    kept.generation = eng::Content::Generation();
}

}  // namespace scenes
