/*
 * Loads JSON files by name from one content folder and hands out their data, either raw or through
 * checked views. Content::Get layers its answer: a replacement wins, then the shipped file patched
 * with an override, then the shipped file alone, the last two being cached. The Read functions
 * turn bad or missing values into a fallback, while ContentNode throws a ContentError that names
 * the file and the path of the key. Nodes point into the JSON they were given and share one record
 * of what has been read, which RefuseUnread compares with the data once the readers are done.
 */
#include "platform/Content.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <sstream>

#include "platform/AnimationCurve.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace eng {
namespace {
// A static inside a function is built on first use, so other static initialisers may call in here
// in any order. The path stays empty until SetDirectory or the search in Directory fills it.
std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}
// Kept apart from the caches: a change of folder drops the loaded files but leaves the patches in
// force.
std::map<std::string, nlohmann::json>& Overrides() {
    static std::map<std::string, nlohmann::json> o;
    return o;
}
// Whole files given in place of the shipped ones.
std::map<std::string, nlohmann::json>& Replacements() {
    static std::map<std::string, nlohmann::json> r;
    return r;
}
// The shipped files with the overrides patched on.
std::map<std::string, nlohmann::json>& Patched() {
    static std::map<std::string, nlohmann::json> p;
    return p;
}
unsigned long& GenerationCounter() {
    static unsigned long generation = 0;
    return generation;
}
}  // namespace

unsigned long Content::Generation() {
    return GenerationCounter();
}

std::map<std::string, nlohmann::json>& Content::Cache() {
    static std::map<std::string, nlohmann::json> cache;
    return cache;
}

// Both caches were made from the old folder, so they go together, and references that Get returned
// from them dangle from here on. Overrides and replacements stay and apply to the new folder.
void Content::SetDirectory(const std::filesystem::path& dir) {
    Dir() = dir;
    ++GenerationCounter();
    Cache().clear();
    Patched().clear();
}

// The first answer found is stored, so the search runs once. Setting an empty path makes the next
// call search again.
std::filesystem::path Content::Directory() {
    if (!Dir().empty()) return Dir();
    std::error_code ec;
    // A value that does not name an existing directory is passed over and the search goes on.
    if (const char* env = std::getenv("PELLION_CONTENT"))
        if (std::filesystem::is_directory(env, ec)) return Dir() = env;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program in /a/build/bin this tries /a/build/bin/content, /a/build/content,
        // /a/content, /content and /a/build/share/pellion/content. The file planets.json is the
        // marker that tells the real folder from another one called content.
        for (auto p : {exe.parent_path() / "content", exe.parent_path() / "../content",
                       exe.parent_path() / "../../content", exe.parent_path() / "../../../content",
                       exe.parent_path() / "../share/pellion/content"})
            if (std::filesystem::is_regular_file(p / "planets.json", ec))
                return Dir() = std::filesystem::weakly_canonical(p, ec);
    }
#ifdef PELLION_SOURCE_DIR
    return Dir() = std::filesystem::path(PELLION_SOURCE_DIR) / "content";
#else
    return Dir() = "content";
#endif
}

std::filesystem::path Content::Find(const std::string& relative) {
    return Directory() / relative;
}

namespace {
// content/<name>.json as shipped, read once.
const nlohmann::json& Shipped(std::map<std::string, nlohmann::json>& cache,
                              const std::filesystem::path& dir, const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // A failed load is cached as this empty object too, so a missing or broken file is logged once
    // and not at each request.
    nlohmann::json data = nlohmann::json::object();
    std::filesystem::path file = dir / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Content file missing: " + file.string());
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        try {
            data = ParseJsonText(text.str());
        } catch (const std::exception& e) {
            Log::Error("Content file " + file.string() + " is broken: " + e.what());
            data = nlohmann::json::object();
        }
    }
    // Inserting into a std::map does not move its other entries, so the returned reference
    // survives later loads and ends when the cache is cleared.
    return cache[name] = std::move(data);
}
}  // namespace

