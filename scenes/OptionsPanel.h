#pragma once
// The options panel with its HUD button, the hidden debug panel and the music: the play scene
// builds all three, the central system the music and the saved mutes.
#include "platform/Engine.h"

namespace eng {
class Canvas;
class Transform;
}  // namespace eng
class BackHandler;
class GameStateManager;
class MessageHandler;
class OptionsMenu;
class ResourceManager;

namespace scenes {
// The panel (state Options) and the HUD button that opens it from play. Its `Links` row is
// where buttons that open pages outside the game are added.
OptionsMenu* BuildOptionsPanel(eng::Engine& engine, eng::Canvas& overlay, eng::Transform& managers,
                               BackHandler* back, GameStateManager* states, ResourceManager* ledger,
                               MessageHandler* messages);
// The saved mutes without a panel (a scene with no options panel keeps them all the same).
OptionsMenu* BuildOptionsKeeper(eng::Engine& engine, eng::Transform& managers);
// Shown by more than three fingers on the screen or the O key; on a canvas of its own.
void BuildDebugPanel(eng::Engine& engine, ResourceManager* ledger);
// The looping music, kept across scene loads (a later scene's copy is not made).
void BuildMusic(eng::Engine& engine);
}  // namespace scenes
