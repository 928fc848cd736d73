#include "platform/sdl/UiBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/UiShaderSource.h"

namespace eng::sdl {

bool UiBatch::Init() {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) return false;
    program_.Use();
    program_.Set("uFont", 0);
    program_.Set("uTex", 1);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(UiVertex) * kMaxQuads * 4, nullptr, GL_STREAM_DRAW);
    std::vector<std::uint32_t> idx(static_cast<std::size_t>(kMaxQuads) * 6);
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(kMaxQuads); ++q) {
        std::uint32_t b = q * 4;
        std::uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(std::uint32_t), idx.data(),
                 GL_STATIC_DRAW);
    auto attr = [](int loc, int n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attr(0, 3, offsetof(UiVertex, pos));
    attr(1, 2, offsetof(UiVertex, local));
    attr(2, 2, offsetof(UiVertex, half));
    attr(3, 2, offsetof(UiVertex, uv));
    attr(4, 4, offsetof(UiVertex, color));
    attr(5, 4, offsetof(UiVertex, shape));
    attr(6, 4, offsetof(UiVertex, fill));
    glBindVertexArray(0);
    vertices_.reserve(static_cast<std::size_t>(kMaxQuads) * 4);
    return true;
}

void UiBatch::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

void UiBatch::Begin(const mat4& viewProj, FontAtlas* atlas) {
    vertices_.clear();
    viewProj_ = viewProj;
    atlas_ = atlas;
    texture_ = 0;
    clip_ = ClipRect{};
    glDisable(GL_SCISSOR_TEST);
}

void UiBatch::SetViewProj(const mat4& m) {
    if (m == viewProj_) return;
    Flush();
    viewProj_ = m;
}

void UiBatch::SetTexture(unsigned t) {
    if (t == texture_) return;
    Flush();
    texture_ = t;
}

void UiBatch::SetClip(const ClipRect& c) {
    if (c == clip_) return;
    Flush();
    clip_ = c;
}

void UiBatch::Add(const UiQuad& q) {
    if (vertices_.size() + 4 > static_cast<std::size_t>(kMaxQuads) * 4) Flush();
    const vec2 locals[4] = {vec2(-q.half.x, -q.half.y), vec2(-q.half.x, q.half.y),
                            vec2(q.half.x, q.half.y), vec2(q.half.x, -q.half.y)};
    const vec2 uvs[4] = {vec2(q.uv0.x, q.uv0.y), vec2(q.uv0.x, q.uv1.y), vec2(q.uv1.x, q.uv1.y),
                         vec2(q.uv1.x, q.uv0.y)};
    const vec4 shape(static_cast<float>(q.shape), q.radius, q.thickness,
                     static_cast<float>(q.icon));
    const vec4 fill(static_cast<float>(q.fillMethod), q.fillAmount,
                    static_cast<float>(q.fillOrigin), q.fillClockwise ? 1.0f : 0.0f);
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({q.corners[i], locals[i], q.half, uvs[i], q.color, shape, fill});
}

void UiBatch::Flush() {
    if (vertices_.empty()) return;
    program_.Use();
    program_.Set("uViewProj", viewProj_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_ ? atlas_->Texture() : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glActiveTexture(GL_TEXTURE0);
    if (clip_.enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip_.x, clip_.y, clip_.w, clip_.h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the buffer so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, sizeof(UiVertex) * kMaxQuads * 4, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

void UiBatch::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace eng::sdl