const nlohmann::json& Content::Get(const std::string& name) {
    auto r = Replacements().find(name);
    if (r != Replacements().end()) return r->second;
    auto o = Overrides().find(name);
    if (o == Overrides().end()) return Shipped(Cache(), Directory(), name);
    auto p = Patched().find(name);
    if (p != Patched().end()) return p->second;
    // This is a copy on purpose: patching the cached file itself would lose the shipped values
    // that ClearOverrides or another Override has to start from.
    nlohmann::json data = Shipped(Cache(), Directory(), name);
    // A shipped {"a":1,"b":{"c":2,"d":3}} with the override {"a":null,"b":{"c":5}} gives
    // {"b":{"c":5,"d":3}}. If either side is not an object there are no keys to merge, and the
    // override stands for the whole file.
    if (data.is_object() && o->second.is_object())
        data.merge_patch(o->second);
    else
        data = o->second;
    return Patched()[name] = std::move(data);
}

// A second override for the same name takes the place of the first and does not add to it. The
// patched copy is erased so that Get builds it anew.
void Content::Override(const std::string& name, nlohmann::json data) {
    Overrides()[name] = std::move(data);
    Patched().erase(name);
    ++GenerationCounter();
}
// The patched copy may stay, because Get looks at replacements before it.
void Content::Replace(const std::string& name, nlohmann::json data) {
    Replacements()[name] = std::move(data);
    ++GenerationCounter();
}
void Content::ClearOverrides() {
    Replacements().clear();
    Overrides().clear();
    Patched().clear();
    ++GenerationCounter();
}

namespace {
// The numbers of `list`, when it is an array of at least `min` (up to `max` read).
bool ListNumbers(const nlohmann::json& list, std::size_t min, float* out, std::size_t max) {
    // On failure some of `out` may already be written, so callers use it only after true. Slots
    // beyond the end of the list keep what the caller put there, which is how a default alpha
    // survives; entries beyond `max` are ignored.
    if (!list.is_array() || list.size() < min) return false;
    for (std::size_t i = 0; i < list.size() && i < max; ++i) {
        if (!list[i].is_number()) return false;
        out[i] = list[i].get<float>();
    }
    return true;
}

// The numbers of an array under `key`, when there are at least `min` of them.
bool Numbers(const nlohmann::json& j, const char* key, std::size_t min, float* out,
             std::size_t max) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    return it != j.end() && ListNumbers(*it, min, out, max);
}

// Three or four numbers, read into v.
bool ColorNumbers(const nlohmann::json& list, float* v) {
    // The size test refuses a fifth number, which ListNumbers alone would skip without complaint.
    return list.size() <= 4 && ListNumbers(list, 3, v, 4);
}
}  // namespace

glm::vec4 ReadColor(const nlohmann::json& j, const char* key, glm::vec4 fallback,
                    float defaultAlpha) {
    // [1, 0.5, 0] leaves v[3] at defaultAlpha. A list of five numbers is accepted here and its
    // last one ignored, unlike in ContentNode::Color.
    float v[4] = {0, 0, 0, defaultAlpha};
    return Numbers(j, key, 3, v, 4) ? glm::vec4(v[0], v[1], v[2], v[3]) : fallback;
}

glm::vec3 ReadVec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
    float v[3] = {0, 0, 0};
    return Numbers(j, key, 3, v, 3) ? glm::vec3(v[0], v[1], v[2]) : fallback;
}

glm::vec2 ReadVec2(const nlohmann::json& j, const char* key, glm::vec2 fallback) {
    float v[2] = {0, 0};
    return Numbers(j, key, 2, v, 2) ? glm::vec2(v[0], v[1]) : fallback;
}

// The node points at the data Content holds, so it must not be used after a call that drops or
// rebuilds that data.
ContentNode ContentNode::File(const std::string& name) {
    return ContentNode("content/" + name + ".json", Content::Get(name));
}

// Starts a fresh record of reads, while the private constructor joins an existing one. `j` must
// outlive this node and the nodes read from it.
ContentNode::ContentNode(std::string file, const nlohmann::json& j, std::string path)
    : reads_(std::make_shared<Reads>()), j_(&j), path_(std::move(path)) {
    reads_->file = std::move(file);
}

const nlohmann::json& ContentNode::Json() const {
    // Values are recorded by address, so the JSON must not be changed or moved between reading and
    // RefuseUnread.
    reads_->whole.insert(j_);
    return *j_;
}

