#pragma once
// Authored data from content/ (JSON files), read once and cached. The folder is found from
// --content-dir, the PELLION_CONTENT variable, next to the program, or the source tree.
#include <filesystem>
#include <map>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace eng {

class Content {
public:
    static void SetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path Directory();
    // content/<name>.json; an empty object (with a log line) when missing or broken.
    static const nlohmann::json& Get(const std::string& name);
    // Override a file's data (tests build scenes with their own small numbers).
    static void Override(const std::string& name, nlohmann::json data);
    static void ClearOverrides();
    static std::filesystem::path Find(const std::string& relative);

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

}  // namespace eng
