/*
 * Checks a running game for states that should not occur, and compares saved stores. CheckGame
 * gathers readable faults from the state's numbers and from the live scene; an empty list means
 * neither check found one. For saves, SavedStore collects what the game's objects write,
 * WithoutStartMoves puts back the values that may rightly change when a save is loaded, and
 * StoreDifferences lists what still differs. The scene is read through the managers' shared
 * instances, so they must belong to the engine that is passed in.
 */
#include "bench/reliability/GameInvariants.h"

#include <cmath>
#include <set>
#include <type_traits>
#include <variant>
#include <sstream>

#include "bonuses/BonusManager.h"
#include "core/ISaveLoad.h"
#include "core/SaveManager.h"
#include "economy/ResourceManager.h"
#include "planets/Node.h"
#include "planets/NodeManager.h"
#include "planets/PlanetBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/save/NumberText.h"
#include "progression/BlackholeCollapse.h"
#include "progression/SunBehaviour.h"
#include "solar/Orbit.h"
#include "solar/SolarSystemManager.h"

namespace reliability {
namespace {

// Keys whose negative values mean something: -1 is "none" for a node's level and orbit and for
// the tutorial's current step (an index, not an amount), the spinner turns either way, and
// volumes are decibels (-80 is silent).
bool Signed(const std::string& key) {
    // The volume test looks at the end of the key, so "MusicVolume" may be negative but
    // "VolumeMusic" may not.
    static const std::set<std::string> keys{"level", "orbit", "speed", "angle", "current"};
    const std::string volume = "Volume";
    return keys.count(key) || (key.size() >= volume.size() &&
                               key.compare(key.size() - volume.size(), volume.size(), volume) == 0);
}

// Builds the path as it descends, so a fault reads like "state.cost[0] is negative (-3.000000)".
// Array elements keep the key of their array, which lets the numbers in an "angle" array be
// negative. Strings, booleans and nulls are passed over.
void Walk(const nlohmann::json& j, const std::string& at, const std::string& key,
          std::vector<std::string>& faults) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            Walk(it.value(), at + "." + it.key(), it.key(), faults);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            Walk(j[i], at + "[" + std::to_string(i) + "]", key, faults);
    } else if (j.is_number()) {
        const double v = j.get<double>();
        if (!std::isfinite(v))
            faults.push_back(at + " is not finite");
        else if (v < 0 && !Signed(key))
            faults.push_back(at + " is negative (" + std::to_string(v) + ")");
    }
}

// The tolerance is relative, with a floor of 1 on the scale: at the default it is 0.001 for values
// near a million and 1e-9 for values near zero. NaN is near nothing, so it shows up as a mismatch.
bool Near(double a, double b, double relative = 1e-9) {
    return std::fabs(a - b) <= relative * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Seventeen significant digits tell any two different doubles apart, so a reported mismatch never
// prints the same number twice.
std::string Text(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// Strings are quoted to tell the text '5' from the number 5, and bool has its own branch because
// the cast would turn it into a number.
std::string ValueText(const eng::SaveValue* v) {
    if (!v) return "(none)";
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>)
                return "'" + x + "'";
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "true" : "false";
            else
                return eng::FormatDouble(static_cast<double>(x));
        },
        *v);
}

}  // namespace

void CheckStateNumbers(const nlohmann::json& state, std::vector<std::string>& faults) {
    Walk(state, "state", "", faults);
}

