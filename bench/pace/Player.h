#pragma once
// Automated players for the whole loop: they grow a system, take the sun's level-ups, press the
// Blackhole, pour the Antimatter into the central system, take its level-ups, return and play
// the next run. They play through the headless protocol only, so what they measure is the game
// a person gets. What each one does differently is its model (ModelByName).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace pace {

enum class Buying {
    // The best yield per price among what the income pays for within saveUpSeconds.
    WithinReach,
    // The best added income per price, waited for (saveUpSeconds is long): a planet that would
    // only replace an equal one in a full ring adds nothing.
    Payback,
    // Any planet it can pay for now.
    Random,
};

struct PlayerModel {
    std::string name = "greedy";
    Buying buying = Buying::WithinReach;
    double saveUpSeconds = 30.0;
    // Taps every bonus that comes out and takes its plain reward.
    bool tapBonuses = false;
    // Also watches every advert offered: bonuses, the extra boost (kept on), Welcome Back.
    bool watchAdverts = false;
    // Seconds of spinning in every minute of play.
    double spinSecondsPerMinute = 0.0;
    // Random merges, rings and rewards, and a second or two of thought between them.
    bool careless = false;
    // Above 0: plays only at a check-in every this many minutes, everything there is to do,
    // then leaves: the game closed (a restart that long after) or left open (a wait).
    double checkInMinutes = 0.0;
    bool closedBetween = true;
    // Level-up rewards in order of preference (reward type names as the game reports them:
    // 1 a ring, 2 orbit speed, 4 the discount); empty: the first button shown.
    std::vector<int> route = {1, 2, 4};
    std::string routeName = "orbit";
};

// The named models: greedy, payback, bonus, adverts, careless, idle (closed between check-ins),
// idle-open. False for an unknown name.
bool ModelByName(const std::string& name, PlayerModel& out);
std::vector<std::string> ModelNames();
// Reward routes: first (the first button), orbit, speed, discount. False for an unknown name.
bool RouteByName(const std::string& name, PlayerModel& model);

struct PlayOptions {
    PlayerModel model;
    // Collapses to go through; the play stops at the last one's return to the play scene.
    int runs = 1;
    // With runs == 1 and no collapse wanted: stop once the sun has reached this level.
    int targetLevel = 0;
    // Clock time (game time and time away) after which the play stops, however far it got.
    double maxClockSeconds = 48.0 * 3600.0;
    // Game time between looks at the board when there is nothing to do, at the least.
    double thinkSeconds = 0.25;
    // A sample row every this many seconds of game time.
    double sampleSeconds = 30.0;
    std::uint64_t seed = 1;
    // Every command sent, with the clock time it was sent at (for finding out why a run stalls).
    std::function<void(double clockSeconds, const std::string& line)> trace;
};

// One row of the record: a sample of the economy or an event.
struct Row {
    std::string kind;
    int run = 1;
    double gameSeconds = 0.0;   // game time since the run began
    double totalSeconds = 0.0;  // game time since the first start
    double clockSeconds = 0.0;  // game time and time away since the first start
    int sunLevel = 0;
    double matter = 0.0;
    double rate = 0.0;
    double antimatter = 0.0;
    int solarLevel = 0;
    std::string detail;
};

struct PlayResult {
    std::vector<Row> rows;
    double endClockSeconds = 0.0;
    int purchases = 0, merges = 0, placements = 0;
    // Commands the game refused; a healthy play has none.
    std::vector<std::string> errors;
    // The last look at the game, to see where a play stopped.
    nlohmann::json lastState;
    // Why the play stopped early, empty when it did what it was asked.
    std::string stalled;
};

class Player {
public:
    // Sends one protocol line and returns its JSON answer.
    using Send = std::function<nlohmann::json(const std::string&)>;

    Player(Send send, PlayOptions options);
    PlayResult Play();

private:
    nlohmann::json Do(const std::string& line);
    nlohmann::json Look();
    void Decide(const std::string& what);
    void Event(const std::string& kind, const std::string& detail);
    void Sample();
    bool PressId(const std::string& id);
    bool PressMatching(const std::function<bool(const std::string& id)>& match);
    bool ChooseReward(const nlohmann::json& panel);
    bool MergePair(const nlohmann::json& state);
    bool FillRing(const nlohmann::json& state);
    bool MergeIntoGrid(const nlohmann::json& state);
    bool MakeRoom(const nlohmann::json& state);
    bool Buy(const nlohmann::json& state);
    bool ShopPress(int number);
    bool CarelessMove(const nlohmann::json& state);
    void Recall(int node);
    bool Lesson(const nlohmann::json& state);
    bool Bonus(const nlohmann::json& state);
    bool Spin(const nlohmann::json& state);
    bool Boost(const nlohmann::json& state);
    bool Collapse(const nlohmann::json& state);
    bool Central(const nlohmann::json& state);
    // How long to wait for the next thing worth doing.
    double NextLook(const nlohmann::json& state) const;
    void Leave();
    void WaitGame(double seconds);
    std::uint64_t Random();
    double Uniform() { return static_cast<double>(Random() >> 11) * 0x1.0p-53; }

    Send send_;
    PlayOptions options_;
    PlayResult result_;
    nlohmann::json state_;
    std::uint64_t rng_ = 0;
    // The clock: game time since the first start, time away added.
    double gameBase_ = 0.0, lastTime_ = 0.0, clock_ = 0.0, total_ = 0.0;
    double runStart_ = 0.0, runClockStart_ = 0.0;
    double nextTap_ = 0.0, nextBoost_ = 0.0;
    double lastDecision_ = 0.0, nextSample_ = 0.0, nextSpin_ = 0.0, checkInEnd_ = -1.0;
    int run_ = 1;
    int sunLevel_ = 0;
    int solarLevel_ = 0;
    bool collapsed_ = false;
    bool pourStuck_ = false;
    // The purchase it saves up for (-1 none), so a wait can be timed to its price.
    double wantedPrice_ = -1.0;
};

// A fresh game (in a temporary data folder, with `options`' content and seed) played through an
// in-process protocol.
PlayResult PlayFreshGame(const app::Options& options, const PlayOptions& play);

}  // namespace pace
