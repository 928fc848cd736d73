/*
 * Converts stages to text and back through one shared table, so a name produced in one direction
 * can be parsed in the other.
 */
#include "tutorial/TutorialStage.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr std::array<std::pair<TutorialStage, std::string_view>, 11> kNames{{
    {TutorialStage::None, "None"},
    {TutorialStage::Spawning, "Spawning"},
    {TutorialStage::Merging, "Merging"},
    {TutorialStage::AddingToOrbit, "AddingToOrbit"},
    {TutorialStage::Mass, "Mass"},
    {TutorialStage::Spaceship, "Spaceship"},
    {TutorialStage::Wormhole, "Wormhole"},
    {TutorialStage::SpinnerOpen, "SpinnerOpen"},
    {TutorialStage::ReturnFromOrbit, "ReturnFromOrbit"},
    {TutorialStage::SpinnerSpin, "SpinnerSpin"},
    {TutorialStage::All, "All"},
}};

// Matches whole words exactly: case counts and spaces are not trimmed, so "merging" fails.
bool ParseOne(std::string_view word, TutorialStage& out) {
    for (const auto& [stage, name] : kNames)
        if (name == word) {
            out = stage;
            return true;
        }
    return false;
}

}  // namespace

std::string TutorialStageName(TutorialStage stage) {
    for (const auto& [value, name] : kNames)
        if (value == stage) return std::string(name);
    return "None";
}

// Splits the text at bars and ORs the parts, so "Spawning|Merging" gives 1 | 2 = 3. An empty part,
// as in "Spawning|", fails. The mask is stored last, so a failure leaves out unchanged.
bool ParseTutorialStage(const std::string& text, TutorialStage& out) {
    TutorialStage mask = TutorialStage::None;
    std::string_view rest(text);
    if (rest.empty()) return false;
    while (true) {
        std::size_t bar = rest.find('|');
        TutorialStage one;
        if (!ParseOne(rest.substr(0, bar), one)) return false;
        mask = mask | one;
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    out = mask;
    return true;
}
