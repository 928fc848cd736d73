/*
 * Resolves what a material slot is drawn with and keeps the renderer listed in the RenderRegistry
 * while it is enabled. Overrides are looked up from the most specific to the most general: the
 * slot's block, then the block for the whole renderer.
 */
#include "platform/render/Renderer.h"

#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace eng {

// Replaces only the first slot, creating it if there is none; later slots keep their materials.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

void Renderer::SetAllMaterials(const std::shared_ptr<Material>& m) {
    if (materials.empty()) materials.resize(1);
    for (auto& slot : materials)
        slot = m;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    propertyBlock_ = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int i) {
    if (i < 0) return;
    auto index = static_cast<std::size_t>(i);
    // The list grows only as far as needed: setting slot 2 first makes three entries.
    if (slotBlocks_.size() <= index) slotBlocks_.resize(index + 1);
    slotBlocks_[index] = block;
}

// Reports the slot's own block only; without one, out is cleared rather than filled from the block
// for the whole renderer.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int i) const {
    if (i >= 0 && static_cast<std::size_t>(i) < slotBlocks_.size())
        out = slotBlocks_[static_cast<std::size_t>(i)];
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!propertyBlock_.isEmpty()) return true;
    for (const auto& b : slotBlocks_)
        if (!b.isEmpty()) return true;
    return false;
}

// After both blocks comes the slot's material colour, and white when the slot is out of range or
// null.
vec4 Renderer::EffectiveColor(int i) const {
    vec4 c;
    if (i >= 0 && static_cast<std::size_t>(i) < slotBlocks_.size() &&
        slotBlocks_[static_cast<std::size_t>(i)].GetMainColor(c))
        return c;
    if (propertyBlock_.GetMainColor(c)) return c;
    if (i >= 0 && static_cast<std::size_t>(i) < materials.size() &&
        materials[static_cast<std::size_t>(i)])
        return materials[static_cast<std::size_t>(i)]->color;
    return vec4(1.0f);
}

bool Renderer::GetOverride(int i, std::string_view prop, vec4& out) const {
    if (i >= 0 && static_cast<std::size_t>(i) < slotBlocks_.size()) {
        const auto& b = slotBlocks_[static_cast<std::size_t>(i)];
        // Both kinds in the slot's block are tried before the general block, so a slot's colour
        // wins over a general vector.
        if (b.GetVector(prop, out) || b.GetColor(prop, out)) return true;
    }
    return propertyBlock_.GetVector(prop, out) || propertyBlock_.GetColor(prop, out);
}

bool Renderer::GetOverride(int i, std::string_view prop, float& out) const {
    if (i >= 0 && static_cast<std::size_t>(i) < slotBlocks_.size() &&
        slotBlocks_[static_cast<std::size_t>(i)].GetFloat(prop, out))
        return true;
    return propertyBlock_.GetFloat(prop, out);
}

void Renderer::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
}
void Renderer::OnDisable() {
    RenderRegistry::Of(engine()).Remove(this);
}
void Renderer::OnDestroy() {
    // The registry holds raw pointers, so none may outlive the renderer; removing one already gone
    // does nothing.
    RenderRegistry::Of(engine()).Remove(this);
}

}  // namespace eng
