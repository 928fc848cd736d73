/*
 * Converts game states to text and back through one table of names. Both directions walk that
 * table, so a combination written by GameStateName can be read by ParseGameState.
 */
#include "core/GameState.h"

#include <array>
#include <utility>

namespace {
// A new single state needs an entry here and a larger array size; without one it prints as a
// number and fails to parse. Table order is also the order of names in a combination.
constexpr std::array<std::pair<GameState, const char*>, 14> kNames{{
    {GameState::Game, "Game"},
    {GameState::DraggingPlanet, "DraggingPlanet"},
    {GameState::Shop, "Shop"},
    {GameState::Bonus, "Bonus"},
    {GameState::Return, "Return"},
    {GameState::PlanetUnlock, "PlanetUnlock"},
    {GameState::Options, "Options"},
    {GameState::SpinningPlanet, "SpinningPlanet"},
    {GameState::SplashScreen, "SplashScreen"},
    {GameState::DailyReward, "DailyReward"},
    {GameState::Upgrading, "Upgrading"},
    {GameState::Feedback, "Feedback"},
    {GameState::Blackhole, "Blackhole"},
    {GameState::UpgradeSummary, "UpgradeSummary"},
}};
}

std::string GameStateName(GameState state) {
    if (state == GameState::None) return "None";
    // All has every bit set, so without this case it would list every name.
    if (state == GameState::All) return "All";
    for (auto& [v, n] : kNames)
        if (v == state) return n;
    std::string out;
    auto bits = static_cast<std::int32_t>(state);
    for (auto& [v, n] : kNames)
        if (bits & static_cast<std::int32_t>(v)) {
            if (!out.empty()) out += ", ";
            out += n;
        }
    // 5 gives "Game, Shop". 16384 matches no name and gives "16384", while 16385 gives just
    // "Game".
    return out.empty() ? std::to_string(bits) : out;
}

// Leaves out untouched on failure. "Game| Shop" splits into "Game" and " Shop", which is trimmed,
// and the bits 1 and 4 make 5.
bool ParseGameState(const std::string& text, GameState& out) {
    std::int32_t bits = 0;
    std::size_t start = 0;
    bool any = false;
    // After a trailing separator start equals the size; that last empty part is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("|,", start);
        std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!part.empty() && part.front() == ' ')
            part.erase(part.begin());
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (!part.empty()) {
            bool found = false;
            if (part == "All") {
                bits = -1;
                found = true;
            } else if (part == "None") {
                found = true;
            }
            for (auto& [v, n] : kNames)
                if (part == n) {
                    bits |= static_cast<std::int32_t>(v);
                    found = true;
                }
            if (!found) return false;
            // Tracked apart from bits, because "None" is valid yet leaves bits at 0, while blank
            // text must fail.
            any = true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!any) return false;
    out = static_cast<GameState>(bits);
    return true;
}
