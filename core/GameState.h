#pragma once
#include <cstdint>
#include <string>

#include "platform/FlagEnum.h"

// What the screen is doing. The current state is always one value; masks combine them.
enum class GameState : std::int32_t {
    None = 0,
    Game = 1,
    DraggingPlanet = 2,
    Shop = 4,
    Bonus = 8,
    Return = 16,
    PlanetUnlock = 32,
    Options = 64,
    SpinningPlanet = 128,
    SplashScreen = 256,
    DailyReward = 512,
    Upgrading = 1024,
    Feedback = 2048,
    Blackhole = 4096,
    UpgradeSummary = 8192,
    All = -1,
};
template <>
inline constexpr bool kFlagEnum<GameState> = true;

// The enumeration's name for a value ("Shop"); combinations read "Game, DraggingPlanet".
std::string GameStateName(GameState state);
// Parses a name or a combination "Game|Shop" / "Game, Shop"; false when unknown.
bool ParseGameState(const std::string& text, GameState& out);
