/*
 * Maps names to picture numbers, with 0 kept for "no picture". Add resolves a shape name through
 * the fixed list and stores only the number, so looking up a name later does not search that list.
 * Each table also carries an id from a process-wide counter, and constructing, copying or
 * assigning draws a new one.
 */
#include "platform/ui/IconTable.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::uint64_t NextId() {
    // Atomic, so tables built on different threads cannot draw the same id.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

IconTable::IconTable() : id_(NextId()) {}

IconTable::IconTable(const IconTable& other) : names_(other.names_), id_(NextId()) {}

IconTable& IconTable::operator=(const IconTable& other) {
    // Assigning a table to itself changes no names, so it keeps its id.
    if (this != &other) {
        names_ = other.names_;
        id_ = NextId();
    }
    return *this;
}

// An entry put in the middle would shift the number of every later one, so the list and the shader
// have to change together.
const std::vector<std::string_view>& IconTable::Pictures() {
    // In the order of the shapes in the icon bake shader (UiShaderSource.h), which starts at 1.
    static const std::vector<std::string_view> pictures = {
        "star",        "plus",       "cross",        "check",      "padlock",      "play",
        "arrow-right", "arrow-left", "arrow-up",     "arrow-down", "chevron-left", "chevron-right",
        "heart",       "gear",       "ringed-ball",  "rays",       "clock",        "gift",
        "target",      "orb",        "ring-dot",     "drop",       "bolt",         "bag",
        "bin",         "info",       "screen-play",  "rocket",     "coin",         "bubble",
        "vortex",      "menu",       "double-arrow", "house",      "speaker",
    };
    return pictures;
}

int IconTable::PictureNumber(std::string_view picture) {
    const auto& all = Pictures();
    auto it = std::find(all.begin(), all.end(), picture);
    // "star" at index 0 gives 1 and "check" at index 3 gives 4.
    return it == all.end() ? 0 : static_cast<int>(it - all.begin()) + 1;
}

bool IconTable::Add(const std::string& name, std::string_view picture) {
    int number = PictureNumber(picture);
    if (number == 0) return false;
    // A name given before is pointed at the new picture.
    names_[name] = number;
    return true;
}

int IconTable::Number(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? 0 : it->second;
}

std::vector<std::string> IconTable::Names() const {
    std::vector<std::string> out;
    out.reserve(names_.size());
    for (const auto& [name, number] : names_)
        out.push_back(name);
    return out;
}

}  // namespace eng
