/*
 * Collects interface quads into one vertex array and draws them in as few calls as their state
 * allows. Init needs a current GL context; it builds the shader variants, bakes the icons into the
 * atlas and fills a fixed index buffer. A pass runs from Begin through the setters and Add to End.
 * Quads wait in vertices_ until the matrix, texture, clip or fill mode changes or the batch is
 * full; Flush then draws them under the state they were added with, which keeps the painting
 * order.
 */
#include "platform/sdl/UiBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/SceneShaderSource.h"
#include "platform/sdl/UiShaderSource.h"

namespace eng::sdl {

bool UiBatch::Init(FontAtlas& atlas) {
    for (int i = 0; i < 4; ++i) {
        std::string defines;
        if (i & 1) defines += "#define TEXTURED 1\n";
        if (i & 2) defines += "#define FILLED 1\n";
        // The index is a bit mask that Flush computes again: bit 0 is textured, bit 1 filled, so
        // variant 3 has both defines. Change the two places together.
        ShaderProgram& p = programs_[i];
        if (!p.Build("ui", shaders::kUiVertex, shaders::kUiFragment, defines)) return false;
        p.Use();
        // Sampler units stay with the program, so they are set once; they must match the units
        // Flush binds.
        p.Set("uFont", 0);
        p.Set("uTex", 1);
        p.Set("uIconRange", kIconRange);
    }
    if (!BakeIcons(atlas)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer and the attribute layout, so it is bound before
    // either is set, and vbo_ before the attribute pointers that capture it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::vector<std::uint32_t> idx(static_cast<std::size_t>(kMaxQuads) * 6);
    // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4 and
    // gets 4, 5, 6, 4, 6, 7.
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

void UiBatch::IconUv(int icon, vec2& uv0, vec2& uv1) {
    const int col = icon % kIconColumns, row = icon / kIconColumns;
    // A tile is kIconSpan units wide and only its middle 2 units are shown. With a span of 4 the
    // inset would be (4 - 2) * 0.5 / 4, a quarter of the tile on each side.
    const float inset = (kIconSpan - 2.0f) * 0.5f / kIconSpan * static_cast<float>(kIconTile);
    const vec2 size(static_cast<float>(FontAtlas::kAtlasSize));
    vec2 base(static_cast<float>(col * kIconTile), static_cast<float>(row * kIconTile));
    uv0 = (base + vec2(inset)) / size;
    uv1 = (base + vec2(static_cast<float>(kIconTile) - inset)) / size;
}

bool UiBatch::BakeIcons(FontAtlas& atlas) {
    ShaderProgram bake;
    if (!bake.Build("icon-bake", shaders::kScreenVertex, shaders::kIconBakeFragment)) return false;
    const int w = kIconColumns * kIconTile, h = kIconRows * kIconTile;
    GLint previousFbo = 0, vp[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_VIEWPORT, vp);
    GLuint fbo = 0, vao = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glGenVertexArrays(1, &vao);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    bake.Use();
    bake.Set("uColumns", kIconColumns);
    bake.Set("uTile", static_cast<float>(kIconTile));
    bake.Set("uSpan", kIconSpan);
    bake.Set("uRange", kIconRange);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h);
    // Rows are w tightly packed bytes; the default alignment of 4 would pad them, and overrun the
    // vector, when w is not a multiple of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &rb);
    glDeleteVertexArrays(1, &vao);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    atlas.SetBand(pixels, w, h);
    return true;
}

void UiBatch::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

void UiBatch::Begin(const mat4& viewProj, FontAtlas* atlas) {
    // Quads still pending are dropped, not drawn, so the pass before must have ended. filled_
    // carries over without effect: with no vertices, the Flush in Add returns at once.
    vertices_.clear();
    viewProj_ = viewProj;
    atlas_ = atlas;
    texture_ = 0;
    clip_ = ClipRect{};
    glDisable(GL_SCISSOR_TEST);
}

void UiBatch::SetViewProj(const mat4& m) {
    if (m == viewProj_) return;
    // Pending quads belong to the old matrix and must be drawn before it is replaced; SetTexture
    // and SetClip follow the same rule.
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
    // A quad with a fill amount of 0.9999 or more counts as whole, so it shares a batch with the
    // unfilled ones.
    const bool filled = q.fillMethod >= 0 && q.fillAmount < 0.9999f;
    if (filled != filled_) {
        Flush();
        filled_ = filled;
    }
    if (vertices_.size() + 4 > static_cast<std::size_t>(kMaxQuads) * 4) Flush();
    // q.corners has to come in this order, (-x, -y) first and (-x, +y) next, since entry i of all
    // three arrays makes one vertex.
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
    ShaderProgram& program = programs_[(texture_ ? 1 : 0) + (filled_ ? 2 : 0)];
    program.Use();
    program.Set("uViewProj", viewProj_);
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
    // A new store of just the size used: orphaning the whole buffer costs the software
    // driver a fresh multi-megabyte allocation each time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices become six indices: 3 quads hold 12 vertices and draw 18. ibo_ needs no
    // binding here, as vao_ remembers it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

void UiBatch::End() {
    Flush();
    // A clip left on by the last batch would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace eng::sdl
