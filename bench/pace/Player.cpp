/*
 * Plays the game through text commands and records what happened as rows. Play loops over Look,
 * which fetches the state and advances the clocks, and then makes at most one kind of move before
 * looking again, because a move makes the fetched state stale. Moves go out through Do, which
 * keeps the refused ones, while Event and Decide write rows from the last state seen. The model's
 * settings decide which moves are open and how purchases are chosen. PlayFreshGame supplies the
 * game session, the protocol and a temporary data folder around one such loop.
 */
#include "bench/pace/Player.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// A planet as the state shows it: the cell it belongs to, its level, and the ring it is in. An
// orbit of -1 means it stands on the grid.
struct Planet {
    int node = 0;
    int level = 0;
    int orbit = -1;
};

// Lists the cells that hold a planet. The keys of a JSON object come in text order, with "10"
// before "2", which is why the list is sorted by number at the end.
std::vector<Planet> Planets(const nlohmann::json& state) {
    std::vector<Planet> out;
    if (!state.contains("nodes")) return out;
    for (auto it = state["nodes"].begin(); it != state["nodes"].end(); ++it) {
        // A cell without a planet has no level or a negative one, and both are skipped.
        int level = it.value().value("level", -1);
        if (level < 0) continue;
        out.push_back({std::stoi(it.key()), level, it.value().value("orbit", -1)});
    }
    // Node order, so equal choices are made the same way every run.
    std::sort(out.begin(), out.end(),
              [](const Planet& a, const Planet& b) { return a.node < b.node; });
    return out;
}

// Counts cells a planet could go to. Cells marked as bonus hold no planet but are not counted as
// free.
int FreeNodes(const nlohmann::json& state) {
    int free = 0;
    if (!state.contains("nodes")) return 0;
    for (const auto& n : state["nodes"])
        if (n.value("level", -1) < 0 && !n.value("bonus", false)) ++free;
    return free;
}

// Rings a planet can enter now, innermost (fastest) first.
std::vector<int> RingsWithRoom(const nlohmann::json& state) {
    std::vector<int> out;
    if (!state.contains("orbits")) return out;
    const nlohmann::json& rings = state["orbits"];
    // Missing fields count against the ring: without "locked" it is taken as locked, and without
    // counts as 0 of 0, which is full.
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (!rings[i].value("locked", true) &&
            rings[i].value("planets", 0) < rings[i].value("capacity", 0))
            out.push_back(static_cast<int>(i));
    return out;
}