// Adds to faults without clearing it. With no board or no solar system there is no play scene to
// check, and it returns with nothing added.
void CheckPlayScene(eng::Engine& engine, std::vector<std::string>& faults) {
    NodeManager* board = NodeManager::Instance();
    SolarSystemManager* solar = SolarSystemManager::Instance();
    if (!board || !solar) return;
    const bool swallowing =
        (SunBehaviour::Instance() && SunBehaviour::Instance()->PlayingLevelUp());

    // Planets on the board are the active ones; pooled copies wait inactive, and one on its way
    // out (thrown away, shrinking) no longer takes the pointer and belongs to no node; one the
    // sun is swallowing at a level-up has its behaviour stopped and belongs to no node.
    std::vector<PlanetBehaviour*> planets;
    for (PlanetBehaviour* p : engine.FindObjectsOfType<PlanetBehaviour>(true)) {
        const auto* sphere = p->GetComponent<eng::SphereCollider>();
        // Having no node is not enough to be excused: one of the two ways out must also apply, or
        // a lost planet would go unnoticed.
        const bool leaving =
            !p->GetNode() && ((sphere && !sphere->raycastTarget) || (swallowing && !p->enabled()));
        if (p->gameObject()->activeInHierarchy() && !leaving) planets.push_back(p);
    }
    for (PlanetBehaviour* p : planets) {
        // Each planet in play, orbiting ones included, needs exactly one node. Zero means it was
        // lost and two that it is shared. The link back from the planet is checked only once the
        // count is right.
        int holders = 0;
        for (Node* n : board->nodes)
            holders += n && n->currentPlanet == p;
        const std::string name = "planet of level " + std::to_string(p->PlanetLevel);
        if (holders != 1)
            faults.push_back(name + " is held by " + std::to_string(holders) + " nodes");
        else if (!p->GetNode() || p->GetNode()->currentPlanet != p)
            faults.push_back(name + " names a node that does not hold it");
    }
    // The other direction: the loop above skips inactive planets, so a node still pointing at one
    // is found only here.
    for (std::size_t i = 0; i < board->nodes.size(); ++i) {
        Node* n = board->nodes[i];
        if (!n || !n->currentPlanet) continue;
        if (!n->currentPlanet->gameObject()->activeInHierarchy())
            faults.push_back("node " + std::to_string(i) + " holds a planet that is not in play");
    }

    const BlackholeCollapse* collapse = nullptr;
    for (BlackholeCollapse* c : engine.FindObjectsOfType<BlackholeCollapse>(true))
        collapse = c;
    // While any of these runs, only the two totals at the end are skipped; the checks on nodes and
    // rings still apply.
    const bool settling = swallowing || (collapse && collapse->Collapsing()) || solar->Unlocking();

    // Both totals are rebuilt from the rings, independently of the running values that the sun and
    // the ledger keep.
    double mass = 0.0, rate = 0.0;
    ResourceManager* ledger = ResourceManager::Instance();
    for (int k = 0; k < solar->OrbitCount(); ++k) {
        Orbit* o = solar->GetOrbit(k);
        const std::string ring = "ring " + std::to_string(k);
        if (o->PlanetCount() > o->Capacity)
            faults.push_back(ring + " holds " + std::to_string(o->PlanetCount()) + " of " +
                             std::to_string(o->Capacity));
        if (o->IsLocked() && o->PlanetCount() > 0)
            faults.push_back(ring + " is locked but holds planets");
        for (PlanetBehaviour* p : o->GetPlanets()) {
            if (!p) {
                faults.push_back(ring + " holds an empty place");
                continue;
            }
            if (p->GetCurrentOrbit() != o)
                faults.push_back(ring + " holds a planet that names another ring");
            mass += PlanetBehaviour::MassForLevel(p->PlanetLevel);
            // The share doubles with each level: a base of 1, level 3, ring speed 2 and modifier
            // 1.5 give 1 * 8 * 2 * 1.5 = 24.
            if (ledger)
                rate += ledger->baseResourceGeneration * std::ldexp(1.0, p->PlanetLevel) *
                        static_cast<double>(o->speed) *
                        static_cast<double>(solar->GetOrbitSpeedModifier());
        }
    }
    // The ring loop started from the rings' lists; this one starts from the planets, to find one
    // that names a ring which does not list it.
    for (PlanetBehaviour* p : planets)
        if (Orbit* o = p->GetCurrentOrbit()) {
            bool listed = false;
            for (PlanetBehaviour* q : o->GetPlanets())
                listed = listed || q == p;
            if (!listed) faults.push_back("a planet names a ring that does not hold it");
        }
    if (settling) return;
    if (SunBehaviour* sun = SunBehaviour::Instance())
        if (!Near(sun->Progress(), mass))
            faults.push_back("the sun's progress is " + Text(sun->Progress()) +
                             " but the rings hold mass " + Text(mass));
    // The ledger adds each planet's share as a float (ring speeds and modifiers are floats).
    if (ledger && !Near(ledger->resourceGenerationRate, rate, 1e-6))
        faults.push_back("the rate is " + Text(ledger->resourceGenerationRate) +
                         " but the orbiting planets make " + Text(rate));
}

std::vector<std::string> CheckGame(eng::Engine& engine, const nlohmann::json& state) {
    std::vector<std::string> faults;
    CheckStateNumbers(state, faults);
    CheckPlayScene(engine, faults);
    return faults;
}

// With carried set, the store starts as a copy of the loaded data, so tags that no object writes
// are kept. Otherwise it holds only what the objects save now.
eng::TaggedStore SavedStore(eng::Engine& engine, bool carried) {
    eng::TaggedStore store;
    if (SaveManager* saves = SaveManager::Instance(); saves && carried) store = saves->loadedData;
    SaveDataWrapper wrapper(store);
    for (ISaveLoad* s : engine.FindObjectsOfType<ISaveLoad>(true))
        s->Save(wrapper);
    // The save manager's own marks, written with every commit.
    store.Remove("timeLeft");
    store.Remove("timeLeftUtc");
    store.Remove(SaveManager::kStartSceneTag);
    return store;
}

namespace {

// "a,b" with two numbers.
bool Pair(const eng::SaveValue* v, double& a, double& b) {
    // "2,35.5" gives 2 and 35.5. A missing value, another type, no comma or an unreadable number
    // gives false, and a may already have been changed by then, so use the outputs only on true.
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    if (!text) return false;
    const std::size_t comma = text->find(',');
    return comma != std::string::npos && eng::ParseDouble(text->substr(0, comma), a) &&
           eng::ParseDouble(text->substr(comma + 1), b);
}

}  // namespace

