#include "app/Locators.h"

#include "platform/save/NumberText.h"

namespace app {

bool Locate(eng::Engine& engine, const std::string& spec, eng::vec2& screen, std::string& error) {
    auto colon = spec.find(':');
    std::string kind = spec.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : spec.substr(colon + 1);
    if (kind == "screen") {
        auto comma = arg.find(',');
        float x = 0, y = 0;
        if (comma == std::string::npos || !eng::ParseFloat(arg.substr(0, comma), x) ||
            !eng::ParseFloat(arg.substr(comma + 1), y)) {
            error = "screen point must read screen:X,Y, not '" + spec + "'";
            return false;
        }
        screen = eng::vec2(x, static_cast<float>(engine.screenHeight) - y);
        return true;
    }
    error = "unknown drag point '" + spec + "' (node:ID, orbit:K, trash or screen:X,Y)";
    return false;
}

bool LocateSpinner(eng::Engine&, eng::vec2&, std::string& error) {
    error = "there is no spinner in this scene";
    return false;
}

}  // namespace app