namespace {
bool IsNote(const std::string& key) {
    // rfind with position 0 is a prefix test: "comment_speed" is a note, "comments" is an ordinary
    // key.
    return key == "comment" || key.rfind("comment_", 0) == 0;
}
}  // namespace

// Searches depth first and returns the path of the first unread key, or an empty string when there
// is none.
std::string ContentNode::FirstUnread(const nlohmann::json& j, const std::string& path) const {
    if (reads_->whole.count(&j) != 0) return "";
    // Joins like KeyPath: "hud" and "margin" give "hud.margin", "list" and "[2]" give "list[2]".
    const auto join = [&path](const std::string& key) {
        return path.empty() || key[0] == '[' ? path + key : path + "." + key;
    };
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsNote(it.key())) continue;
            // An untaken key is reported at once, a taken one is searched further. With
            // {"hud":{"gap":2,"margin":4}}, reading just At("hud").Int("margin") yields "hud.gap".
            if (reads_->taken.count(&*it) == 0) return join(it.key());
            if (std::string deeper = FirstUnread(*it, join(it.key())); !deeper.empty())
                return deeper;
        }
    } else if (j.is_array()) {
        // Entries read one by one are searched; a list read whole (numbers, a curve) is done.
        for (std::size_t i = 0; i < j.size(); ++i)
            if (reads_->taken.count(&j[i]) != 0)
                if (std::string deeper = FirstUnread(j[i], join("[" + std::to_string(i) + "]"));
                    !deeper.empty())
                    return deeper;
    }
    return "";
}

// Call it after the last read, since a key that would be read later counts as unknown here.
void ContentNode::RefuseUnread() const {
    const std::string key = FirstUnread(*j_, path_);
    if (key.empty()) return;
    throw ContentError(reads_->file + ": " + key + ": unknown key (nothing in the game reads it)");
}

std::string ContentNode::KeyPath(const std::string& key) const {
    if (path_.empty()) return key;
    if (key.empty() || key[0] == '[') return path_ + key;
    return path_ + "." + key;
}

void ContentNode::Fail(const std::string& key, const std::string& what) const {
    // For the root node with an empty key the path is empty, and the message goes straight from
    // the file name to the fault.
    const std::string at = KeyPath(key);
    throw ContentError(reads_->file + ": " + (at.empty() ? "" : at + ": ") + what);
}

// A null counts as absent, just as in Need. Asking does not mark the key as taken, so a key that
// is merely tested still counts as unread.
bool ContentNode::Has(const char* key) const {
    return j_->is_object() && j_->contains(key) && !(*j_)[key].is_null();
}

// The readers that take a key pass through here, which gives them the same missing-key fault and
// the same record of reads. Fail does not return, so the iterator is valid below it.
const nlohmann::json& ContentNode::Need(const char* key) const {
    if (!j_->is_object()) Fail("", "not an object");
    auto it = j_->find(key);
    if (it == j_->end() || it->is_null()) Fail(key, "missing");
    reads_->taken.insert(&*it);
    return *it;
}

ContentNode ContentNode::At(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_object()) Fail(key, "not an object");
    // The child shares reads_, so what is read through it counts when RefuseUnread is called on
    // the parent.
    return ContentNode(reads_, v, KeyPath(key));
}

ContentNode ContentNode::List(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_array()) Fail(key, "not a list");
    return ContentNode(reads_, v, KeyPath(key));
}

ContentNode ContentNode::Item(std::size_t i) const {
    if (!j_->is_array() || i >= j_->size()) Fail("[" + std::to_string(i) + "]", "missing");
    // Marking the entry is what makes FirstUnread look inside it; list entries without a mark are
    // skipped there.
    reads_->taken.insert(&(*j_)[i]);
    return ContentNode(reads_, (*j_)[i], KeyPath("[" + std::to_string(i) + "]"));
}

std::size_t ContentNode::Count(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_array()) Fail(key, "not a list");
    return v.size();
}

double ContentNode::Number(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_number()) Fail(key, "not a number");
    const double d = v.get<double>();
    // Data handed over from code can hold NaN or infinity, and both pass is_number.
    if (!std::isfinite(d)) Fail(key, "not a finite number");
    return d;
}

