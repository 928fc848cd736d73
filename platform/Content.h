#pragma once
// Authored data from content/ (JSON files), read once and cached. The folder is found from
// --content-dir, the PELLION_CONTENT variable, next to the program, or the source tree.
#include <filesystem>
#include <map>
#include <string>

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

}  // namespace eng
