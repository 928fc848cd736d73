/*
 * Reads the sound recipes and the icon table from content, checks them against the names the code
 * and the content use, and hands them to the engine. ReadEngineData keeps one reading per content
 * generation, and the name list, the check and the installation all draw on it. The readers keep
 * going past a bad entry: they leave it out, remember the first fault and return the rest.
 * CheckEngineData reports that fault before it looks for missing names, while InstallEngineData
 * installs what could be read and logs the fault.
 */
#include "scenes/EngineData.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "platform/Content.h"
#include "platform/Log.h"

namespace scenes {

namespace {

using nlohmann::json;

constexpr const char* kSoundsFile = "content/sounds.json";
constexpr const char* kIconsFile = "content/icons.json";

// The sound effects the game's code plays by name, and the music the window loops.
constexpr std::string_view kGameEffects[] = {
    "Click",         "ResourceGenerated", "PlanetPickup", "PlanetDrop",  "MergePlanets",
    "DestroyPlanet", "HighlightOrbit",    "MessageShow",  "OrbitWarmup", "OrbitPop"};
constexpr std::string_view kGameMusic = "Music";
// The icons the scene builders name in code.
constexpr std::string_view kGameIcons[] = {
    "antimatter", "arrow-down", "back",  "bolt",  "boost", "close", "matter", "planet",
    "plasma",     "shop",       "swipe", "trash", "check", "gear",  "speaker"};
constexpr std::string_view kIconPrefix = "icon-";

// Reads one recipe's keys; the first fault is thrown as the text to report.
class RecipeReader {
public:
    // The path is the start of every key named in a fault, such as "recipes.Click".
    explicit RecipeReader(std::string path) : path_(std::move(path)) {}

