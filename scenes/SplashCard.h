#pragma once
// The splash card of the first start of the process: the title over the sun, a loading bar.
#include <string>

#include "platform/Engine.h"

namespace scenes {
// `seconds` is how long the card shows (game time); the title's motion is content/options.json's.
void BuildSplash(eng::Engine& engine, const std::string& title, float seconds);
}  // namespace scenes
