#pragma once
// Surface look shared between renderers (std::shared_ptr<Material>). The shader is named; the
// renderer knows how to draw each of these and clears `supported` for one it cannot draw, so
// the game can switch to a fallback material.
//
// Shaders:
//   "Standard"     lit by the scene's lights (colour x texture), opaque
//   "Unlit"        colour x texture, no lighting, opaque
//   "Emissive"     unlit colour plus emission colour x strength, with a soft glow (the sun)
//   "Additive"     colour x texture added to what is behind (particles, glows)
//   "Transparent"  colour x texture blended by alpha
//   "Placeholder"  faint see-through ghost of a shape (a planet's empty place)
//   "Fog"          full-screen image effect: darkens everything outside a circle given by the
//                  vec4 property "_Highlight" = (x, y, radius, softness) in reveal
//                  coordinates (y = screen y / height; x centred so one unit is the screen
//                  height; (0.5, 0.5) is the screen centre)
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MathUtil.h"

namespace eng {

class Material {
public:
    static constexpr const char* kStandard = "Standard";
    static constexpr const char* kUnlit = "Unlit";
    static constexpr const char* kEmissive = "Emissive";
    static constexpr const char* kAdditive = "Additive";
    static constexpr const char* kTransparent = "Transparent";
    static constexpr const char* kPlaceholder = "Placeholder";
    static constexpr const char* kFog = "Fog";

    // Render queues: opaque things first, then blended ones back to front, overlays last.
    static constexpr int kQueueOpaque = 2000;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueOverlay = 4000;

    Material() = default;
    explicit Material(std::string shaderName, vec4 mainColor = vec4(1.0f));
    static std::shared_ptr<Material> Create(std::string shaderName, vec4 mainColor = vec4(1.0f));
    // A copy with the same properties (for a per-object variation of a shared look).
    std::shared_ptr<Material> Copy() const;

    std::string name;
    std::string shader = kStandard;
    vec4 color{1.0f};
    vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    float emissionStrength = 0.0f;
    std::string texture;    // texture name, empty for none
    int renderQueue = -1;   // -1: the shader's own queue
    bool supported = true;  // cleared by the renderer when it cannot draw the shader

    // Named properties. "_Color" / "_BaseColor" are the main colour and "_EmissionColor" the
    // emission colour; everything else lands in the maps.
    void SetColor(const std::string& prop, vec4 c);
    vec4 GetColor(std::string_view prop) const;
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(std::string_view prop, float fallback = 0.0f) const;
    void SetVector(const std::string& prop, vec4 v) { vectors_[prop] = v; }
    vec4 GetVector(std::string_view prop, vec4 fallback = vec4(0.0f)) const;
    bool HasProperty(std::string_view prop) const;

    // The queue it is drawn in (renderQueue, or the shader's default).
    int queue() const;
    // Blended with what lies behind (drawn after opaque things, without writing depth).
    bool blended() const;
    static bool IsKnownShader(std::string_view shaderName);

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, vec4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, vec4, std::less<>>& colors() const { return colors_; }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, vec4, std::less<>> vectors_;
    std::map<std::string, vec4, std::less<>> colors_;
};

}  // namespace eng
