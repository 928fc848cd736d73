#pragma once
// A player that never hesitates: it buys the planet with the best yield per price, merges every
// equal pair, keeps the rings full of its heaviest planets, presses the level-up and takes a
// reward. It plays through the headless protocol only, so what it measures is the game a
// person gets. Used to time the first sun levels of the shipped content.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace pace {

struct GreedyOptions {
    // Stop once the sun has reached this level (or its last one).
    int targetLevel = 5;
    // Stop once this much game time has passed.
    double maxGameSeconds = 6.0 * 3600.0;
    // Game time between looks at the board when there is nothing to do.
    double thinkSeconds = 0.25;
    // Saves up for a planet only when the income pays for it within this many seconds;
    // otherwise it buys the best of what is within reach (waiting hours for the best ratio is
    // not what a player does).
    double saveUpSeconds = 30.0;
    // Every command sent, with the game time it was sent at (for finding out why a run stalls).
    std::function<void(double gameSeconds, const std::string& line)> trace;
};

struct LevelUpTime {
    int level = 0;
    double gameSeconds = 0.0;
};

struct GreedyResult {
    std::vector<LevelUpTime> levelUps;
    double endSeconds = 0.0;
    int purchases = 0;
    int merges = 0;
    int placements = 0;
    // Commands the game refused; a healthy run has none.
    std::vector<std::string> errors;
    // The last look at the game, to see where a run stopped.
    nlohmann::json lastState;
};

class GreedyPlayer {
public:
    // Sends one protocol line and returns its JSON answer.
    using Send = std::function<nlohmann::json(const std::string&)>;

    GreedyPlayer(Send send, GreedyOptions options);
    GreedyResult Play();

private:
    nlohmann::json Do(const std::string& line);
    bool PressLabelled(const std::function<bool(const nlohmann::json&)>& match);
    bool ChooseReward(const nlohmann::json& panel);
    bool MergePair(const nlohmann::json& state);
    bool FillRing(const nlohmann::json& state);
    bool MergeIntoGrid(const nlohmann::json& state);
    bool MakeRoom(const nlohmann::json& state);
    bool Buy(const nlohmann::json& state);

    Send send_;
    GreedyOptions options_;
    GreedyResult result_;
    double now_ = 0.0;
};

// A fresh game (in a temporary data folder, with `options`' content and seed) played by the
// greedy player through an in-process protocol.
GreedyResult PlayFreshGame(const app::Options& options, const GreedyOptions& greedy);

}  // namespace pace
