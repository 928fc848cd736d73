/*
 * Collects effect quads and ribbon strips as plain triangles in vertices_ and draws them in
 * batches, split by texture changes and the vertex limit. Begin starts a pass and drops whatever
 * was not drawn. SetTexture and the adding methods flush by themselves when they must, but the
 * caller makes the last Flush. Flush sets no blend or depth state, so that must be in place
 * before.
 */
#include "platform/gl/FxBatch.h"

#include "platform/gl/GlApi.h"

#include <cstddef>

#include "platform/gl/SceneShaderSource.h"

namespace eng::gl {

bool FxBatch::Init() {
    for (int i = 0; i < 2; ++i) {
        if (!programs_[i].Build("fx", shaders::kFxVertex, shaders::kFxFragment,
                                i ? "#define TEXTURED 1\n" : ""))
            return false;
        programs_[i].Use();
        programs_[i].Set("uTex", 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attr = [](int loc, int n, std::size_t off) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                              reinterpret_cast<const void*>(off));
    };
    attr(0, 3, offsetof(FxVertex, pos));
    attr(1, 2, offsetof(FxVertex, uv));
    attr(2, 4, offsetof(FxVertex, color));
    attr(3, 2, offsetof(FxVertex, params));
    glBindVertexArray(0);
    vertices_.reserve(kMaxVertices);
    return true;
}

void FxBatch::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
}

void FxBatch::Begin(const mat4& viewProj) {
    vertices_.clear();
    textured_ = false;
    stripOpen_ = false;
    viewProj_ = viewProj;
    texture_ = 0;
}

void FxBatch::SetTexture(unsigned t) {
    if (t == texture_) return;
    Flush();
    texture_ = t;
}

void FxBatch::Quad(const vec3 c[4], vec4 color, FxKind kind, bool additive) {
    // A quad takes six vertices: 10922 quads make 65532, and one more would pass 65536, so the
    // batch is drawn first.
    if (vertices_.size() + 6 > kMaxVertices) Flush();
    // Set after the possible Flush, which resets it: the flag must describe the batch this quad
    // lands in. One textured quad moves the whole batch to the second program.
    textured_ = textured_ || kind == FxKind::Textured;
    const vec2 params(static_cast<float>(kind), additive ? 1.0f : 0.0f);
    const FxVertex v[4] = {{c[0], vec2(0, 0), color, params},
                           {c[1], vec2(0, 1), color, params},
                           {c[2], vec2(1, 1), color, params},
                           {c[3], vec2(1, 0), color, params}};
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void FxBatch::StripPair(vec3 left, vec3 right, float along, vec4 color, bool additive) {
    const vec2 params(static_cast<float>(FxKind::Ribbon), additive ? 1.0f : 0.0f);
    FxVertex l{left, vec2(along, -1.0f), color, params};
    FxVertex r{right, vec2(along, 1.0f), color, params};
    if (stripOpen_) {
        if (vertices_.size() + 6 > kMaxVertices) Flush();
        // Two triangles join the previous pair to this one. The first pair of a strip is only
        // remembered, so n pairs make n - 1 segments. stripLast_ holds copies, so a ribbon carries
        // on across a Flush.
        vertices_.insert(vertices_.end(), {stripLast_[0], stripLast_[1], r, stripLast_[0], r, l});
    }
    stripLast_[0] = l;
    stripLast_[1] = r;
    stripOpen_ = true;
}

void FxBatch::EndStrip() {
    // Without this the next ribbon would be joined to the end of this one.
    stripOpen_ = false;
}

void FxBatch::Flush() {
    if (vertices_.empty()) return;
    ShaderProgram& program = programs_[textured_ ? 1 : 0];
    program.Use();
    program.Set("uViewProj", viewProj_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A new store of just the size used: orphaning the whole buffer costs the software
    // driver a fresh multi-megabyte allocation each time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(FxVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
    textured_ = false;
}

}  // namespace eng::gl
