#pragma once
// What must hold of a running game at any moment between commands, whatever was done to it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/save/TaggedStore.h"

namespace eng {
class Engine;
}

namespace reliability {

// Every number in the game's `state` is finite, and none is negative except where the game
// uses negatives itself (-1 for "none", directions).
void CheckStateNumbers(const nlohmann::json& state, std::vector<std::string>& faults);

// The play scene's books balance: each planet on the board is held by exactly one node and
// that node is its own; no ring holds more than its capacity, a locked ring holds nothing;
// the sun's progress is the mass in the rings; the ledger's rate is the sum over the orbiting
// planets. Scenes without a board pass.
void CheckPlayScene(eng::Engine& engine, std::vector<std::string>& faults);

// Both of the above.
std::vector<std::string> CheckGame(eng::Engine& engine, const nlohmann::json& state);

// The save as it would be written now, without writing it, and with the save manager's marks
// left out (the time of writing moves on its own; the start scene follows the scene). Without
// `carried`, only what the scene's saved objects write, not the tags of the other scene that the
// file carries along.
eng::TaggedStore SavedStore(eng::Engine& engine, bool carried = true);

// `loaded` with what a start legitimately moves put back to `saved`, so a comparison sees all
// else: the first frame after the load may run a running extra boost (ExtraBoostData
// "kind,seconds") up to `frame` seconds on, or end it when it had less than that left; and on a
// new day the daily streak (the second number of "rewards") moves on or starts over; with no
// boost, its seconds; a finished tutorial step waiting for its "continue" ("2:0,1,2") resumes at
// a step not yet done, with the same steps done; on a new day a daily reward comes to wait
// ("dailyWaiting" false to true); and after more than 120 seconds `away` the Welcome Back offer
// ("returnOffer", its counted seconds) opens or grows by at most that time.
eng::TaggedStore WithoutStartMoves(const eng::TaggedStore& saved, eng::TaggedStore loaded,
                                   double frame, bool newDay, double away = 0.0);

// The tags that differ from `a` to `b`, each with both values (" tag 'old' -> 'new'"); tags only
// `b` has count when `added` is true. Empty when they are the same.
std::string StoreDifferences(const eng::TaggedStore& a, const eng::TaggedStore& b,
                             bool added = true);

}  // namespace reliability
