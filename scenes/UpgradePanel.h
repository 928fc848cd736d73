#pragma once
// The panel of upgrade totals ("Total Multiplier" and one line per kind) with the HUD button
// that opens it; the same in both scenes.
#include "platform/Engine.h"

namespace eng {
class Canvas;
}  // namespace eng
class BackHandler;
class UpgradeDisplay;

namespace scenes {
// `back` may be null (a scene without a back handler).
UpgradeDisplay* BuildUpgradePanel(eng::Engine& engine, eng::Canvas& overlay, BackHandler* back);
}  // namespace scenes