// Works on its own copy of loaded. Each rule copies the saved value back only if the change fits
// what starting the game can do; any other change stays, for StoreDifferences to show.
eng::TaggedStore WithoutStartMoves(const eng::TaggedStore& saved, eng::TaggedStore loaded,
                                   double frame, bool newDay, double away) {
    double kindWas = 0, tWas = 0, kindNow = 0, tNow = 0;
    const std::string boost = "ExtraBoostData";
    if (Pair(saved.Find(boost), kindWas, tWas) && Pair(loaded.Find(boost), kindNow, tNow) &&
        kindWas >= 0) {
        const double slack = 1e-4;  // the seconds are saved as floats
        // The same boost may have run on by at most one frame: with a frame of 0.02, "1,10" may
        // become "1,10.02" but not "1,11".
        const bool ticked =
            kindNow == kindWas && tNow >= tWas - slack && tNow <= tWas + frame + slack;
        // A boost within a frame of its full length may have run out, which leaves a negative
        // kind.
        const bool ended = kindNow < 0 && tWas + frame + slack >= BonusManager::kExtraBoostSeconds;
        if (ticked || ended) loaded.Set(boost, *saved.Find(boost));
    }
    // No boost: the seconds after the comma mean nothing.
    if (Pair(saved.Find(boost), kindWas, tWas) && Pair(loaded.Find(boost), kindNow, tNow) &&
        kindWas < 0 && kindNow < 0)
        loaded.Set(boost, *saved.Find(boost));
    // A finished tutorial step waiting for its "continue" resumes at the step after it.
    const std::string tutorial = "tutorialInfo";
    const auto* tutWas = std::get_if<std::string>(saved.Find(tutorial));
    const auto* tutNow = std::get_if<std::string>(loaded.Find(tutorial));
    if (tutWas && tutNow) {
        const std::size_t a = tutWas->find(':'), b = tutNow->find(':');
        // Wrapping both the list and the step in commas makes whole entries match, so step 1 is
        // not found in "11,12".
        const auto done = [](const std::string& text, std::size_t colon, const std::string& step) {
            return ("," + text.substr(colon + 1) + ",").find("," + step + ",") != std::string::npos;
        };
        // Saved "3:1,2,3" and loaded "4:1,2,3" are accepted: the finished list is unchanged, 3 is
        // in it and 4 is not.
        if (a != std::string::npos && b != std::string::npos &&
            tutWas->substr(a) == tutNow->substr(b) && done(*tutWas, a, tutWas->substr(0, a)) &&
            !done(*tutNow, b, tutNow->substr(0, b)))
            loaded.Set(tutorial, *tutWas);
    }
    double levelWas = 0, daysWas = 0, levelNow = 0, daysNow = 0;
    const std::string daily = "rewards";
    // On a new day the level must stay and the day count may go up by one or back to 0, so "2,4"
    // may become "2,5" or "2,0".
    if (newDay && Pair(saved.Find(daily), levelWas, daysWas) &&
        Pair(loaded.Find(daily), levelNow, daysNow) && levelNow == levelWas &&
        (daysNow == daysWas + 1 || daysNow == 0))
        loaded.Set(daily, *saved.Find(daily));
    const std::string waiting = "dailyWaiting";
    // Only a change from false to true is accepted. The default of true makes a missing saved tag
    // fail the test, so the Find below has a value to return.
    if (newDay && saved.Get<bool>(waiting, true) == false && loaded.Get<bool>(waiting, false))
        loaded.Set(waiting, *saved.Find(waiting));
    // Time away opens the Welcome Back offer or adds to the open one.
    const std::string offer = "returnOffer";
    // A missing tag reads as -1 and fails the test below, which also keeps the Find there from
    // being null. With 300 saved, 600 away and a frame of 0.02, anything from 300 to about 900.02
    // is accepted.
    const double offerWas = saved.Get<double>(offer, -1.0),
                 offerNow = loaded.Get<double>(offer, -1.0);
    if (away > 120.0 && offerWas >= 0.0 && offerNow >= offerWas &&
        offerNow <= offerWas + away + frame + 1e-6)
        loaded.Set(offer, *saved.Find(offer));
    return loaded;
}

// Returns an empty string when nothing differs; otherwise each entry starts with a space, as in "
// dailyWaiting false -> true". Values are compared exactly, type included, and a tag missing from
// b shows as (none). Tags found only in b are listed only when added is set.
std::string StoreDifferences(const eng::TaggedStore& a, const eng::TaggedStore& b, bool added) {
    std::string out;
    for (const auto& e : a) {
        const eng::SaveValue* v = b.Find(e.tag);
        if (!v || !(*v == e.value))
            out += " " + e.tag + " " + ValueText(&e.value) + " -> " + ValueText(v);
    }
    if (added)
        for (const auto& e : b)
            if (!a.Has(e.tag)) out += " " + e.tag + " (new)";
    return out;
}

}  // namespace reliability
