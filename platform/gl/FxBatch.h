#pragma once
// Camera-facing effects in one streamed buffer: particles, line and trail ribbons, glows.
#include <vector>

#include "platform/MathUtil.h"
#include "platform/gl/ShaderProgram.h"

namespace eng::gl {

enum class FxKind : int { Particle = 0, Ribbon = 1, Glow = 2, Textured = 3, Solid = 4 };

struct FxVertex {
    vec3 pos;
    vec2 uv;
    vec4 color;
    vec2 params;  // kind, additive (1) or blended (0)
};

class FxBatch {
public:
    bool Init();
    void Release();
    void Begin(const mat4& viewProj);
    void SetTexture(unsigned texture);
    // A quad from four corners (uv (0,0), (0,1), (1,1), (1,0)).
    void Quad(const vec3 c[4], vec4 color, FxKind kind, bool additive);
    // A strip: vertices in pairs (left, right) along the ribbon.
    void StripPair(vec3 left, vec3 right, float along, vec4 color, bool additive);
    void EndStrip();
    void Flush();

    int drawCalls() const { return drawCalls_; }

private:
    static constexpr int kMaxVertices = 65536;
    // Without and with textured quads (see kFxFragment).
    ShaderProgram programs_[2];
    bool textured_ = false;  // the batch holds a textured quad
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<FxVertex> vertices_;  // triangles
    mat4 viewProj_{1.0f};
    unsigned texture_ = 0;
    bool stripOpen_ = false;
    FxVertex stripLast_[2];
    int drawCalls_ = 0;
};

}  // namespace eng::gl