    // A recipe is a list of variants and needs at least one. The second variant of Click is
    // reported as "recipes.Click[1]".
    eng::SoundRecipe Recipe(const json& j) {
        if (!j.is_array() || j.empty()) Fail(path_, "is not a list of variants");
        eng::SoundRecipe recipe;
        for (std::size_t i = 0; i < j.size(); ++i)
            recipe.push_back(Take(j[i], path_ + "[" + std::to_string(i) + "]"));
        return recipe;
    }

private:
    // Throws a plain string, which ReadSoundRecipes catches by that type. As it does not return,
    // callers can use the value they have just checked without an else.
    [[noreturn]] static void Fail(const std::string& key, const std::string& what) {
        throw std::string(kSoundsFile) + ": " + key + " " + what;
    }
    // Optional keys fall back silently when absent, so a misspelt one would go unnoticed without
    // this check.
    static void OnlyKeys(const json& j, const std::string& at,
                         std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view a : allowed)
                known = known || key == a;
            if (!known) Fail(at + "." + key, "is not a known key");
        }
    }
    // Low and high are both allowed. The fallback is returned without being checked against them,
    // and for a required key it is not used at all.
    static float Number(const json& j, const std::string& at, const char* key, bool required,
                        float fallback, float low, float high) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Fail(at + "." + key, "is missing");
            return fallback;
        }
        if (!it->is_number()) Fail(at + "." + key, "is not a number");
        const double v = it->get<double>();
        // The finite test comes first because NaN compares false with both bounds and would pass.
        // Checking the double before the cast keeps the narrowing within float's range.
        if (!std::isfinite(v) || v < low || v > high)
            Fail(at + "." + key,
                 "is out of range [" + std::to_string(low) + ", " + std::to_string(high) + "]");
        return static_cast<float>(v);
    }
    // A count of 0 accepts a list of any length except empty; another count must match exactly.
    static std::vector<float> Numbers(const json& j, const std::string& at, const char* key,
                                      std::size_t count, std::vector<float> fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_array() || it->empty() || (count > 0 && it->size() != count))
            Fail(at + "." + key, count > 0
                                     ? "is not a list of " + std::to_string(count) + " numbers"
                                     : "is not a list of numbers");
        std::vector<float> out;
        for (const json& v : *it) {
            // The type is tested before get, which would throw the JSON library's own exception on
            // a text instead of the fault reported here.
            if (!v.is_number() || !std::isfinite(v.get<double>()))
                Fail(at + "." + key, "holds something else than numbers");
            out.push_back(static_cast<float>(v.get<double>()));
        }
        return out;
    }

    eng::SoundTake Take(const json& j, const std::string& at) {
        if (!j.is_object()) Fail(at, "is not an object");
        OnlyKeys(j, at, {"length", "peak", "loop", "echo", "layers"});
        eng::SoundTake take;
        // Read first because it limits what follows: the echo's delay may not exceed it, and a
        // layer may start at most that far before or after the clip's beginning.
        take.length = Number(j, at, "length", true, 0.0f, 0.001f, 600.0f);
        take.peak = Number(j, at, "peak", true, 0.0f, 0.0f, 1.0f);
        if (auto it = j.find("loop"); it != j.end()) {
            if (!it->is_boolean()) Fail(at + ".loop", "is not true or false");
            take.loop = it->get<bool>();
        }
        if (auto it = j.find("echo"); it != j.end()) {
            const std::string e = at + ".echo";
            if (!it->is_object()) Fail(e, "is not an object");
            OnlyKeys(*it, e, {"delay", "cross", "feedback", "mix", "passes"});
            take.echo.delay = Number(*it, e, "delay", true, 0.0f, 0.0f, take.length);
            // Each optional echo value falls back to what the take already holds, so the defaults
            // stay in one place, the sound type itself.
            take.echo.cross = Number(*it, e, "cross", false, take.echo.cross, -1.0f, 1.0f);
            take.echo.feedback = Number(*it, e, "feedback", false, take.echo.feedback, -1.0f, 1.0f);
            take.echo.mix = Number(*it, e, "mix", false, take.echo.mix, -1.0f, 1.0f);
            // Read as a float and cut to a whole number, so 2.7 gives 2 passes. The range keeps
            // the result between 1 and 8.
            take.echo.passes = static_cast<int>(
                Number(*it, e, "passes", false, static_cast<float>(take.echo.passes), 1, 8));
        }
        auto layers = j.find("layers");
        if (layers == j.end()) Fail(at + ".layers", "is missing");
        // The list has to be there but may be empty.
        if (!layers->is_array()) Fail(at + ".layers", "is not a list");
        for (std::size_t i = 0; i < layers->size(); ++i)
            take.layers.push_back(
                Layer((*layers)[i], at + ".layers[" + std::to_string(i) + "]", take.length));
        return take;
    }

    static eng::SoundLayer Layer(const json& j, const std::string& at, float length) {
        if (!j.is_object()) Fail(at, "is not an object");
        // A missing type reads as the empty text, which matches no kind and ends in the type fault
        // below.
        const std::string type = eng::Read<std::string>(j, "type", "");
        constexpr float kHearing = 24000.0f;  // the highest frequency a clip can hold
        // Bells are handled apart because they take a decay where the other kinds take a duration,
        // a second frequency and an envelope.
        if (type == "bell") {
            OnlyKeys(j, at, {"type", "start", "freq", "amp", "decay", "pan", "harmonics"});
            eng::SoundLayer l =
                eng::SoundSynth::Bell(Number(j, at, "start", false, 0.0f, -length, length),
                                      Number(j, at, "freq", true, 0.0f, 1.0f, kHearing),
                                      Number(j, at, "amp", true, 0.0f, 0.0f, 4.0f),
                                      Number(j, at, "decay", true, 0.0f, 0.0001f, 60.0f),
                                      Number(j, at, "pan", false, 0.0f, -1.0f, 1.0f));
            // Read after the bell is made, so that without the key the harmonics Bell gave it
            // remain.
            l.harmonics = Numbers(j, at, "harmonics", 0, l.harmonics);
            return l;
        }
        if (type != "tone" && type != "noise")
            Fail(at + ".type", "is not \"tone\", \"noise\" or \"bell\"");
        eng::SoundLayer l;
        // The two kinds accept different keys: a seed on a tone or a detune on noise is refused
        // instead of being ignored.
        if (type == "noise") {
            l.kind = eng::SoundLayer::Kind::Noise;
            OnlyKeys(j, at, {"type", "start", "dur", "f0", "f1", "amp", "pan", "env", "seed"});
        } else {
            OnlyKeys(j, at,
                     {"type", "start", "dur", "f0", "f1", "amp", "pan", "env", "harmonics",
                      "inharmonic", "vibratoRate", "vibratoDepth", "detune"});
        }
        l.start = Number(j, at, "start", false, 0.0f, -length, length);
        l.dur = Number(j, at, "dur", true, 0.0f, 0.0f, 600.0f);
        l.f0 = Number(j, at, "f0", true, 0.0f, 1.0f, kHearing);
        // Falls back to f0, so f0 must be read before it. A layer with only f0 at 440 runs from
        // 440 to 440, a steady pitch.
        l.f1 = Number(j, at, "f1", false, l.f0, 1.0f, kHearing);
        l.amp = Number(j, at, "amp", true, 0.0f, 0.0f, 4.0f);
        l.pan = Number(j, at, "pan", false, 0.0f, -1.0f, 1.0f);
        // The order in the file is attack, decay, release, swell. A count of 4 makes the four
        // indexes below valid. The list type is declared further down, which is allowed because
        // member bodies see the whole class.
        const SoundEnvelopeList env =
            Numbers(j, at, "env", 4, {l.env.attack, l.env.decay, l.env.release, l.env.swell});
        l.env = {env[0], env[1], env[2], env[3]};
        if (l.kind == eng::SoundLayer::Kind::Noise) {
            auto seed = j.find("seed");
            if (seed == j.end()) Fail(at + ".seed", "is missing");
            // A negative or fractional number is not stored as unsigned, so 3.0 is refused too.
            // The limit keeps the cast exact: 4294967295 passes and 4294967296 does not.
            if (!seed->is_number_unsigned() || seed->get<std::uint64_t>() > 0xffffffffu)
                Fail(at + ".seed", "is not a whole number from 0 to 4294967295");
            l.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
            // Noise ends here; the values below belong to tones, and their keys were refused for
            // noise above.
            return l;
        }
        l.harmonics = Numbers(j, at, "harmonics", 0, l.harmonics);
        l.inharmonic = Number(j, at, "inharmonic", false, 0.0f, 0.0f, 1.0f);
        l.vibratoRate = Number(j, at, "vibratoRate", false, 0.0f, 0.0f, 100.0f);
        l.vibratoDepth = Number(j, at, "vibratoDepth", false, 0.0f, 0.0f, 1.0f);
        l.detune = Number(j, at, "detune", false, 0.0f, -0.5f, 0.5f);
        return l;
    }
    using SoundEnvelopeList = std::vector<float>;

    std::string path_;
};