// Ids can hold spaces, as in "Planet 3", so they are sent in quotes. Nothing is escaped here.
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Node(int id) {
    return "node:" + std::to_string(id);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Returns 0 for a missing key, a value that is not a number, or a j that is not an object, so
// callers can read optional parts of the state without checking first.
double Number(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return 0.0;
    return j[key].get<double>();
}

std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

// Starts from the default model, so each branch states only what differs. An unknown name returns
// false, but m has been reset by then.
bool ModelByName(const std::string& name, PlayerModel& m) {
    m = PlayerModel{};
    m.name = name;
    if (name == "greedy") return true;
    if (name == "payback") {
        // Payback weighs a purchase by what it adds to the income (see Buy), and saves up to 300
        // seconds of income for it.
        m.buying = Buying::Payback;
        m.saveUpSeconds = 300.0;
        return true;
    }
    if (name == "bonus") {
        m.buying = Buying::Payback;
        m.saveUpSeconds = 300.0;
        m.tapBonuses = true;
        m.spinSecondsPerMinute = 10.0;
        return true;
    }
    if (name == "adverts") {
        m.buying = Buying::Payback;
        m.saveUpSeconds = 300.0;
        m.tapBonuses = true;
        m.watchAdverts = true;
        m.spinSecondsPerMinute = 10.0;
        return true;
    }
    if (name == "careless") {
        m.buying = Buying::Random;
        m.careless = true;
        // An empty route has no preferences; ChooseReward picks at random for this model anyway.
        m.route.clear();
        m.routeName = "random";
        return true;
    }
    if (name == "idle" || name == "idle-open") {
        m.buying = Buying::Payback;
        m.saveUpSeconds = 300.0;
        m.checkInMinutes = 30.0;
        // The two idle models differ only here: idle closes the game between visits, idle-open
        // leaves it running.
        m.closedBetween = name == "idle";
        return true;
    }
    return false;
}

// What "--models all" plays. Each name must be one that ModelByName accepts.
std::vector<std::string> ModelNames() {
    return {"greedy", "payback", "bonus", "adverts", "careless", "idle", "idle-open"};
}

// Changes only the route, so it is called after ModelByName. The numbers are reward types in order
// of preference, and an unknown name leaves the model untouched.
bool RouteByName(const std::string& name, PlayerModel& m) {
    if (name == "first")
        m.route.clear();
    else if (name == "orbit")
        m.route = {1, 2, 4};
    else if (name == "speed")
        m.route = {2, 4, 1};
    else if (name == "discount")
        m.route = {4, 2, 1};
    else
        return false;
    m.routeName = name;
    return true;
}

Player::Player(Send send, PlayOptions options)
    : send_(std::move(send)), options_(std::move(options)) {
    // The multiplier is odd, so two different seeds cannot give the same starting state in 64-bit
    // arithmetic.
    rng_ = options_.seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
}

// Each call moves the state on, so one call more or less changes the choices that follow. Callers
// take the result modulo a list size and check first that the list is not empty.
std::uint64_t Player::Random() {
    // splitmix64: the same moves for the same seed on every machine.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Sends a command that is meant to succeed. An answer with "ok" false is added to the errors as
// "command: reason". Queries, and taps that may miss, use send_ directly and so stay out of the
// errors.
nlohmann::json Player::Do(const std::string& line) {
    if (options_.trace) options_.trace(clock_, line);
    nlohmann::json answer = send_(line);
    if (answer.is_object() && answer.contains("ok") && !answer["ok"].get<bool>())
        result_.errors.push_back(line + ": " + answer.value("error", std::string()));
    return answer;
}

// Fetches the state and is the place where game time is added up. total_ counts time the game has
// run and clock_ also includes time it was closed, which Leave adds. It writes a row when the sun
// has risen and when a sample is due.
nlohmann::json Player::Look() {
    state_ = send_("state");
    double t = Number(state_, "time");
    // A restart starts the game clock again.
    if (t + 1e-9 < lastTime_) gameBase_ += lastTime_, lastTime_ = 0.0;
    clock_ += t - lastTime_;
    total_ += t - lastTime_;
    lastTime_ = t;
    if (state_.value("scene", 0) == 0 && state_.contains("sun")) {
        int level = state_["sun"].value("level", 0);
        // Only a rise is recorded, and two levels gained between looks give one row with the
        // higher level. After a collapse nothing is recorded until Central has reset the level for
        // the next run.
        if (level > sunLevel_ && !collapsed_) {
            sunLevel_ = level;
            Event("sunlevel", std::to_string(level));
        }
    }
    if (state_.contains("central")) solarLevel_ = state_["central"].value("level", solarLevel_);
    if (total_ >= nextSample_) {
        Sample();
        // Counted from now and not from the missed time, so a long wait gives one sample and not a
        // burst of them.
        nextSample_ = total_ + options_.sampleSeconds;
    }
    result_.lastState = state_;
    return state_;
}

// Appends a row with the figures of the last Look. After a command, resources and rate are
// therefore those from before it, unless the caller looked again in between.
void Player::Event(const std::string& kind, const std::string& detail) {
    Row r;
    r.kind = kind;
    r.run = run_;
    r.gameSeconds = total_ - runStart_;
    r.totalSeconds = total_;
    r.clockSeconds = clock_;
    r.sunLevel = sunLevel_;
    if (state_.contains("resources")) {
        r.matter = Number(state_["resources"], "matter");
        r.antimatter = Number(state_["resources"], "antimatter");
    }
    r.rate = Number(state_, "rate");
    r.solarLevel = solarLevel_;
    r.detail = detail;
    result_.rows.push_back(std::move(r));
}

void Player::Sample() {
    std::string detail;
    if (state_.contains("spinner")) detail = "spun=" + Fixed(Number(state_["spinner"], "total"));
    // Indexing the non-const state_ adds a null when the key is absent, hence the is_object test.
    const nlohmann::json& tutorial = state_["tutorial"];
    if (tutorial.is_object() && tutorial.value("active", false))
        detail += " lesson=" + tutorial.value("stage", std::string());
    Event("sample", detail);
}

// Records a decision with the time since the one before. The time moves only in Look, so a second
// decision made on the same look shows wait=0.0.
void Player::Decide(const std::string& what) {
    const double wait = total_ - lastDecision_;
    lastDecision_ = total_;
    Event("decision", what + " wait=" + Fixed(wait));
}

bool Player::PressId(const std::string& id) {
    nlohmann::json answer = Do("press " + Quote(id));
    return answer.is_object() && answer.value("ok", false);
}

// Presses the first button in the list that can be pressed and whose id matches. If there is none,
// no command is sent and no error is recorded, so callers can use it to ask whether a button is
// there.
bool Player::PressMatching(const std::function<bool(const std::string& id)>& match) {
    nlohmann::json ui = send_("ui");
    if (!ui.is_array()) return false;
    for (const auto& c : ui) {
        const std::string id = c.value("id", std::string());
        if (!c.value("interactable", false) || c.value("kind", std::string()) != "button" ||
            !match(id))
            continue;
        return PressId(id);
    }
    return false;
}

// Takes one reward per call. Play calls it again on a later look while the panel stays open, which
// covers a second pick.
bool Player::ChooseReward(const nlohmann::json& panel) {
    if (!panel.contains("rewards")) return false;
    // Only what is shown and not taken yet: with two picks, the second must be another one.
    std::vector<const nlohmann::json*> open;
    for (const auto& r : panel["rewards"])
        if (r.value("shown", false) && !r.value("selected", false)) open.push_back(&r);
    if (open.empty()) return false;
    // The first open reward is the fallback when the route is empty or names none of the open
    // types.
    const nlohmann::json* pick = open.front();
    if (options_.model.careless) {
        pick = open[Random() % open.size()];
    } else {
        // The earliest type in the route that is open wins: with route 2, 4, 1 and types 1 and 4
        // open, it takes 4.
        for (int type : options_.model.route) {
            auto it = std::find_if(open.begin(), open.end(), [type](const nlohmann::json* r) {
                return r->value("type", 0) == type;
            });
            if (it != open.end()) {
                pick = *it;
                break;
            }
        }
    }
    const std::string label = pick->value("label", std::string());
    if (!PressId(label)) return false;
    Decide("reward " + label);
    Event("reward", std::to_string(pick->value("type", 0)) + " " + label);
    return true;
}

// Merges two equal planets that are both on the grid. With level 0 on nodes 1 and 6 and level 1 on
// node 3, it drags node 6 onto node 1. It stops after one pair, as the state is then out of date.
bool Player::MergePair(const nlohmann::json& state) {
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
        Decide("merge " + std::to_string(p.level));
        return true;
    }
    return false;
}

// Drags the heaviest planet on the grid to the innermost ring with room.
bool Player::FillRing(const nlohmann::json& state) {
    std::vector<int> rings = RingsWithRoom(state);
    if (rings.empty()) return false;
    const Planet* best = nullptr;
    std::vector<Planet> planets = Planets(state);
    // The strict comparison keeps the lowest node among equals. best points into planets, which
    // must stay unchanged while it is used.
    for (const Planet& p : planets)
        if (p.orbit < 0 && (!best || p.level > best->level)) best = &p;
    if (!best) return false;
    Do("drag " + Node(best->node) + " orbit:" + std::to_string(rings.front()));
    ++result_.placements;
    Decide("ring " + std::to_string(best->level));
    return true;
}

// A planet in orbit dropped on its equal on the grid merges with it: the heavier planet goes
// back in and takes one place where two stood.
bool Player::MergeIntoGrid(const nlohmann::json& state) {
    std::vector<Planet> planets = Planets(state);
    for (const Planet& o : planets) {
        if (o.orbit < 0) continue;
        for (const Planet& g : planets)
            if (g.orbit < 0 && g.level == o.level) {
                // The planet in orbit is the one dragged, so the merged planet ends up on the
                // grid, from where FillRing can send it out.
                Do("drag " + Node(o.node) + " " + Node(g.node));
                ++result_.merges;
                Decide("merge " + std::to_string(o.level));
                return true;
            }
    }
    return false;
}

// Every ring is full: bring back one of two equal planets in orbit (the next look merges the
// other onto it), or the lightest one when a heavier planet waits on the grid.
bool Player::MakeRoom(const nlohmann::json& state) {
    // A recalled planet needs a free cell to land on.
    if (FreeNodes(state) == 0) return false;
    std::vector<Planet> planets = Planets(state);
    std::map<int, int> inOrbit;
    const Planet* lightest = nullptr;
    const Planet* heaviestOnGrid = nullptr;
    for (const Planet& p : planets) {
        if (p.orbit >= 0) {
            // The second planet of a level found in orbit is brought back, and MergeIntoGrid then
            // joins the other to it on a later look.
            if (inOrbit.count(p.level)) {
                Recall(p.node);
                Decide("recall " + std::to_string(p.level));
                return true;
            }
            inOrbit[p.level] = p.node;
            if (!lightest || p.level < lightest->level) lightest = &p;
        } else if (!heaviestOnGrid || p.level > heaviestOnGrid->level) {
            heaviestOnGrid = &p;
        }
    }
    // The one on the grid must be strictly heavier. With equal levels, recalling and refilling
    // would swap the same planets for ever. With level 3 lightest in orbit and level 5 on the
    // grid, 3 comes back and FillRing sends out 5.
    if (!lightest || !heaviestOnGrid || heaviestOnGrid->level <= lightest->level) return false;
    Recall(lightest->node);
    Decide("recall " + std::to_string(lightest->level));
    return true;
}

// Picks a level by added yield per price, then buys it through the quick-buy button or the shop
// list. If the pick is not affordable yet it returns false and leaves the price in wantedPrice_,
// from which NextLook works out how long to wait.
bool Player::Buy(const nlohmann::json& state) {
    // A negative price means nothing is being saved for. It is cleared first so that an old target
    // does not shorten later waits.
    wantedPrice_ = -1.0;
    if (FreeNodes(state) == 0 || !state.contains("shop")) return false;
    const nlohmann::json& shop = state["shop"];
    const nlohmann::json& prices = shop["prices"];
    double matter = Number(state["resources"], "matter");
    double rate = Number(state, "rate");
    // What could be paid after saving for the model's limit: 100 matter at 2 a second with 300
    // seconds gives 700.
    double reach = matter + rate * options_.model.saveUpSeconds;
    // What a purchase adds to the income: all of it where a ring has room or an equal planet
    // waits to merge, else what it yields above the lightest planet in orbit it would replace.
    std::vector<Planet> planets = Planets(state);
    const bool room = !RingsWithRoom(state).empty();
    int lightest = -1;
    for (const Planet& p : planets)
        if (p.orbit >= 0 && (lightest < 0 || p.level < lightest)) lightest = p.level;
    // With full rings and level 3 the lightest in orbit, a level 5 planet adds 32 - 8 = 24. A
    // level no higher than the lightest, and with no equal to merge with, adds 0 and is passed
    // over below. Models other than payback count the full 2^level.
    auto Added = [&](int level) {
        if (options_.model.buying != Buying::Payback || room || lightest < 0)
            return std::ldexp(1.0, level);
        for (const Planet& p : planets)
            if (p.level == level) return std::ldexp(1.0, level);
        return std::max(0.0, std::ldexp(1.0, level) - std::ldexp(1.0, lightest));
    };
    int best = -1, cheapest = -1;
    double bestRatio = 0.0;
    std::vector<int> affordable;
    for (const auto& l : shop["unlocked"]) {
        int level = l.get<int>();
        bool offered =
            std::find(shop["offered"].begin(), shop["offered"].end(), l) != shop["offered"].end();
        // A level must be unlocked, offered and have a price, since prices is indexed by level.
        if (!offered || level >= static_cast<int>(prices.size())) continue;
        double price = prices[level].get<double>();
        if (price <= matter) affordable.push_back(level);
        // Noted before the reach test, so there is still something to save for when every price is
        // out of reach.
        if (cheapest < 0 || price < prices[cheapest].get<double>()) cheapest = level;
        if (price > reach) continue;
        // Yield and mass both grow as 2^level, so one ratio serves both.
        double ratio = Added(level) / std::max(price, 1e-9);
        if (ratio <= 0.0) continue;
        if (best < 0 || ratio > bestRatio) {
            best = level;
            bestRatio = ratio;
        }
    }
    if (options_.model.buying == Buying::Random) {
        if (affordable.empty()) {
            if (cheapest >= 0) wantedPrice_ = prices[cheapest].get<double>();
            return false;
        }
        // Replaces the ratio's choice: this player takes any level it can pay for at once.
        best = affordable[Random() % affordable.size()];
    }
    // Nothing within reach is worth buying, so the cheapest level offered becomes the target.
    if (best < 0) best = cheapest;
    if (best < 0) return false;
    if (matter < prices[best].get<double>()) {
        wantedPrice_ = prices[best].get<double>();
        return false;
    }
    const nlohmann::json& quick = shop["quickBuy"];
    bool bought = false;
    // The quick-buy button sells one fixed level. Any other level needs the shop opened, and the
    // shop is closed again whether or not the purchase worked.
    if (quick.value("level", -1) == best) {
        bought = PressMatching([](const std::string& id) { return Contains(id, "QuickBuy"); });
    } else if (PressMatching([](const std::string& id) { return Contains(id, "OpenShop"); })) {
        // Levels count from 0 and the names in the shop list from 1.
        bought = ShopPress(best + 1);
        PressMatching([](const std::string& id) { return Contains(id, "CloseShop"); });
    }
    if (bought) {
        ++result_.purchases;
        Decide("buy " + std::to_string(best));
    }
    return bought;
}

// Presses "Planet N" in the open shop list, scrolling the list to it as a thumb would.
bool Player::ShopPress(int number) {
    const std::string prefix = "HUD/ShopPanel/List/Content/Planet ";
    // Each try reads the interface afresh, because a drag moves the rows. The limit ends the
    // search if the list does not get to the row.
    for (int tries = 0; tries < 16; ++tries) {
        nlohmann::json ui = send_("ui");
        // The range of planet numbers in view, with the edges of that stretch in top and bottom.
        // The drag below starts from its middle.
        int lowest = 1 << 30, highest = -1;
        double top = 0, bottom = 0;
        for (const auto& c : ui) {
            const std::string id = c.value("id", std::string());
            if (c.value("kind", std::string()) != "button" || id.compare(0, prefix.size(), prefix))
                continue;
            const int n = std::atoi(id.c_str() + prefix.size());
            const nlohmann::json& rect = c["rect"];
            // Mostly in view, or a finger would miss it.
            const bool whole = rect.is_array() && rect.size() == 4 && rect[3].get<double>() >= 60;
            if (n == number && whole && c.value("interactable", false)) return PressId(id);
            if (!whole) continue;
            if (n < lowest) lowest = n, top = rect[1].get<double>();
            if (n > highest) highest = n, bottom = rect[1].get<double>() + rect[3].get<double>();
        }
        if (highest < 0) return false;
        // Where it is in view and still not pressable, it costs more than there is.
        if (number >= lowest && number <= highest) return false;
        const double x = 270, from = (top + bottom) / 2;
        // Rows with higher numbers lie further down, so they are reached by dragging up. With 3 to
        // 7 in view and 10 wanted, the finger moves 260 up.
        const double by = number > highest ? -260.0 : 260.0;
        char line[96];
        std::snprintf(line, sizeof line, "drag screen:%.0f,%.0f screen:%.0f,%.0f", x, from, x,
                      from + by);
        Do(line);
        Do("wait 0.6");
    }
    return false;
}

// One move picked at random from those open now, a merge, a ring, a recall or a purchase.
bool Player::CarelessMove(const nlohmann::json& state) {
    std::vector<Planet> planets = Planets(state);
    // Each pair is (from, to), and to is a planet on the grid, as a merge needs one there. Two
    // equal planets both in orbit are left out.
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < planets.size(); ++i)
        for (std::size_t k = i + 1; k < planets.size(); ++k)
            if (planets[i].level == planets[k].level &&
                (planets[i].orbit < 0 || planets[k].orbit < 0))
                pairs.push_back(planets[i].orbit < 0
                                    ? std::make_pair(planets[k].node, planets[i].node)
                                    : std::make_pair(planets[i].node, planets[k].node));
    std::vector<int> grid, orbiting;
    for (const Planet& p : planets)
        (p.orbit < 0 ? grid : orbiting).push_back(p.node);
    std::vector<int> rings = RingsWithRoom(state);
    // A draw that lands on a move not open now uses up a try. After four the player does nothing
    // this time, and Play waits.
    for (int tries = 0; tries < 4; ++tries) {
        switch (Random() % 4) {
            case 0:
                if (pairs.empty()) break;
                {
                    auto [from, to] = pairs[Random() % pairs.size()];
                    Do("drag " + Node(from) + " " + Node(to));
                    ++result_.merges;
                    Decide("merge");
                    return true;
                }
            case 1:
                if (grid.empty() || rings.empty()) break;
                Do("drag " + Node(grid[Random() % grid.size()]) +
                   " orbit:" + std::to_string(rings[Random() % rings.size()]));
                ++result_.placements;
                Decide("ring");
                return true;
            // A quarter of a quarter: one try in sixteen gets as far as a recall, when one is
            // possible.
            case 2:
                // Now and then only: a player who keeps pulling planets back never grows.
                if (orbiting.empty() || FreeNodes(state) == 0 || Random() % 4 != 0) break;
                {
                    int n = orbiting[Random() % orbiting.size()];
                    Recall(n);
                    Decide("recall");
                    return true;
                }
            default:
                // A failed purchase may still set wantedPrice_, which NextLook uses for this
                // player too.
                if (Buy(state)) return true;
                break;
        }
    }
    return false;
}

