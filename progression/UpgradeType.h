#pragma once
// Kinds of upgrade. A value may combine several flags (a level-up choice of two rewards is
// saved as one value).
#include <cstdint>

#include "platform/FlagEnum.h"

enum class UpgradeType : std::int32_t {
    None = 0,
    UnlockOrbit = 1,
    ImproveOrbitSpeed = 2,
    Discount = 4,
    SpinnerSpeed = 8,
    MultiSelect = 16,
    BetterBonuses = 32,
    StarterPlanets = 64,
    ImprovedStarMultipliers = 128,
    All = -1,
};
template <>
inline constexpr bool kFlagEnum<UpgradeType> = true;

// True when `value` holds every flag of `flag` (and `flag` is not None).
constexpr bool HasFlag(UpgradeType value, UpgradeType flag) {
    return flag != UpgradeType::None && HasAll(value, flag);
}

// The single flags in ascending order (1, 2, 4, ... 128).
inline constexpr UpgradeType kUpgradeFlags[] = {
    UpgradeType::UnlockOrbit,    UpgradeType::ImproveOrbitSpeed,
    UpgradeType::Discount,       UpgradeType::SpinnerSpeed,
    UpgradeType::MultiSelect,    UpgradeType::BetterBonuses,
    UpgradeType::StarterPlanets, UpgradeType::ImprovedStarMultipliers,
};

// The enumeration's name of a single flag ("UnlockOrbit"); "None" for anything else.
inline const char* UpgradeTypeName(UpgradeType type) {
    switch (type) {
        case UpgradeType::None:
            return "None";
        case UpgradeType::UnlockOrbit:
            return "UnlockOrbit";
        case UpgradeType::ImproveOrbitSpeed:
            return "ImproveOrbitSpeed";
        case UpgradeType::Discount:
            return "Discount";
        case UpgradeType::SpinnerSpeed:
            return "SpinnerSpeed";
        case UpgradeType::MultiSelect:
            return "MultiSelect";
        case UpgradeType::BetterBonuses:
            return "BetterBonuses";
        case UpgradeType::StarterPlanets:
            return "StarterPlanets";
        case UpgradeType::ImprovedStarMultipliers:
            return "ImprovedStarMultipliers";
        case UpgradeType::All:
            return "All";
    }
    return "None";
}

// A single flag from its name; false for an unknown name.
inline bool ParseUpgradeTypeName(const char* name, UpgradeType& out) {
    for (UpgradeType flag : kUpgradeFlags) {
        const char* n = UpgradeTypeName(flag);
        const char* a = name;
        while (*a && *a == *n)
            ++a, ++n;
        if (*a == 0 && *n == 0) {
            out = flag;
            return true;
        }
    }
    return false;
}
