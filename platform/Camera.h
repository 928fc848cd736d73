#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/MathUtil.h"
#include "platform/ScreenArea.h"

namespace eng {

// A picture a camera draws into instead of the screen (the front owns the pixels): four 8-bit
// unsigned normalised channels (red, green, blue, alpha), with or without a depth buffer.
struct RenderTexture {
    int width = 256;
    int height = 256;
    bool depthBuffer = true;
    std::string name;
    std::uint32_t frontHandle = 0;  // set by the renderer
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

// Perspective (or orthographic) camera looking along its +z. Screen points are pixels with the
// origin at the bottom left, y up; z of a screen point is the distance along the camera forward.
// A camera that draws to the screen draws into the engine's screen area (ScreenArea), so its
// picture keeps the game's shape in any window; screen points are still window pixels.
class Camera : public Component {
    ENG_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    std::uint32_t cullingMask = 0xffffffffu;  // bit per object layer
    float depth = 0.0f;                       // draw order among cameras
    CameraClear clearFlags = CameraClear::Skybox;
    vec4 backgroundColor{0.02f, 0.02f, 0.06f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;

    // Where the camera draws: its texture, or the screen area in window pixels.
    PixelRect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    mat4 worldToCameraMatrix() const;  // into OpenGL-style eye space (looking down -z)
    mat4 projectionMatrix() const;

    Ray ScreenPointToRay(vec2 screen) const;
    Ray ViewportPointToRay(vec2 viewport) const;
    vec3 WorldToScreenPoint(vec3 world) const;
    vec3 WorldToViewportPoint(vec3 world) const;
    vec3 ScreenToWorldPoint(vec3 screen) const;
    vec3 ViewportToWorldPoint(vec3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