// The arrow on the planet's cell, as a player brings one home.
void Player::Recall(int node) {
    // If the button cannot be pressed, the planet is dragged to its own cell instead.
    if (!PressId("GridCanvas/SpawnArea/Node " + std::to_string(node) + "/Recall"))
        Do("drag " + Node(node) + " " + Node(node));
}

// The lessons a player follows by hand: the ones normal play does not move on.
bool Player::Lesson(const nlohmann::json& state) {
    // Returns false when there is no lesson to act on, and Play then goes on to the ordinary
    // moves.
    const nlohmann::json& tutorial = state["tutorial"];
    if (!tutorial.is_object() || !tutorial.value("active", false)) return false;
    const std::string stage = tutorial.value("stage", std::string());
    if (stage == "Mass")
        return PressMatching([](const std::string& id) { return EndsWith(id, "Box/Continue"); });
    if (stage == "ReturnFromOrbit") {
        for (const Planet& p : Planets(state))
            if (p.orbit >= 0) {
                Recall(p.node);
                Decide("recall " + std::to_string(p.level));
                return true;
            }
        // With nothing in orbit there is nothing to recall. The ordinary moves that follow can put
        // a planet there, and a later look finishes the lesson.
        return false;
    }
    if (stage == "SpinnerOpen" || stage == "SpinnerSpin") {
        if (!PressMatching([](const std::string& id) { return EndsWith(id, "OpenSpinner"); }))
            return false;
        // One swipe per visit. If the lesson has not moved on by the next look, the visit is
        // repeated.
        Do("swipe 420 20");
        PressMatching([](const std::string& id) { return EndsWith(id, "BackToGame"); });
        Decide("spin");
        return true;
    }
    if (stage == "Spaceship" || stage == "Wormhole") {
        nlohmann::json answer = Do("tap bonus");
        return answer.is_object() && answer.value("ok", false);
    }
    return false;
}

