#pragma once
// Splitting of saved list texts.
#include <string>
#include <string_view>
#include <vector>

namespace progression {

// Every part between separators, empty ones included ("1,,2" gives "1", "", "2").
inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace progression
