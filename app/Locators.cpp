/*
 * Turns the text of a pointer target into pixels by asking the scene as it stands at the call, so
 * a point found before frames are played may no longer fit after them. Locate cuts the text at its
 * first colon, takes the part before it as the kind and tries the kinds in turn. A branch that
 * succeeds sets `screen` and returns true; one that fails writes a message to `error` and returns
 * false, so callers use `screen` only after true. LocateSpinner keeps the same contract for the
 * target that has no text.
 */
#include "app/Locators.h"

#include <cmath>

#include "planets/MergeIndicator.h"
#include "planets/NodeManager.h"
#include "planets/ReturnToNodeIndicator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "solar/OrbitDragIndicator.h"
#include "platform/save/NumberText.h"
#include "solar/SolarSystemManager.h"
#include "spinner/Spinner.h"

namespace app {

bool Locate(eng::Engine& engine, const std::string& point, eng::vec2& screen, std::string& error,
            bool start) {
    // "orbit:2:90" gives the kind "orbit" and the arg "2:90"; text without a colon becomes the
    // kind as a whole, with an empty arg.
    auto colon = point.find(':');
    std::string kind = point.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : point.substr(colon + 1);
    if (kind == "screen") {
        auto comma = arg.find(',');
        float x = 0, y = 0;
        if (comma == std::string::npos || !eng::ParseFloat(arg.substr(0, comma), x) ||
            !eng::ParseFloat(arg.substr(comma + 1), y)) {
            error = "screen point must read screen:X,Y, not '" + point + "'";
            return false;
        }
        // A point may lie beside the window (a drag that leaves it), but not anywhere at all.
        constexpr float kFarthest = 1.0e6f;
        // The test is a negated "within range" because a NaN fails both comparisons and so is
        // refused too.
        if (!(std::fabs(x) <= kFarthest && std::fabs(y) <= kFarthest)) {
            error = "screen point must be finite and within 1000000 pixels, not '" + point + "'";
            return false;
        }
        // On a screen 720 pixels high, y 20 from the top becomes 700 from the bottom.
        screen = eng::vec2(x, static_cast<float>(engine.screenHeight) - y);
        return true;
    }
    if (kind == "node" || kind == "orbit") {
        int id = 0;
        // orbit:K:DEG is the point DEG degrees round ring K's drawn line.
        std::string degrees;
        // "2:90" is split again into ring "2" and degrees "90". With nothing after the second
        // colon degrees stays empty, and the ring's own position is used below.
        if (kind == "orbit") {
            auto second = arg.find(':');
            if (second != std::string::npos) {
                degrees = arg.substr(second + 1);
                arg = arg.substr(0, second);
            }
        }
        if (!eng::ParseInt(arg, id) || id < 0) {
            error = kind + " needs a whole number, not '" + point + "'";
            return false;
        }
        if (kind == "node") {
            NodeManager* nodes = NodeManager::Instance();
            if (!nodes) {
                error = "there is no node grid in this scene";
                return false;
            }
            if (id >= static_cast<int>(nodes->nodes.size())) {
                error = "there is no node " + arg + " (the grid has " +
                        std::to_string(nodes->nodes.size()) + ")";
                return false;
            }
            screen = start ? nodes->PlanetScreenPosition(id) : nodes->NodeScreenPosition(id);
            return true;
        }
        SolarSystemManager* solar = SolarSystemManager::Instance();
        if (!solar) {
            error = "there are no rings in this scene";
            return false;
        }
        if (id >= static_cast<int>(solar->orbits.size())) {
            error = "there is no ring " + arg + " (there are " +
                    std::to_string(solar->orbits.size()) + ")";
            return false;
        }
        // Even a valid ring and angle can fail here, since that point of the line may lie behind
        // the camera.
        if (!degrees.empty()) {
            int deg = 0;
            if (!eng::ParseInt(degrees, deg) || deg < 0 || deg > 360) {
                error = "a point of a ring needs degrees from 0 to 360, not '" + point + "'";
                return false;
            }
            if (!solar->LineScreenPoint(id, deg, screen)) {
                error = "point " + degrees + " of ring " + arg + " is behind the camera";
                return false;
            }
            return true;
        }
        screen = solar->OrbitScreenPosition(id);
        return true;
    }
    if (kind == "hint") {
        // A tutorial marker's travel: its start as a drag's FROM, its end otherwise.
        bool found = false, shown = false;
        eng::vec3 from(0.0f), to(0.0f);
        // The markers have different types, so a generic lambda takes whichever was asked for.
        // `found` and `shown` stay apart so that a missing marker and a hidden one get different
        // messages; from and to count only when shown is true.
        auto look = [&](const auto* marker) {
            if (!marker) return;
            found = true;
            shown = marker->gameObject()->activeInHierarchy() && marker->Ends(from, to);
        };
        if (arg == "merge")
            look(engine.FindObjectOfType<MergeIndicator>(true));
        else if (arg == "orbitDrag")
            look(engine.FindObjectOfType<OrbitDragIndicator>(true));
        else if (arg == "return")
            look(engine.FindObjectOfType<ReturnToNodeIndicator>(true));
        eng::Camera* cam = engine.mainCamera();
        if (!found || !cam) {
            error = "there is no hint '" + arg + "' (merge, orbitDrag or return)";
            return false;
        }
        if (!shown) {
            error = "the hint '" + arg + "' is not shown";
            return false;
        }
        screen = eng::vec2(cam->WorldToScreenPoint(start ? from : to));
        return true;
    }
    // Compares the whole text, not the kind, so "trash:1" falls through to the unknown point
    // message.
    if (point == "trash") {
        NodeManager* nodes = NodeManager::Instance();
        if (!nodes) {
            error = "there is no trash area in this scene";
            return false;
        }
        screen = nodes->TrashScreenPosition();
        return true;
    }
    error = "unknown drag point '" + point +
            "' (node:ID, orbit:K, orbit:K:DEGREES, hint:NAME, trash or screen:X,Y)";
    return false;
}

bool LocateSpinner(eng::Engine& engine, eng::vec2& screen, std::string& error) {
    (void)engine;
    Spinner* spinner = Spinner::Instance();
    if (!spinner) {
        error = "there is no spinner in this scene";
        return false;
    }
    screen = spinner->SwipeScreenPosition();
    return true;
}

}  // namespace app
