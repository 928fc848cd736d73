#pragma once
#include <cstdint>
#include <string>

// Where one planet sits: its level, its orbit (-1 for none) and its node.
struct PlanetData {
    std::int32_t planetLevel = 0;
    std::int32_t planetOrbit = -1;
    std::int32_t planetNode = 0;

    PlanetData() = default;
    PlanetData(std::int32_t level, std::int32_t orbit, std::int32_t node)
        : planetLevel(level), planetOrbit(orbit), planetNode(node) {}

    // "level,orbit,node"
    std::string ToString() const;
    bool operator==(const PlanetData&) const = default;
};
