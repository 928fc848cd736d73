#pragma once
#include <cstdint>
#include <string>

#include "platform/FlagEnum.h"

// What a tutorial step teaches. A step has exactly one stage; masks combine them.
enum class TutorialStage : std::int32_t {
    None = 0,
    Spawning = 1,
    Merging = 2,
    AddingToOrbit = 4,
    Mass = 8,
    Spaceship = 16,
    Wormhole = 32,
    SpinnerOpen = 64,
    ReturnFromOrbit = 128,
    SpinnerSpin = 256,
    All = -1,
};
template <>
inline constexpr bool kFlagEnum<TutorialStage> = true;

// "Merging"; "None" for a value that is not a single stage.
std::string TutorialStageName(TutorialStage stage);
// A single stage or a combination "Spawning|Merging" ("All", "None" too); false when unknown.
bool ParseTutorialStage(const std::string& text, TutorialStage& out);
