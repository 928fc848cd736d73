#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// What a load found. `problems` holds one readable line per file that could not be used and per
// tag that was dropped; the caller logs them and, for Source::None, tells the player and starts
// fresh.
struct SaveLoadResult {
    enum class Source { None, Main, Backup };
    Source source = Source::None;
    // Source::None only: the broken main file (or the backup) was moved aside to this path.
    bool movedAside = false;
    std::string movedAsidePath;
    // Every quarantined copy this load made, and how many tags it dropped from the loaded file.
    std::vector<std::string> quarantined;
    std::size_t droppedTags = 0;
    std::vector<std::string> problems;
};

}  // namespace eng
