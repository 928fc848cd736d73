/*
 * Plays the game by text commands, one move at a time. Each turn of Play asks for a fresh state,
 * stops if a limit is reached, deals with splash, showcase and reward screens, and then tries the
 * board moves in order until one acts. The move methods read that snapshot and return true once
 * they have made their move, which sends Play back for a new look because the snapshot is then out
 * of date. Moves go through Do, which traces them and records refusals in result_, while plain
 * queries use send_ directly. PlayFreshGame wires the player to an in-process session.
 */
#include "bench/pace/GreedyPlayer.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/GameSession.h"
#include "app/Protocol.h"

namespace pace {

namespace {

struct Planet {
    int node = 0;
    int level = 0;
    // -1 means the planet is on the grid; from 0 up it is the index of its ring.
    int orbit = -1;
};

std::vector<Planet> Planets(const nlohmann::json& state) {
    std::vector<Planet> out;
    if (!state.contains("nodes")) return out;
    for (auto it = state["nodes"].begin(); it != state["nodes"].end(); ++it) {
        // An empty node has a negative level or none at all, and both are skipped.
        int level = it.value().value("level", -1);
        if (level < 0) continue;
        // The keys are node numbers written as text, which sort as "10" before "2", so the sort
        // below compares them as integers.
        out.push_back({std::stoi(it.key()), level, it.value().value("orbit", -1)});
    }
    // Node order, so equal choices are made the same way every run.
    std::sort(out.begin(), out.end(),
              [](const Planet& a, const Planet& b) { return a.node < b.node; });
    return out;
}

int FreeNodes(const nlohmann::json& state) {
    int free = 0;
    if (!state.contains("nodes")) return 0;
    for (const auto& n : state["nodes"])
        if (n.value("level", -1) < 0) ++free;
    return free;
}

// Rings a planet can enter now, innermost (fastest) first.
std::vector<int> RingsWithRoom(const nlohmann::json& state) {
    std::vector<int> out;
    const nlohmann::json& rings = state["orbits"];
    // Missing fields read as locked or as no capacity, so a ring with incomplete data is left out.
    // The index is kept because drag names a ring as "orbit:" and that number.
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (!rings[i].value("locked", true) &&
            rings[i].value("planets", 0) < rings[i].value("capacity", 0))
            out.push_back(static_cast<int>(i));
    return out;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Node(int id) {
    return "node:" + std::to_string(id);
}

}  // namespace

GreedyPlayer::GreedyPlayer(Send send, GreedyOptions options)
    : send_(std::move(send)), options_(options) {}

// Sends a command that acts on the game. The trace comes before the send, so a command that throws
// is still shown; its time is that of the last look at the state.
nlohmann::json GreedyPlayer::Do(const std::string& line) {
    if (options_.trace) options_.trace(now_, line);
    nlohmann::json answer = send_(line);
    // Only an explicit "ok": false is a refusal; an answer without that field, or one that is not
    // an object, passes. The run goes on after a refusal.
    if (answer.is_object() && answer.contains("ok") && !answer["ok"].get<bool>())
        result_.errors.push_back(line + ": " + answer.value("error", std::string()));
    return answer;
}

// Fetches the controls anew, because an earlier press may have changed them, and presses the first
// usable one that matches. True means a press was sent, even if the game then refused it.
bool GreedyPlayer::PressLabelled(const std::function<bool(const nlohmann::json&)>& match) {
    nlohmann::json ui = send_("ui");
    if (!ui.is_array()) return false;
    for (const auto& c : ui) {
        if (!c.value("interactable", false) || !match(c)) continue;
        Do("press " + Quote(c.value("id", std::string())));
        return true;
    }
    return false;
}

bool GreedyPlayer::ChooseReward(const nlohmann::json& panel) {
    // More room first (it is what limits the mass), then speed, then price.
    static const int kPreference[] = {1, 2, 4};
    if (!panel.contains("rewards")) return false;
    // The type loop is the outer one, so preference beats panel order: with types 4 and 2 shown in
    // that order, 2 is taken. Types not in the list are left to the fallback below.
    for (int type : kPreference) {
        for (const auto& r : panel["rewards"]) {
            if (r.value("type", 0) != type || !r.value("shown", false)) continue;
            Do("press " + Quote(r.value("label", std::string())));
            return true;
        }
    }
    for (const auto& r : panel["rewards"])
        if (r.value("shown", false)) {
            Do("press " + Quote(r.value("label", std::string())));
            return true;
        }
    return false;
}

// Looks for two equal planets on the grid and drops the later one on the earlier. With level 1 on
// nodes 0 and 5 and level 2 on node 3, it sends "drag node:5 node:0". It stops after one merge,
// since the levels it read no longer hold.
bool GreedyPlayer::MergePair(const nlohmann::json& state) {
    std::map<int, int> firstOnGrid;
    for (const Planet& p : Planets(state)) {
        if (p.orbit >= 0) continue;
        auto it = firstOnGrid.find(p.level);
        if (it == firstOnGrid.end()) {
            firstOnGrid[p.level] = p.node;
            continue;
        }
        Do("drag " + Node(p.node) + " " + Node(it->second));
        ++result_.merges;
        return true;
    }
    return false;
}

bool GreedyPlayer::FillRing(const nlohmann::json& state) {
    std::vector<int> rings = RingsWithRoom(state);
    if (rings.empty()) return false;
    // Points into the planets vector below, which must not change while this is in use. The strict
    // comparison keeps the lowest node among equally heavy planets.
    const Planet* best = nullptr;
    std::vector<Planet> planets = Planets(state);
    for (const Planet& p : planets)
        if (p.orbit < 0 && (!best || p.level > best->level)) best = &p;
    if (!best) return false;
    Do("drag " + Node(best->node) + " orbit:" + std::to_string(rings.front()));
    ++result_.placements;
    return true;
}

// A planet in orbit dropped on its equal on the grid merges with it: the heavier planet goes
// back in and takes one place where two stood.
bool GreedyPlayer::MergeIntoGrid(const nlohmann::json& state) {
    std::vector<Planet> planets = Planets(state);
    for (const Planet& o : planets) {
        if (o.orbit < 0) continue;
        for (const Planet& g : planets)
            if (g.orbit < 0 && g.level == o.level) {
                Do("drag " + Node(o.node) + " " + Node(g.node));
                ++result_.merges;
                return true;
            }
    }
    return false;
}

// Every ring is full: bring back one of two equal planets in orbit (the next look merges the
// other onto it), or the lightest one when a heavier planet waits on the grid.
bool GreedyPlayer::MakeRoom(const nlohmann::json& state) {
    std::vector<Planet> planets = Planets(state);
    std::map<int, int> inOrbit;
    const Planet* lightest = nullptr;
    const Planet* heaviestOnGrid = nullptr;
    for (const Planet& p : planets) {
        if (p.orbit >= 0) {
            // MergeIntoGrid has already found no match on the grid for any orbiting level, so the
            // planet brought back here is the one its twin will merge with. This branch also runs
            // when the rings have room but the grid is empty.
            if (inOrbit.count(p.level)) {
                // A drag from a node to itself takes the planet out of orbit and back to its own
                // node.
                Do("drag " + Node(p.node) + " " + Node(p.node));
                return true;
            }
            inOrbit[p.level] = p.node;
            if (!lightest || p.level < lightest->level) lightest = &p;
        } else if (!heaviestOnGrid || p.level > heaviestOnGrid->level) {
            heaviestOnGrid = &p;
        }
    }
    // The waiting planet must be strictly heavier, or the two could swap places for ever. With
    // levels 3 and 5 in orbit and 4 on the grid, 3 comes back and the next FillRing sends 4 in.
    if (!lightest || !heaviestOnGrid || heaviestOnGrid->level <= lightest->level) return false;
    Do("drag " + Node(lightest->node) + " " + Node(lightest->node));
    return true;
}

bool GreedyPlayer::Buy(const nlohmann::json& state) {
    if (FreeNodes(state) == 0) return false;
    const nlohmann::json& shop = state["shop"];
    const nlohmann::json& prices = shop["prices"];
    double matter = state["resources"].value("matter", 0.0);
    // Matter 100 with a rate of 5 and 30 seconds to save gives a reach of 250, so a planet at 240
    // can still be the goal.
    double reach = matter + state.value("rate", 0.0) * options_.saveUpSeconds;
    int best = -1, cheapest = -1;
    double bestRatio = 0.0;
    for (const auto& l : shop["unlocked"]) {
        int level = l.get<int>();
        bool offered =
            std::find(shop["offered"].begin(), shop["offered"].end(), l) != shop["offered"].end();
        if (!offered || level >= static_cast<int>(prices.size())) continue;
        double price = prices[level].get<double>();
        if (cheapest < 0 || price < prices[cheapest].get<double>()) cheapest = level;
        if (price > reach) continue;
        // Yield and mass both grow as 2^level, so one ratio serves both.
        double ratio = std::ldexp(1.0, level) / std::max(price, 1e-9);
        if (best < 0 || ratio > bestRatio) {
            best = level;
            bestRatio = ratio;
        }
    }
    // With nothing in reach the cheapest becomes the goal. A goal that costs more than the matter
    // in hand returns false, so Play waits and the matter is saved up.
    if (best < 0) best = cheapest;
    if (best < 0 || matter < prices[best].get<double>()) return false;
    const nlohmann::json& quick = shop["quickBuy"];
    // One press is enough when the quick button already sells this level; if no such button is
    // usable, the shop list is tried instead.
    if (quick.value("level", -1) == best) {
        nlohmann::json ui = send_("ui");
        for (const auto& c : ui)
            if (c.value("interactable", false) &&
                c.value("id", std::string()).find("QuickBuy") != std::string::npos) {
                Do("press " + Quote(c.value("id", std::string())));
                ++result_.purchases;
                return true;
            }
    }
    // The shop list: its buttons are the only ones that read "Planet N" inside the shop panel.
    if (!PressLabelled([](const nlohmann::json& c) {
            return c.value("id", std::string()).find("OpenShop") != std::string::npos;
        }))
        return false;
    // Levels count from 0 and the buttons from 1, so level 0 is "/Planet 1". Matching the end of
    // the id, slash included, keeps "Planet 1" from also taking "Planet 11".
    std::string wanted = "/Planet " + std::to_string(best + 1);
    bool bought = PressLabelled([&wanted](const nlohmann::json& c) {
        const std::string id = c.value("id", std::string());
        return id.find("ShopPanel") != std::string::npos && id.size() >= wanted.size() &&
               id.compare(id.size() - wanted.size(), wanted.size(), wanted) == 0;
    });
    // Closes the shop whether or not the purchase worked, so the panel does not stay open over the
    // next moves.
    PressLabelled([](const nlohmann::json& c) {
        return c.value("id", std::string()).find("CloseShop") != std::string::npos;
    });
    if (bought) ++result_.purchases;
    return bought;
}

GreedyResult GreedyPlayer::Play() {
    result_ = GreedyResult{};
    int level = 0;
    std::string wait = "wait " + std::to_string(options_.thinkSeconds);
    for (;;) {
        nlohmann::json state = send_("state");
        double now = state.value("time", 0.0);
        now_ = now;
        result_.lastState = state;
        result_.endSeconds = now;
        const nlohmann::json& sun = state["sun"];
        int sunLevel = sun.value("level", 0);
        // The sun may rise several levels between two looks; going from 1 to 3 records levels 2
        // and 3 at the same time. This runs before the stop test, so the last level is recorded
        // too.
        while (level < sunLevel)
            result_.levelUps.push_back({++level, now});
        if (level >= options_.targetLevel || level >= sun.value("maxLevel", 0) ||
            now >= options_.maxGameSeconds)
            break;

        std::string screen = state.value("state", std::string());
        if (screen == "SplashScreen") {
            if (!PressLabelled([](const nlohmann::json& c) {
                    return c.value("id", std::string()).find("Splash") != std::string::npos;
                }))
                Do(wait);
            continue;
        }
        // A new planet's showcase closes by its button once its animation is over.
        if (screen == "PlanetUnlock") {
            if (!PressLabelled([](const nlohmann::json& c) {
                    return c.value("id", std::string()).find("PlanetUnlock/Continue") !=
                           std::string::npos;
                }))
                Do(wait);
            continue;
        }
        // Tested before the check for the "Game" screen, so an open panel is answered on other
        // screens as well.
        const nlohmann::json& panel = state["rewardPanel"];
        if (panel.value("open", false)) {
            if (!ChooseReward(panel)) Do(wait);
            continue;
        }
        if (screen != "Game") {
            Do(wait);
            continue;
        }
        // If the button is announced but cannot be pressed yet, the turn falls through to the
        // board moves instead of waiting.
        if (sun.value("levelUpShown", false) && PressLabelled([](const nlohmann::json& c) {
                return c.value("id", std::string()).find("LevelUp") != std::string::npos;
            }))
            continue;
        // The chain stops at the first move that acts. Merges come first as they free places,
        // MakeRoom needs FillRing to have failed, and Buy comes last so that matter is spent on a
        // tidy board.
        if (MergePair(state) || MergeIntoGrid(state) || FillRing(state) || MakeRoom(state) ||
            Buy(state))
            continue;
        Do(wait);
    }
    return result_;
}

GreedyResult PlayFreshGame(const app::Options& options, const GreedyOptions& greedy) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellion-pace-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    GreedyResult result;
    {
        // This inner block ends the session, protocol and player before the data folder is deleted
        // below.
        app::Options o = options;
        o.headless = true;
        o.dataDir = pattern;
        app::GameSession session(o, true);
        session.Start();
        std::stringstream out, err;
        app::Protocol protocol(session, out, err);
        GreedyPlayer player(
            [&](const std::string& line) {
                // str empties the text and clear resets the stream's error flags; neither does the
                // other's work.
                out.str("");
                out.clear();
                protocol.Execute(line);
                std::string text = out.str();
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                // Only the last line of the output is the answer, so earlier lines are dropped:
                // "note\n{}\n" becomes "{}". Empty output becomes a JSON null, which Do does not
                // treat as a refusal.
                auto cut = text.rfind('\n');
                if (cut != std::string::npos) text = text.substr(cut + 1);
                return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
            },
            greedy);
        result = player.Play();
        session.Stop();
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return result;
}

}  // namespace pace