int ContentNode::Int(const char* key) const {
    const nlohmann::json& v = Need(key);
    // A value written as 3.0 is stored as floating point and is refused here, even though it is
    // whole.
    if (!v.is_number_integer()) Fail(key, "not a whole number");
    const auto i = v.get<long long>();
    // Compared as long long before narrowing: 3000000000 is reported and does not wrap to a
    // negative int.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        Fail(key, "out of range");
    return static_cast<int>(i);
}

bool ContentNode::Bool(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_boolean()) Fail(key, "not true or false");
    return v.get<bool>();
}

std::string ContentNode::String(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_string()) Fail(key, "not a text");
    return v.get<std::string>();
}

std::vector<double> ContentNode::Numbers(const char* key, std::size_t count) const {
    const nlohmann::json& v = Need(key);
    // The count must match exactly, so Vec3 refuses two numbers as well as four.
    if (!v.is_array() || v.size() != count)
        Fail(key, "not a list of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const nlohmann::json& n : v) {
        if (!n.is_number() || !std::isfinite(n.get<double>()))
            Fail(key, "not a list of " + std::to_string(count) + " numbers");
        out.push_back(n.get<double>());
    }
    return out;
}

std::vector<std::string> ContentNode::Strings(const char* key) const {
    const nlohmann::json& v = Need(key);
    if (!v.is_array()) Fail(key, "not a list of texts");
    std::vector<std::string> out;
    for (const nlohmann::json& n : v) {
        if (!n.is_string()) Fail(key, "not a list of texts");
        out.push_back(n.get<std::string>());
    }
    return out;
}

glm::vec4 ContentNode::Color(const char* key, float defaultAlpha) const {
    float v[4] = {0, 0, 0, defaultAlpha};
    if (!ColorNumbers(Need(key), v)) Fail(key, "not a colour [r, g, b(, a)]");
    return glm::vec4(v[0], v[1], v[2], v[3]);
}

// For a value without a key of its own, such as an entry reached through Item, which has already
// marked it as taken.
glm::vec4 ContentNode::ColorHere(float defaultAlpha) const {
    float v[4] = {0, 0, 0, defaultAlpha};
    if (!ColorNumbers(*j_, v)) Fail("", "not a colour [r, g, b(, a)]");
    return glm::vec4(v[0], v[1], v[2], v[3]);
}

glm::vec3 ContentNode::Vec3(const char* key) const {
    const std::vector<double> v = Numbers(key, 3);
    return glm::vec3(v[0], v[1], v[2]);
}

glm::vec2 ContentNode::Vec2(const char* key) const {
    const std::vector<double> v = Numbers(key, 2);
    return glm::vec2(v[0], v[1]);
}

AnimationCurve ContentNode::Curve(const char* key) const {
    const nlohmann::json& v = Need(key);
    // The whole shape is checked before FromJson sees it, and once `keys` turns false it stays
    // false. [[0, 1], [2, 5, 0, 0]] passes; [0, 1] fails because its entries are not lists, and an
    // empty list fails too.
    bool keys = v.is_array() && !v.empty();
    if (keys)
        for (const nlohmann::json& k : v) {
            keys = keys && k.is_array() && k.size() >= 2 && k.size() <= 4;
            if (keys)
                for (const nlohmann::json& n : k)
                    keys = keys && n.is_number();
        }
    if (!keys) Fail(key, "not a curve [[time, value, inTangent, outTangent], ...]");
    return AnimationCurve::FromJson(v);
}

namespace {
// An empty `key` makes Fail name the node itself, which is how NameHere reports its own value.
std::string CheckName(const ContentNode& node, const std::string& key, std::string name,
                      const std::vector<std::string>& known) {
    if (!known.empty() && std::find(known.begin(), known.end(), name) == known.end())
        node.Fail(key, "unknown name \"" + name + "\"");
    return name;
}
}  // namespace

std::string ContentNode::Name(const char* key, const std::vector<std::string>& known) const {
    return CheckName(*this, key, String(key), known);
}

std::string ContentNode::NameHere(const std::vector<std::string>& known) const {
    if (!j_->is_string()) Fail("", "not a text");
    return CheckName(*this, "", j_->get<std::string>(), known);
}

}  // namespace eng
