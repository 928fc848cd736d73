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
            if (std::filesystem::is_regular_file(p / "planets.json", ec)) return Dir() = std::filesystem::weakly_canonical(p, ec);
    }
#ifdef PELLION_SOURCE_DIR
    return Dir() = std::filesystem::path(PELLION_SOURCE_DIR) / "content";
#else
    return Dir() = "content";
#endif
}

std::filesystem::path Content::Find(const std::string& relative) { return Directory() / relative; }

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

void Content::Override(const std::string& name, nlohmann::json data) { Overrides()[name] = std::move(data); }
void Content::ClearOverrides() { Overrides().clear(); }

}  // namespace eng
