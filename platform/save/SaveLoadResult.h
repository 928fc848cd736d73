#pragma once

#include <string>
#include <vector>

namespace eng {

// What a load found. `problems` holds one readable line per file that could not be used; the
// caller logs them and, for Source::None, tells the player and starts fresh.
struct SaveLoadResult {
    enum class Source { None, Main, Backup };
    Source source = Source::None;
    bool movedAside = false;
    std::string movedAsidePath;
    std::vector<std::string> problems;
};

}  // namespace eng
