#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/MathUtil.h"

namespace app {
// Turns a drag end point (node:ID, orbit:K, trash, screen:X,Y) into a screen point (pixels,
// origin bottom left). screen:X,Y is given in window pixels from the top left, like a mouse.
// A drag starts on the node's planet wherever it is (in a ring too) and ends on the node.
bool Locate(eng::Engine& engine, const std::string& point, eng::vec2& screen, std::string& error,
            bool start = false);
// Where a spinner swipe starts.
bool LocateSpinner(eng::Engine& engine, eng::vec2& screen, std::string& error);
}  // namespace app