bool Player::Bonus(const nlohmann::json& state) {
    if (!options_.model.tapBonuses || !state.contains("bonus")) return false;
    const nlohmann::json& b = state["bonus"];
    // nextTap_ holds off a new attempt for a while after a miss.
    if (!b.value("active", false) || total_ < nextTap_) return false;
    // The spinner's bonuses come out on its screen (Spin taps those); a carrier just spawned
    // may not be out yet, so a miss is tried again a little later, not counted as refused.
    const std::string kind = b["kind"].is_string() ? b["kind"].get<std::string>() : "";
    const bool onSpinner = kind == "SpinBoost" || kind == "FrenzyMode";
    if (onSpinner &&
        !PressMatching([](const std::string& id) { return EndsWith(id, "OpenSpinner"); }))
        return false;
    bool tapped = false;
    // On the spinner screen it tries up to eight times with half a second between tries, so up to
    // four seconds of game time. On the main screen it tries once.
    for (int tries = 0; tries < 8 && !tapped; ++tries) {
        if (options_.trace) options_.trace(clock_, "tap bonus");
        // Sent without Do so that a miss stays out of the errors, which is why the trace call is
        // written out here.
        nlohmann::json answer = send_("tap bonus");
        tapped = answer.is_object() && answer.value("ok", false);
        if (!tapped && options_.trace)
            options_.trace(clock_, "  " + answer.dump() + " " + b.dump() + " " +
                                       send_("state")["state"].dump());
        if (!tapped && onSpinner) Do("wait 0.5");
        if (!onSpinner) break;
    }
    if (tapped) {
        // The offer panel: the advert where this player watches them, else the plain reward.
        const bool advert = options_.model.watchAdverts && PressMatching([](const std::string& id) {
                                return EndsWith(id, "BonusOffer/Panel/Advert");
                            });
        if (!advert)
            PressMatching(
                [](const std::string& id) { return EndsWith(id, "BonusOffer/Panel/Plain"); });
        Event("bonus", kind + (advert ? " advert" : " plain"));
    }
    // Left again whether or not the tap landed, so the next look finds the main game.
    if (onSpinner) PressMatching([](const std::string& id) { return EndsWith(id, "BackToGame"); });
    if (!tapped) {
        nextTap_ = total_ + 2.0;
        return false;
    }
    Decide("bonus " + (b["kind"].is_string() ? b["kind"].get<std::string>() : std::string()));
    return true;
}

