/*
 * Plays the game through its text protocol with weighted random commands and gathers whatever
 * breaks. Each turn of Play takes one Step, adds the simulated time that passed and runs Check on
 * the resulting state. Step either sends commands to the live session or has Restart tear it down
 * and build another on the same data folder, comparing the saved tags before and after. Faults
 * from all of these end up in one result, labelled with the last command.
 */
#include "bench/reliability/RandomPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "bench/reliability/GameInvariants.h"
#include "core/SaveManager.h"
#include "platform/Log.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/ManualClock.h"
#include "platform/save/NumberText.h"
#include "platform/save/SaveFile.h"
#include "retention/DailyCalendar.h"

namespace reliability {
namespace {

// Puts a control's id in quotes for the press command, with a backslash before each quote inside
// it: a"b becomes "a\"b".
std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\\\"") : std::string(1, c);
    return q + "\"";
}

class Player {
public:
    Player(const app::Options& options, const RandomPlayOptions& play)
        : options_(options), play_(play), rng_(play.seed) {
        // Set on the player's own copy, whatever the caller asked for; the dev tools are what the
        // O key in Step relies on.
        options_.headless = true;
        options_.dev = true;
        StartSession();
    }

    RandomPlayResult Play() {
        const double limit = play_.gameHours * 3600.0;
        while (result_.gameSeconds < limit &&
               (play_.maxSteps == 0 || result_.steps < play_.maxSteps)) {
            const double before = Clock();
            jump_ = 0.0;
            Step();
            ++result_.steps;
            // Time skipped by moving the clock is not play. If a step moves the clock 3600 s ahead
            // and then waits 1 s, the difference is 3601 and 1 is counted. When the clamp to the
            // latest time shortens a jump ahead, the difference falls below jump_, and the max
            // keeps the total from going down.
            result_.gameSeconds += std::max(0.0, Clock() - before - jump_);
            Check();
            if (play_.stopAtFault && !result_.faults.empty()) break;
            // The log is read by nobody here; keep it from growing for hours.
            if (result_.steps % 64 == 0) eng::Log::Clear();
        }
        return result_;
    }

private:
    // The protocol goes first because it was built on the session about to be replaced; the new
    // one is bound to the new session and to the same streams.
    void StartSession() {
        protocol_.reset();
        session_ = std::make_unique<app::GameSession>(options_, true);
        session_->Start();
        protocol_ = std::make_unique<app::Protocol>(*session_, out_, err_);
    }

