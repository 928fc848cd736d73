#pragma once
// Authored data from content/ (JSON files), read once and cached. The folder is found from
// --content-dir, the PELLION_CONTENT variable, next to the program, or the source tree.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace eng {

class AnimationCurve;

class Content {
public:
    static void SetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path Directory();
    // content/<name>.json; an empty object (with a log line) when missing or broken.
    static const nlohmann::json& Get(const std::string& name);
    // Patch a file's data (tests build scenes with their own small numbers): the keys given
    // replace the shipped ones, a null removes one, the rest stay as shipped.
    static void Override(const std::string& name, nlohmann::json data);
    // Give a whole file in place of the shipped one (a key left out is missing).
    static void Replace(const std::string& name, nlohmann::json data);
    static void ClearOverrides();
    static std::filesystem::path Find(const std::string& relative);
    // Changes whenever what Get answers may change (a new folder, an override, a replacement),
    // so a reader can keep what it made of the data until then.
    static unsigned long Generation();

private:
    static std::map<std::string, nlohmann::json>& Cache();
};

// Small readers that fall back to a default when a key is missing or has the wrong type.
template <class T>
T Read(const nlohmann::json& j, const char* key, T fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (...) {
        return fallback;
    }
}

// [r, g, b] or [r, g, b, a] under `key`; a missing alpha reads as defaultAlpha.
glm::vec4 ReadColor(const nlohmann::json& j, const char* key, glm::vec4 fallback,
                    float defaultAlpha = 1.0f);
glm::vec3 ReadVec3(const nlohmann::json& j, const char* key, glm::vec3 fallback);
glm::vec2 ReadVec2(const nlohmann::json& j, const char* key, glm::vec2 fallback);

// One fault in a content file, as one line: "content/economy.json: hud.margin: missing".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A checked view of a value in a content file. Reading a key that is missing or of the wrong
// type throws a ContentError naming the file and the key's path; nothing falls back silently.
class ContentNode {
public:
    // The whole of content/<name>.json.
    static ContentNode File(const std::string& name);
    ContentNode(std::string file, const nlohmann::json& j, std::string path = "");

    // The raw data under this node; taking it counts all of it as read.
    const nlohmann::json& Json() const;
    const std::string& Path() const { return path_; }
    bool Has(const char* key) const;

    // The object or list under `key`; Item(i) is the i-th entry of this list.
    ContentNode At(const char* key) const;
    ContentNode List(const char* key) const;
    ContentNode Item(std::size_t i) const;
    // The number of entries of the list under `key` (a fault when it is not a list).
    std::size_t Count(const char* key) const;

    double Number(const char* key) const;
    float Float(const char* key) const { return static_cast<float>(Number(key)); }
    int Int(const char* key) const;
    bool Bool(const char* key) const;
    std::string String(const char* key) const;
    std::vector<double> Numbers(const char* key, std::size_t count) const;
    std::vector<std::string> Strings(const char* key) const;
    // [r, g, b] or [r, g, b, a]; a missing alpha reads as defaultAlpha.
    glm::vec4 Color(const char* key, float defaultAlpha = 1.0f) const;
    glm::vec4 ColorHere(float defaultAlpha = 1.0f) const;
    glm::vec3 Vec3(const char* key) const;
    glm::vec2 Vec2(const char* key) const;
    AnimationCurve Curve(const char* key) const;
    // A string that must be one of `known`. An empty list accepts any name: the caller
    // knows no list yet.
    std::string Name(const char* key, const std::vector<std::string>& known) const;
    // This value itself must be one of `known` (for entries of a list of names).
    std::string NameHere(const std::vector<std::string>& known) const;

    // Throws a ContentError for `key` under this node ("" for the node itself).
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const;

    // Throws a ContentError naming the first key under this node that no reader has taken
    // (through this node or the nodes read from it). A key "comment" or "comment_..." is a
    // note for the designer and never read.
    void RefuseUnread() const;

private:
    // Shared by a node and the nodes read from it: the readers make hundreds at every start.
    struct Reads {
        std::string file;
        std::unordered_set<const nlohmann::json*> taken;  // values a reader asked for
        std::unordered_set<const nlohmann::json*> whole;  // values taken raw, all of them read
    };
    ContentNode(std::shared_ptr<Reads> reads, const nlohmann::json& j, std::string path)
        : reads_(std::move(reads)), j_(&j), path_(std::move(path)) {}
    const nlohmann::json& Need(const char* key) const;
    std::string KeyPath(const std::string& key) const;
    std::string FirstUnread(const nlohmann::json& j, const std::string& path) const;

    std::shared_ptr<Reads> reads_;
    const nlohmann::json* j_;
    std::string path_;
};

}  // namespace eng
