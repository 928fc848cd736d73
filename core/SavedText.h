#pragma once
// Reading the game's saved list texts: a bad entry costs that entry alone, and every value is
// checked against what the game itself can produce before an owner takes it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveDataWrapper.h"

namespace saved {

// Every part between separators, empty ones included ("1,,2" gives "1", "", "2"). The views
// point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// `entry` split at `separator` into exactly `count` fields, or false.
bool Fields(std::string_view entry, char separator, std::size_t count,
            std::vector<std::string_view>& out);

// A whole number in [lo, hi].
bool Whole(std::string_view text, int lo, int hi, int& out);
// A finite amount of at least `min` (never negative); minus zero reads as zero.
bool Amount(std::string_view text, double& out, double min = 0.0);
bool Amount(std::string_view text, float& out, float min = 0.0f);
// The same checks for a value already read as a double.
bool Amount(double value, double& out, double min = 0.0);

// The text under `tag`, or false when the tag is missing or (logged) holds no text.
bool Text(const LoadDataWrapper& data, const std::string& tag, std::string& out);

// "Saved <tag> value "<value>" is not valid; <fallback>."
void LogBadValue(std::string_view tag, std::string_view value, std::string_view fallback);

// Hands every non-empty entry of `text` (split at `separator`) to `parse`, in order. An entry
// that `parse` refuses (returns false) is logged and skipped; the others still load. Returns
// how many entries were skipped.
template <class Parse>
int ForEachEntry(std::string_view tag, std::string_view text, char separator, Parse&& parse) {
    int skipped = 0;
    for (std::string_view entry : Split(text, separator)) {
        if (entry.empty()) continue;
        if (parse(entry)) continue;
        LogBadValue(tag, entry, "that entry was skipped");
        ++skipped;
    }
    return skipped;
}

}  // namespace saved
