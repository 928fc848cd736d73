/*
 * Accepts or refuses a link by its scheme, the start of its host and its characters; it does not
 * parse the rest.
 */
#include "platform/services/WebLink.h"

#include <algorithm>
#include <cctype>

namespace eng {

bool IsWebLink(const std::string& link) {
    std::string lower(link.size(), '\0');
    std::transform(link.begin(), link.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t rest = 0;
    if (lower.starts_with("https://"))
        rest = 8;
    else if (lower.starts_with("http://"))
        rest = 7;
    else
        return false;
    if (rest >= link.size() || link[rest] == '/') return false;
    return std::none_of(link.begin(), link.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace eng
