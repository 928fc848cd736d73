#pragma once
// The space behind everything: a nebula sky baked once into a cube map, and the StarField
// components' stars as soft points that twinkle in the shader (no per-frame upload).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/gl/CameraView.h"
#include "platform/gl/ShaderProgram.h"

namespace eng {
class Engine;
class StarField;
}  // namespace eng

namespace eng::gl {

class SkyPainter {
public:
    bool Init();
    void Release();
    // Fills the bound framebuffer (of the view's size) with the sky.
    void DrawSky(const CameraView& view, vec4 tint);
    int skyDraws() const { return skyDraws_; }
    void DrawStars(Engine& engine, const CameraView& view, float pixelScale);
    // Whether DrawStars would draw any field for this view (stars twinkle with time).
    static bool StarsVisible(Engine& engine, const CameraView& view);
    void Trim(std::int64_t frame);
    unsigned emptyVao() const { return emptyVao_; }

private:
    struct StarBuffer {
        unsigned vao = 0, vbo = 0;
        int count = 0;
        std::uint32_t seed = 0;
        const void* data = nullptr;
        std::int64_t lastUsed = 0;
    };
    void Bake();
    bool EnsureCache(int w, int h);
    void Upload(const StarField& field, StarBuffer& b);

    ShaderProgram sky_, bake_, stars_;
    unsigned cube_ = 0, emptyVao_ = 0;
    // The last sky drawn, reused while the camera does not turn (it costs a few ms to draw).
    unsigned cacheFbo_ = 0, cacheColor_ = 0;
    int cacheW_ = 0, cacheH_ = 0;
    mat4 cacheKey_{0.0f};
    vec4 cacheTint_{-1.0f};
    bool cacheValid_ = false;
    std::unordered_map<const StarField*, StarBuffer> buffers_;
    std::vector<float> scratch_;
    int skyDraws_ = 0;
};

}  // namespace eng::gl