// One step of the way from a file's root to a value: a key, or an index when key is null.
struct PathStep {
    // Points at the key inside the JSON tree, so a step is valid only while that tree exists
    // unchanged.
    const std::string* key;
    std::size_t index;
};

// "a.b[2].c", as the faults name keys.
std::string PathText(const std::vector<PathStep>& path) {
    std::string at;
    for (const PathStep& step : path) {
        if (step.key) {
            // A dot goes before a key unless the text is still empty; an index gets none. The
            // steps effects, 2, icon give "effects[2].icon".
            if (!at.empty()) at += '.';
            at += *step.key;
        } else {
            at += '[';
            at += std::to_string(step.index);
            at += ']';
        }
    }
    return at;
}

// Every "icon-<name>" text anywhere in `j`, with the key that holds it. The way down is kept as
// steps and written out only for an icon, so the many nodes without one cost no text.
void CollectIcons(const json& j, std::vector<PathStep>& path,
                  std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.starts_with(kIconPrefix))
            out.emplace_back(PathText(path), s.substr(kIconPrefix.size()));
    } else if (j.is_object()) {
        // Walks the stored map itself, whose key strings stay in place during the descent, so the
        // step can point at them without a copy.
        for (const auto& [key, value] : j.get_ref<const json::object_t&>()) {
            path.push_back({&key, 0});
            CollectIcons(value, path, out);
            // Each push is matched by a pop, so the path is back to what it was when the call
            // returns and the caller can use it again.
            path.pop_back();
        }
    } else if (j.is_array()) {
        const json::array_t& list = j.get_ref<const json::array_t&>();
        for (std::size_t i = 0; i < list.size(); ++i) {
            path.push_back({nullptr, i});
            CollectIcons(list[i], path, out);
            path.pop_back();
        }
    }
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Keeps the first fault only.
void Note(std::string& fault, std::string text) {
    if (fault.empty()) fault = std::move(text);
}