bool Player::Boost(const nlohmann::json& state) {
    if (!options_.model.watchAdverts || !state.contains("bonus") || !state.contains("ads"))
        return false;
    // Nothing to do while a boost is still running or no advert is ready.
    if (Number(state["bonus"], "extraBoost") > 0.0 || !state["ads"].value("ready", false))
        return false;
    if (total_ < nextBoost_) return false;
    // Set before the attempt, so a failed one is also followed by five seconds of rest.
    nextBoost_ = total_ + 5.0;
    auto Watch = [this] {
        return PressMatching(
            [](const std::string& id) { return EndsWith(id, "ExtraBoostPanel/Panel/Advert"); });
    };
    // The panel may be open from before (an advert that did not start leaves it so).
    bool watched = Watch();
    if (!watched) {
        if (!PressMatching(
                [](const std::string& id) { return EndsWith(id, "BoostHud/OpenBoost"); }))
            return false;
        watched = Watch();
        // Without an advert to press, the panel is closed again so that it does not stay over the
        // game.
        if (!watched)
            PressMatching(
                [](const std::string& id) { return EndsWith(id, "ExtraBoostPanel/Panel/Close"); });
    }
    if (!watched) return false;
    Decide("boost");
    Event("advert", "boost");
    return watched;
}

bool Player::Spin(const nlohmann::json& state) {
    if (options_.model.spinSecondsPerMinute <= 0.0 || total_ < nextSpin_) return false;
    // Not while a bonus is about to come out on the main screen: one that comes out while the
    // spinner shows never arrives on main today, and the bonuses stop for good (noted in
    // docs/balance.md; take this out once the game mends it).
    if (state.contains("bonus") && !state["bonus"].value("active", false)) {
        const double due = Number(state["bonus"], "nextSpawnTime") - Number(state, "time");
        // With 10 spin seconds a minute, a bonus due in 5 seconds holds the spin back and one due
        // in 30 does not. One overdue by a second or more no longer holds it back.
        if (due > -1.0 && due < options_.model.spinSecondsPerMinute + 2.0) return false;
    }
    nextSpin_ = total_ + 60.0;
    const double before = state.contains("spinner") ? Number(state["spinner"], "total") : 0.0;
    if (!PressMatching([](const std::string& id) { return EndsWith(id, "OpenSpinner"); }))
        return false;
    // A swipe of a third of a second, over and over, as a thumb would.
    int swipes = static_cast<int>(std::lround(options_.model.spinSecondsPerMinute * 3.0));
    for (int i = 0; i < swipes; ++i) {
        Do("swipe 420 20");
    }
    PressMatching([](const std::string& id) { return EndsWith(id, "BackToGame"); });
    // A fresh look is needed for the new total, and it also counts the time spent swiping before
    // the rows are written.
    nlohmann::json after = Look();
    const double spun = after.contains("spinner") ? Number(after["spinner"], "total") - before : 0;
    Decide("spin");
    Event("spin", Fixed(spun));
    return true;
}