    double Clock() const { return session_->manualClock()->NowEpochSeconds(); }

    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    // Draws an index from 0 to n - 1. n must be at least 1, as 0 would wrap round to the largest
    // size, so callers test their lists for empty first.
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    // Runs one command and returns the last non-empty line it printed, parsed as JSON. No output
    // at all counts as a fault too, since an empty text is not JSON. When Execute returns false, a
    // new session is started, so the caller always has one to go on with.
    nlohmann::json Send(const std::string& line) {
        last_ = line;
        if (play_.trace) play_.trace(result_.gameSeconds, line);
        out_.str("");
        if (!protocol_->Execute(line)) StartSession();
        std::string answer, l;
        std::istringstream lines(out_.str());
        while (std::getline(lines, l))
            if (!l.empty()) answer = l;
        if (!nlohmann::json::accept(answer)) {
            Fault("the answer is not JSON: " + answer);
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(answer);
    }

    void Fault(const std::string& what) {
        result_.faults.push_back("step " + std::to_string(result_.steps) + " after '" + last_ +
                                 "': " + what);
    }

    // Restarts as `restart` does, or into `scene`, with the clock moved `seconds` (either way);
    // the game must come back as it was saved (the other scene adds the tags of its own objects),
    // but for what the first frame legitimately moves.
    void Restart(int scene, double seconds) {
        // Must be taken while the old session still lives; it is the reference for the comparison
        // below.
        const eng::TaggedStore saved = SavedStore(session_->engine());
        const double now = Clock();
        // Days count from the latest moment the game saved, which a restart saves again.
        double latestSeconds = now;
        // After the clock was set back, the saved moment can lie later than now, and the day
        // comparison has to start from the later of the two.
        if (SaveManager* saves = SaveManager::Instance())
            latestSeconds = std::max(latestSeconds, saves->leftAt);
        const eng::DateTime latest =
            eng::DateTime::FromEpochSeconds(static_cast<long long>(std::floor(latestSeconds)));
        const int before = session_->engine().activeSceneIndex();
        protocol_.reset();
        // The old session is gone before the next one opens the same data folder.
        session_.reset();
        options_.scene = scene;
        options_.clockStart = std::clamp(now + seconds, 0.0, eng::DateTime::kLatestEpochSeconds);
        last_ = "restart into scene " + std::to_string(scene) + ", clock " +
                eng::FormatDouble(seconds) + " s";
        if (play_.trace) play_.trace(result_.gameSeconds, last_);
        StartSession();
        jump_ = seconds;
        // Dates are compared for difference, not order, so going back to an earlier date also
        // counts as a new day.
        const bool newDay =
            daily::DateOf(latest) != daily::DateOf(eng::DateTime::FromEpochSeconds(
                                         static_cast<long long>(*options_.clockStart)));
        const eng::TaggedStore loaded =
            WithoutStartMoves(saved, SavedStore(session_->engine()), options_.dt, newDay,
                              *options_.clockStart - latestSeconds);
        // In the same scene a tag that appears from nowhere is a fault. In the other scene new
        // tags are expected, so only lost or altered ones count.
        const std::string changed = StoreDifferences(saved, loaded, scene == before);
        if (!changed.empty()) Fault("the game came back changed:" + changed);
    }

    void Step() {
        nlohmann::json state = protocol_->State();
        const int scene = state.value("scene", 0);
        // One roll from 0 to 99 picks the action by its share: below 25 a press, 25 to 54 a drag,
        // 55 to 74 a wait, and so on. A choice that finds nothing to act on falls to the next: a
        // roll of 10 with no usable control becomes a drag, or a wait when no node holds a planet.
        const int roll = static_cast<int>(Pick(100));
        if (roll < 25) {
            std::vector<std::string> ids;
            for (const auto& c : protocol_->Ui())
                if (c.value("interactable", false)) ids.push_back(c.value("id", std::string()));
            if (!ids.empty()) {
                ++result_.presses;
                Send("press " + Quote(ids[Pick(ids.size())]));
                return;
            }
        }
        if (roll < 55 && state.contains("nodes")) {
            std::vector<std::string> from, to{"trash"};
            for (auto it = state["nodes"].begin(); it != state["nodes"].end(); ++it) {
                to.push_back("node:" + it.key());
                // Only nodes with a level of 0 or more can be dragged from, while every node is a
                // target, the source itself included.
                if (it.value().value("level", -1) >= 0) from.push_back("node:" + it.key());
            }
            for (std::size_t k = 0; k < state.value("orbits", nlohmann::json::array()).size(); ++k)
                to.push_back("orbit:" + std::to_string(k));
            if (!from.empty()) {
                ++result_.drags;
                Send("drag " + from[Pick(from.size())] + " " + to[Pick(to.size())]);
                return;
            }
        }
        if (roll < 75) {
            ++result_.waits;
            // One wait in twenty is long, from 1 to 10 minutes.
            Send("wait " + eng::FormatDouble(Pick(20) == 0 ? Uniform(60, 600) : Uniform(0.2, 20)));
        } else if (roll < 78) {
            ++result_.pauses;
            Send("pause");
            Send("wait " + eng::FormatDouble(Uniform(0, 5)));
            Send("resume");
        } else if (roll < 81) {
            ++result_.aways;
            Send("away " + eng::FormatDouble(Uniform(0, 1800)));
        } else if (roll < 84) {
            ++result_.restarts;
            Restart(scene, Uniform(0, 1800));
        } else if (roll < 85) {
            ++result_.sceneChanges;
            Restart(1 - scene, Uniform(0, 600));
        } else if (roll < 86) {
            // The clock set back or far ahead while the game runs.
            ++result_.clockJumps;
            // Kept in jump_ so that Play can leave it out of the simulated time.
            jump_ = Uniform(-2 * 86400.0, 2 * 86400.0);
            session_->manualClock()->Set(
                std::clamp(Clock() + jump_, 0.0, eng::DateTime::kLatestEpochSeconds));
            last_ = "clock moved " + eng::FormatDouble(jump_) + " s";
            Send("wait 1");
        } else if (roll < 88) {
            // The clock set back or far ahead between runs.
            ++result_.clockJumps;
            Restart(scene, Uniform(-2 * 86400.0, 2 * 86400.0));
        } else if (roll < 90) {
            if (Pick(2)) {
                Send("key Escape");
            } else {
                Send("key O");
                // The key press counts as an opened panel only if the panel's close control is
                // showing afterwards.
                for (const auto& c : protocol_->Ui())
                    if (c.value("id", std::string()) == "DebugCanvas/DebugPanel/CloseDebug") {
                        ++result_.debugPanels;
                        break;
                    }
            }
        } else if (roll < 94) {
            ++result_.adverts;
            static const char* kAds[] = {"ad load ok",
                                         "ad load fail",
                                         "ad show reward",
                                         "ad show skip",
                                         "ad show skip-then-reward",
                                         "ad show none"};
            Send(kAds[Pick(std::size(kAds))]);
        } else if (roll < 97) {
            Send("swipe " + eng::FormatDouble(Uniform(-400, 400)));
        } else {
            Send("tap bonus");
        }
    }

    void Check() {
        const nlohmann::json state = protocol_->State();
        for (const std::string& f : CheckGame(session_->engine(), state))
            Fault(f);
        // What would be written now reads back the same.
        const eng::TaggedStore store = SavedStore(session_->engine());
        eng::TaggedStore back;
        std::string problem;
        std::vector<std::string> dropped;
        // Three stages, of which the first to fail is reported: the text must parse, no tag may be
        // dropped, and the result must equal the store.
        if (!eng::SaveFile::Parse(eng::SaveFile::Serialize(store), back, problem, &dropped))
            Fault("the save would not parse: " + problem);
        else if (!dropped.empty())
            Fault("the save would drop " + dropped.front());
        else if (!(back == store))
            Fault("the save would read back changed:" + StoreDifferences(store, back));
    }

    app::Options options_;
    RandomPlayOptions play_;
    // The single source of every choice, so an added or removed draw changes all that follows for
    // a given seed.
    std::mt19937_64 rng_;
    std::ostringstream out_, err_;
    std::unique_ptr<app::GameSession> session_;
    // Declared after the session and the streams it is built on, so it is destroyed before them.
    std::unique_ptr<app::Protocol> protocol_;
    RandomPlayResult result_;
    std::string last_;
    double jump_ = 0.0;
};

}  // namespace

RandomPlayResult PlayRandomly(const app::Options& options, const RandomPlayOptions& play) {
    Player player(options, play);
    return player.Play();
}

}  // namespace reliability