// The object under `key`, or null with a fault.
const json* Section(const json& j, const char* file, const char* key, std::string& fault) {
    // On a value that is not an object find gives end, so a file with the wrong root also ends in
    // the fault below.
    auto it = j.find(key);
    if (it != j.end() && it->is_object()) return &*it;
    Note(fault, std::string(file) + ": " + key + " is missing or not an object");
    return nullptr;
}

// What this content folder's sound and icon data reads as, kept until the content changes:
// the start checks it, lists its names and hands it to the engine, and each would read it anew.
struct EngineDataRead {
    unsigned long generation = 0;
    bool read = false;
    eng::SoundRecipes recipes;
    std::string recipesFault;
    eng::IconTable icons;
    std::string iconsFault;
};

}  // namespace

eng::SoundRecipes ReadSoundRecipes(const json& sounds, std::string& fault) {
    eng::SoundRecipes recipes;
    // Without the section there is nothing to go through; the fault is set and the empty result
    // returned.
    const json* section = Section(sounds, kSoundsFile, "recipes", fault);
    if (!section) return recipes;
    for (const auto& [name, recipe] : section->items()) {
        try {
            // The right side is evaluated before the entry is made, so a recipe that throws leaves
            // no empty entry under its name.
            recipes[name] = RecipeReader("recipes." + name).Recipe(recipe);
        } catch (const std::string& text) {
            Note(fault, text);
        }
    }
    return recipes;
}

eng::IconTable ReadIcons(const json& icons, std::string& fault) {
    eng::IconTable table;
    const json* section = Section(icons, kIconsFile, "icons", fault);
    if (!section) return table;
    for (const auto& [name, picture] : section->items()) {
        // An entry that is no text or names an unknown picture is noted and left out, and the loop
        // goes on with the others.
        if (!picture.is_string())
            Note(fault, std::string(kIconsFile) + ": icons." + name + " is not a picture's name");
        else if (!table.Add(name, picture.get<std::string>()))
            Note(fault, std::string(kIconsFile) + ": icons." + name + " names the picture " +
                            Quoted(picture.get<std::string>()) +
                            ", which the painter does not draw");
    }
    return table;
}

namespace {
// The reference leads to one static object that a later call overwrites once the content has
// changed, so callers should not hold it across a change of content.
const EngineDataRead& ReadEngineData() {
    static EngineDataRead kept;
    if (kept.read && kept.generation == eng::Content::Generation()) return kept;
    // Note keeps the first fault it is given, so an old one left here would hide those of the new
    // content.
    kept.recipesFault.clear();
    kept.iconsFault.clear();
    kept.recipes = ReadSoundRecipes(eng::Content::Get("sounds"), kept.recipesFault);
    kept.icons = ReadIcons(eng::Content::Get("icons"), kept.iconsFault);
    // Marked only after both readings: if one throws, the old mark stays and the next call reads
    // again.
    kept.generation = eng::Content::Generation();
    kept.read = true;
    return kept;
}
}  // namespace

