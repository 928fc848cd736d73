#pragma once
// The panel of upgrade totals ("Total Multiplier" and one line per kind) with the HUD button
// that opens it; the same in both scenes.
#include "platform/Engine.h"

namespace eng {
class Canvas;
}  // namespace eng
class BackHandler;
class GameStateManager;
class ResourceManager;
class UpgradeTotalsPanel;

namespace scenes {
// `back` may be null (a scene without a back handler); `states` and `ledger` are the scene's. The
// button that opens the panel sits at `position` from `anchor` of the screen (the play scene's
// place by default: in the bottom row, between the spinner's button and the quick buy).
UpgradeTotalsPanel* BuildUpgradePanel(eng::Engine& engine, eng::Canvas& overlay, BackHandler* back,
                                      GameStateManager* states, ResourceManager* ledger,
                                      eng::vec2 anchor = eng::vec2(0.0f, 0.0f),
                                      eng::vec2 position = eng::vec2(564, 120));
}  // namespace scenes
