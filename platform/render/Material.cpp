/*
 * Resolves a material's named properties and works out where it falls in the draw order. The main
 * and emission colours live in plain fields and their property names are routed there, while other
 * names go to one map per value type. The queue and blending follow from the shader name unless
 * renderQueue overrides the queue.
 */
#include "platform/render/Material.h"

#include "platform/Log.h"

namespace eng {

Material::Material(std::string shaderName, vec4 mainColor)
    : shader(std::move(shaderName)), color(mainColor) {
    // Tests the member because shaderName has been moved from. An unknown name is logged but kept.
    if (!IsKnownShader(shader)) Log::Warning("Unknown shader: " + shader);
}

std::shared_ptr<Material> Material::Create(std::string shaderName, vec4 mainColor) {
    return std::make_shared<Material>(std::move(shaderName), mainColor);
}

std::shared_ptr<Material> Material::Copy() const {
    return std::make_shared<Material>(*this);
}

void Material::SetColor(const std::string& prop, vec4 c) {
    // Both names write the same field, so neither ends up in colors_.
    if (prop == "_Color" || prop == "_BaseColor")
        color = c;
    else if (prop == "_EmissionColor")
        emissionColor = c;
    else
        colors_[prop] = c;
}

vec4 Material::GetColor(std::string_view prop) const {
    if (prop == "_Color" || prop == "_BaseColor") return color;
    if (prop == "_EmissionColor") return emissionColor;
    auto it = colors_.find(prop);
    // An unset colour reads as white, which leaves a product unchanged.
    return it == colors_.end() ? vec4(1.0f) : it->second;
}

float Material::GetFloat(std::string_view prop, float fallback) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? fallback : it->second;
}

vec4 Material::GetVector(std::string_view prop, vec4 fallback) const {
    auto it = vectors_.find(prop);
    return it == vectors_.end() ? fallback : it->second;
}

bool Material::HasProperty(std::string_view prop) const {
    if (prop == "_Color" || prop == "_BaseColor" || prop == "_EmissionColor") return true;
    return floats_.count(prop) || vectors_.count(prop) || colors_.count(prop);
}

bool Material::blended() const {
    return shader == kAdditive || shader == kTransparent || shader == kPlaceholder ||
           shader == kFog;
}

int Material::queue() const {
    if (renderQueue >= 0) return renderQueue;
    // Fog must be tested before blended(), which is also true for it and would give 3000 instead
    // of 4000.
    if (shader == kFog) return kQueueOverlay;
    return blended() ? kQueueTransparent : kQueueOpaque;
}

bool Material::IsKnownShader(std::string_view s) {
    return s == kStandard || s == kUnlit || s == kEmissive || s == kAdditive || s == kTransparent ||
           s == kPlaceholder || s == kFog;
}

}  // namespace eng
