#pragma once
// Kinds of upgrade. A value may combine several flags (a level-up choice of two rewards is
// saved as one value).
#include <cstdint>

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

constexpr UpgradeType operator|(UpgradeType a, UpgradeType b) {
    return static_cast<UpgradeType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr UpgradeType operator&(UpgradeType a, UpgradeType b) {
    return static_cast<UpgradeType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr UpgradeType operator~(UpgradeType a) {
    return static_cast<UpgradeType>(~static_cast<std::int32_t>(a));
}
constexpr UpgradeType& operator|=(UpgradeType& a, UpgradeType b) {
    return a = a | b;
}
constexpr UpgradeType& operator&=(UpgradeType& a, UpgradeType b) {
    return a = a & b;
}

// True when `value` holds every flag of `flag` (and `flag` is not None).
constexpr bool HasFlag(UpgradeType value, UpgradeType flag) {
    return flag != UpgradeType::None && (value & flag) == flag;
}

// The single flags in ascending order (1, 2, 4, ... 128).
inline constexpr UpgradeType kUpgradeFlags[] = {
    UpgradeType::UnlockOrbit,    UpgradeType::ImproveOrbitSpeed,
    UpgradeType::Discount,       UpgradeType::SpinnerSpeed,
    UpgradeType::MultiSelect,    UpgradeType::BetterBonuses,
    UpgradeType::StarterPlanets, UpgradeType::ImprovedStarMultipliers,
};