bool Player::Collapse(const nlohmann::json& state) {
    const nlohmann::json& sun = state["sun"];
    if (!sun.value("blackholeShown", false)) return false;
    if (!PressId("Blackhole")) return false;
    // The payout is read after the first press, and the fresh state also gives the rows below
    // their figures.
    nlohmann::json s = Look();
    const double payout = Number(s["blackhole"], "payout");
    Decide("blackhole");
    Event("blackhole", Fixed(payout));
    if (!PressId("Collapse")) return false;
    // Stops Look from recording sun levels until Central starts the next run.
    collapsed_ = true;
    Event("collapse", Fixed(payout));
    return true;
}

// One step in the central scene per call: close the level-up panel, else pour antimatter, else go
// back for the next run. False means nothing could be done yet, and Play waits.
bool Player::Central(const nlohmann::json& state) {
    const nlohmann::json& c = state["central"];
    if (PressMatching([](const std::string& id) { return EndsWith(id, "CloseLevelUp"); })) {
        Event("solarlevel", std::to_string(c.value("level", 0)));
        return true;
    }
    if (!c.value("canAdd", false)) return false;
    const double held = Number(state["resources"], "antimatter");
    const double power = Number(c, "power");
    // Pouring goes on over several calls until the antimatter is used up, the top level is
    // reached, or a hold has had no effect.
    if (held > 0.0 && c.value("level", 0) < c.value("maxLevel", 0) && !pourStuck_) {
        Do("hold HUD/AddButton 3");
        nlohmann::json s = Look();
        const double left = Number(s["resources"], "antimatter");
        // A hold that moved nothing would be tried forever.
        if (left == held && Number(s["central"], "power") == power) pourStuck_ = true;
        Event("pour", Fixed(held - left));
        return true;
    }
    if (!PressId("Return")) return false;
    Event("return", Fixed(held));
    // The next run starts when the play scene is back.
    for (int i = 0; i < 40 && Look().value("scene", 1) != 0; ++i)
        Do("wait 0.5");
    // The per-run figures start afresh only now, with the play scene back or 20 seconds of waiting
    // used up. Resetting lastDecision_ keeps the time in the central scene out of the first wait
    // of the new run.
    ++run_;
    collapsed_ = false;
    pourStuck_ = false;
    sunLevel_ = 0;
    runStart_ = total_;
    runClockStart_ = clock_;
    lastDecision_ = total_;
    // After the last run there is no next one to announce. Play sees run_ above the limit and
    // stops.
    if (run_ <= options_.runs) Event("runstart", std::to_string(run_));
    return true;
}