// Entries left out as faulty are missing here too, so content that names one of them is refused by
// the readers that check names.
KnownNames KnownEngineNames() {
    const EngineDataRead& data = ReadEngineData();
    KnownNames names;
    for (const auto& [name, recipe] : data.recipes)
        names.sounds.push_back(name);
    // Content names icons as their sprites, "icon-<name>".
    for (const std::string& icon : data.icons.Names())
        names.icons.push_back("icon-" + icon);
    return names;
}

std::string CheckEngineData() {
    const EngineDataRead& data = ReadEngineData();
    const json& sounds = eng::Content::Get("sounds");
    const eng::SoundRecipes& recipes = data.recipes;
    // Reported first, because a recipe dropped as faulty would otherwise show up below as one that
    // is not defined, hiding the real cause.
    if (!data.recipesFault.empty()) return data.recipesFault;
    const std::string soundsAt = std::string(kSoundsFile) + ": ";
    // The transparent comparison lets the set be searched with a string_view without building a
    // string for each name.
    std::set<std::string, std::less<>> effects;
    if (auto list = sounds.find("effects"); list != sounds.end() && list->is_array()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            const std::string name = eng::Read<std::string>(e, "name", "");
            // An effect without a sound of its own plays the recipe of its own name: "Click" alone
            // means the recipe "Click".
            const std::string sound = eng::Read<std::string>(e, "sound", name);
            if (!recipes.contains(sound))
                return soundsAt + "effects[" + std::to_string(i) + "] plays the sound " +
                       Quoted(sound) + ", which recipes does not define";
            effects.insert(name);
        }
    }
    // This also covers a missing effects list: the set is then empty and the first name, "Click",
    // is reported.
    for (std::string_view name : kGameEffects)
        if (!effects.contains(name))
            return soundsAt + "effects has no " + Quoted(name) + ", which the game plays";
    if (!recipes.contains(kGameMusic))
        return soundsAt + "recipes has no " + Quoted(kGameMusic) + ", the game's music";

    const eng::IconTable& icons = data.icons;
    if (!data.iconsFault.empty()) return data.iconsFault;
    const std::string undefined = ", which " + std::string(kIconsFile) + " does not define";
    for (std::string_view name : kGameIcons)
        if (!icons.Has(name))
            return std::string(kIconsFile) + ": icons has no " + Quoted(name) +
                   ", which the game shows";
    // Every content file, in name order, so the report is the same on every machine.
    std::set<std::string> files;
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Content::Directory(), ec))
        if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
    std::vector<PathStep> path;
    std::vector<std::pair<std::string, std::string>> used;
    for (const std::string& file : files) {
        // Emptied for each file so that a fault is reported under the file that holds it; the path
        // needs no clearing, as the walk leaves it empty.
        used.clear();
        CollectIcons(eng::Content::Get(file), path, used);
        for (const auto& [key, name] : used)
            if (!icons.Has(name))
                return "content/" + file + ".json: " + key + " names the icon " + Quoted(name) +
                       undefined;
    }
    return "";
}

// A fault does not stop the installation, so the entries that read well are still available to the
// engine.
void InstallEngineData(eng::Engine& engine) {
    const EngineDataRead& data = ReadEngineData();
    eng::SoundSynth::SetRecipes(data.recipes);
    // The engine gets its own copy of the table, so a later reading of changed content does not
    // alter the one in use.
    engine.SetService<eng::IconTable>(std::make_shared<eng::IconTable>(data.icons));
    // One fault is logged at most, with the recipes' before the icons'.
    const std::string& fault = !data.recipesFault.empty() ? data.recipesFault : data.iconsFault;
    if (!fault.empty()) eng::Log::Error(fault);
}

}  // namespace scenes
