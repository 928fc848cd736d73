#pragma once
// Headless runs for the benchmarks: a fresh data folder of their own, or one holding the crafted
// late-game save (bench/saves/late-game.json: twelve planets of levels 28-39 in five rings, the
// sun at level 6, the spinner at level 7).
#include "app/Options.h"

namespace bench {
app::Options FreshGameOptions();
app::Options LateGameOptions();
}  // namespace bench