// Takes the earliest of the times at which something could become possible. Saving 700 with 100 in
// hand at 200 a second gives 3.05 seconds, where the extra 0.05 makes sure the price is reached.
double Player::NextLook(const nlohmann::json& state) const {
    // Never long: the sun's bar fills meanwhile, and its level-up is a decision too.
    double wait = 5.0;
    const double rate = Number(state, "rate");
    const double matter = state.contains("resources") ? Number(state["resources"], "matter") : 0;
    if (wantedPrice_ > matter && rate > 0.0)
        wait = std::min(wait, (wantedPrice_ - matter) / rate + 0.05);
    if (options_.model.tapBonuses && state.contains("bonus"))
        wait =
            std::min(wait, Number(state["bonus"], "nextSpawnTime") - Number(state, "time") + 0.5);
    if (options_.model.spinSecondsPerMinute > 0.0) wait = std::min(wait, nextSpin_ - total_);
    // Between 1 and just under 3 seconds. It reads the generator's state without moving it on, so
    // the wait does not alter later moves.
    if (options_.model.careless) wait = std::min(wait, 1.0 + 2.0 * (rng_ % 1000) / 1000.0);
    // An event already due gives a negative wait, and this lower bound keeps time moving.
    return std::max(wait, options_.thinkSeconds);
}

void Player::WaitGame(double seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "wait %.3f", seconds);
    Do(line);
}

// Ends a check-in and lets the time until the next one pass, with the game closed or left running.
void Player::Leave() {
    const double seconds = options_.model.checkInMinutes * 60.0;
    Event("leave", options_.model.closedBetween ? "closed" : "open");
    if (options_.model.closedBetween) {
        char line[64];
        std::snprintf(line, sizeof line, "restart %.0f", seconds);
        Do(line);
        // A closed game does not run its clock, so Look cannot see this time, and it is added by
        // hand. total_ leaves it out. In the open case Look counts the wait for both.
        clock_ += seconds;
    } else {
        WaitGame(seconds);
    }
    // Negative means no visit is under way. Play sets a new end time when it next finds the main
    // game screen.
    checkInEnd_ = -1.0;
}

