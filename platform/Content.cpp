#include "platform/Content.h"

#include <cstdlib>
#include <fstream>

#include "platform/Log.h"

namespace eng {
namespace {
std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}
std::map<std::string, nlohmann::json>& Overrides() {
    static std::map<std::string, nlohmann::json> o;
    return o;
}
}  // namespace

std::map<std::string, nlohmann::json>& Content::Cache() {
    static std::map<std::string, nlohmann::json> cache;
    return cache;
}

void Content::SetDirectory(const std::filesystem::path& dir) {
    Dir() = dir;
    Cache().clear();
}

std::filesystem::path Content::Directory() {
    if (!Dir().empty()) return Dir();
    std::error_code ec;
    if (const char* env = std::getenv("PELLION_CONTENT"))
        if (std::filesystem::is_directory(env, ec)) return Dir() = env;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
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

const nlohmann::json& Content::Get(const std::string& name) {
    auto o = Overrides().find(name);
    if (o != Overrides().end()) return o->second;
    auto it = Cache().find(name);
    if (it != Cache().end()) return it->second;
    nlohmann::json data = nlohmann::json::object();
    std::filesystem::path file = Directory() / (name + ".json");
    std::ifstream in(file);
    if (!in) {
        Log::Error("Content file missing: " + file.string());
    } else {
        try {
            data = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        } catch (const std::exception& e) {
            Log::Error("Content file " + file.string() + " is broken: " + e.what());
            data = nlohmann::json::object();
        }
    }
    return Cache()[name] = std::move(data);
}

void Content::Override(const std::string& name, nlohmann::json data) {
    Overrides()[name] = std::move(data);
}
void Content::ClearOverrides() {
    Overrides().clear();
}

namespace {
// The numbers of an array under `key`, when there are at least `min` of them.
bool Numbers(const nlohmann::json& j, const char* key, std::size_t min, float* out,
             std::size_t max) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < min) return false;
    for (std::size_t i = 0; i < it->size() && i < max; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}
}  // namespace

glm::vec4 ReadColor(const nlohmann::json& j, const char* key, glm::vec4 fallback,
                    float defaultAlpha) {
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

}  // namespace eng
