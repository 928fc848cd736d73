/*
 * Looks up and clears the overrides held in three maps, one per value type, so the same name can
 * exist as a colour, a float and a vector at once.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace eng {

namespace {
// Leaves out untouched on a miss, so callers can preload a default.
template <class Map, class T>
bool Lookup(const Map& m, std::string_view name, T& out) {
    auto it = m.find(name);
    if (it == m.end()) return false;
    out = it->second;
    return true;
}
}  // namespace

bool MaterialPropertyBlock::GetColor(std::string_view name, vec4& out) const {
    return Lookup(colors_, name, out);
}
bool MaterialPropertyBlock::GetFloat(std::string_view name, float& out) const {
    return Lookup(floats_, name, out);
}
bool MaterialPropertyBlock::GetVector(std::string_view name, vec4& out) const {
    return Lookup(vectors_, name, out);
}
bool MaterialPropertyBlock::GetMainColor(vec4& out) const {
    // When both names are set, "_BaseColor" wins.
    return GetColor("_BaseColor", out) || GetColor("_Color", out);
}
void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
    vectors_.clear();
}

}  // namespace eng