// Ends when the runs are done, the target level is reached, the clock limit has passed, or nothing
// works any more. The last two leave a reason in stalled.
PlayResult Player::Play() {
    result_ = PlayResult{};
    Look();
    runStart_ = total_;
    Event("runstart", "1");
    int idleLooks = 0;
    for (;;) {
        nlohmann::json state = Look();
        result_.endClockSeconds = clock_;
        if (run_ > options_.runs) break;
        if (options_.targetLevel > 0 && sunLevel_ >= options_.targetLevel) break;
        if (clock_ >= options_.maxClockSeconds) {
            result_.stalled = "out of time at run " + std::to_string(run_);
            break;
        }
        // Counts looks in a row without progress. Every successful move sets it back to 0, as do
        // planned waits, so only a screen that the player cannot get past reaches the limit.
        if (++idleLooks > 400) {
            result_.stalled = "stuck in " + state.value("state", std::string());
            break;
        }
        if (state.value("scene", 0) == 1) {
            if (Central(state))
                idleLooks = 0;
            else
                WaitGame(0.5);
            continue;
        }
        const std::string screen = state.value("state", std::string());
        bool acted = false;
        if (screen == "SplashScreen") {
            acted = PressMatching([](const std::string& id) { return Contains(id, "Splash"); });
        } else if (screen == "PlanetUnlock") {
            // A new planet's showcase closes by its button once its animation is over.
            acted = PressMatching(
                [](const std::string& id) { return Contains(id, "PlanetUnlock/Continue"); });
        } else if (screen == "Return" || screen == "Bonus") {
            const std::string panel =
                screen == "Return" ? "WelcomeBack/Panel/" : "BonusOffer/Panel/";
            // The advert button is tried first for models that watch adverts. If it is not there,
            // the plain one is pressed, so the panel is closed either way.
            const bool advert =
                options_.model.watchAdverts && PressMatching([&panel](const std::string& id) {
                    return EndsWith(id, panel + "Advert");
                });
            acted = advert || PressMatching([&panel](const std::string& id) {
                        return EndsWith(id, panel + "Plain");
                    });
            if (acted) Event(screen == "Return" ? "welcome" : "bonus", advert ? "advert" : "plain");
        } else if (state["rewardPanel"].value("open", false)) {
            // Tested before the main game screen, so an open reward panel is dealt with before
            // other moves.
            acted = ChooseReward(state["rewardPanel"]);
        } else if (screen == "Blackhole") {
            // The collapse plays out by itself, so waiting here does not count as being stuck.
            WaitGame(1.0);
            idleLooks = 0;
            continue;
        } else if (screen == "DailyReward") {
            acted = PressMatching([](const std::string& id) { return EndsWith(id, "ClaimDaily"); });
        } else if (screen == "SpinningPlanet") {
            acted = PressMatching([](const std::string& id) { return EndsWith(id, "BackToGame"); });
        } else if (screen == "Game") {
            const bool idle = options_.model.checkInMinutes > 0.0;
            // The first look at the main screen in a visit starts its minute.
            if (idle && checkInEnd_ < 0.0) checkInEnd_ = total_ + 60.0;
            const nlohmann::json& sun = state["sun"];
            if (sun.value("levelUpShown", false))
                acted = PressMatching(
                    [](const std::string& id) { return EndsWith(id, "LevelUpButton"); });
            if (acted) Decide("levelup");
            // The chain stops at the first move that works, so its order is the order of priority.
            // Merges, rings and purchases come after all of these.
            acted = acted || Lesson(state) || Collapse(state) || Bonus(state) || Boost(state) ||
                    Spin(state);
            if (!acted) {
                if (options_.model.careless)
                    acted = CarelessMove(state);
                else
                    acted = MergePair(state) || MergeIntoGrid(state) || FillRing(state) ||
                            MakeRoom(state) || Buy(state);
            }
            // The wait is cut to the end of the visit, and the extra 0.01 takes the clock just
            // past it so that the next idle look leaves.
            if (!acted) {
                // The idle player stays a minute at a check-in, then leaves until the next.
                if (idle && total_ >= checkInEnd_)
                    Leave();
                else
                    WaitGame(idle ? std::min(NextLook(state), checkInEnd_ - total_ + 0.01)
                                  : NextLook(state));
                idleLooks = 0;
                continue;
            }
        }
        if (acted) {
            idleLooks = 0;
        } else {
            WaitGame(options_.thinkSeconds);
        }
    }
    return result_;
}

// Sets up a new game in its own temporary folder, plays it to the end and removes the folder.
// Errors such as a malformed answer leave as exceptions, which the caller has to catch.
PlayResult PlayFreshGame(const app::Options& options, const PlayOptions& play) {
    // mkdtemp replaces the six X characters in place with a unique ending, so pattern holds the
    // real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "pellion-pace-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    PlayResult result;
    {
        // The inner block ends the player, the protocol and the session, in that order, before the
        // folder they use is removed.
        app::Options o = options;
        o.headless = true;
        o.dataDir = pattern;
        app::GameSession session(o, true);
        session.Start();
        std::stringstream out, err;
        app::Protocol protocol(session, out, err);
        Player player(
            [&](const std::string& line) {
                // The stream is reused for every command, so both its text and its state flags are
                // cleared first.
                out.str("");
                out.clear();
                protocol.Execute(line);
                std::string text = out.str();
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                // A command may print several lines, and only the last one is the answer. No
                // output at all becomes a null value, which the callers' is_object and is_array
                // tests turn down.
                auto cut = text.rfind('\n');
                if (cut != std::string::npos) text = text.substr(cut + 1);
                return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
            },
            play);
        result = player.Play();
        session.Stop();
    }
    // Taking an error code instead of an exception means that a folder that cannot be removed does
    // not cost the result.
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return result;
}

}  // namespace pace
