/*
 * Gathers quads as vertices, with a screen box and a shader family for each, and draws them
 * through one fixed index buffer. Init makes the programs and buffers; after that Begin, state
 * changes mixed with Add, and End make up one pass. Changing the matrix, texture, clip or fill
 * variant first draws what is pending, since a flush applies one value of each to its whole batch.
 * Flush lets PlanRuns group mixed quads by family and issues one draw call for each run. Icons are
 * drawn once into a target of their own and copied into the font atlas, at once or through
 * PollIcons after a fence.
 */
#include "platform/gl/UiBatch.h"

#ifdef __EMSCRIPTEN__
#include <webgl/webgl2.h>  // glGetBufferSubData
#endif

#include "platform/gl/GlApi.h"

#include <cmath>
#include <cstddef>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/SceneShaderSource.h"
#include "platform/gl/UiShaderSource.h"

namespace eng::gl {

// The choices become preprocessor defines, so a program holds just the paths it needs; kPicture
// adds no shape define. Uniforms set here keep their values in the program, and sampler units 0
// and 1 have to match the ones Flush binds.
bool UiBatch::Build(ShaderProgram& p, int textured, int filled, int family) {
    std::string defines;
    if (textured) defines += "#define TEXTURED 1\n";
    if (filled) defines += "#define FILLED 1\n";
    if (family == kBox || family == kAll) defines += "#define SHAPE_BOX 1\n";
    if (family == kEllipse || family == kAll) defines += "#define SHAPE_ELLIPSE 1\n";
    if (family == kGlow || family == kAll) defines += "#define SHAPE_GLOW 1\n";
    if (family == kGlow) defines += "#define GLOW_ONLY 1\n";
    if (family == kAtlas || family == kAll) defines += "#define SHAPE_ATLAS 1\n";
    if (!p.Build("ui", shaders::kUiVertex, shaders::kUiFragment, defines)) return false;
    p.Use();
    p.Set("uFont", 0);
    p.Set("uTex", 1);
    p.Set("uIconRange", kIconRange);
    return true;
}

bool UiBatch::Init(FontAtlas& atlas, bool iconsLater) {
    // The programs that draw everything are made now, so a shader that does not build fails
    // here; the others when first used.
    // The icons are drawn first and read back last: meanwhile the programs build, and the
    // read need not wait for the drawing (a stall, and WebGL says so in the console).
    IconBake bake;
    if (!StartIconBake(bake)) return false;
    if (iconsLater) {
        const int w = kIconColumns * kIconTile, h = kIconRows * kIconTile;
        const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
        glBindFramebuffer(GL_FRAMEBUFFER, bake.fbo);
        glGenBuffers(1, &bake.pbo);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, bake.pbo);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // With a pack buffer bound, the last argument is an offset into that buffer, so the copy
        // is queued and the call need not wait for the pixels.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bake.previousFbo));
        bake.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // PollIcons waits with a zero timeout and asks for no flush, so the fence has to be sent
        // off here or it might never be seen as signalled.
        glFlush();
        // The band's place is kept from the start; its pixels fill it when they come.
        atlas.SetBand(std::vector<unsigned char>(static_cast<std::size_t>(w) * h, 0), w, h);
    }
    bool built = true;
    for (int i = 0; i < 4 && built; ++i)
        built = Build(programs_[i + 4 * kAll], i & 1, i & 2, kAll);
    if (iconsLater && built) {
        later_ = bake;
    } else {
        // A deferred read given up because a program failed still owns a fence and a pack buffer,
        // which FinishIconBake does not free.
        if (bake.fence) glDeleteSync(static_cast<GLsync>(bake.fence));
        if (bake.pbo) glDeleteBuffers(1, &bake.pbo);
        FinishIconBake(bake, built && !iconsLater ? &atlas : nullptr);
    }
    if (!built) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::vector<std::uint32_t> idx(static_cast<std::size_t>(kMaxQuads) * 6);
    // Two triangles for each quad over its four vertices: quad 2 gets 8, 9, 10 and 8, 10, 11. The
    // pattern is the same for every batch, so it is uploaded once and Flush sends only vertices.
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
    // The vertex array records the index buffer and the attribute layout, so both are set while it
    // is bound; Flush gets them back by binding it.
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
    sorted_.reserve(static_cast<std::size_t>(kMaxPlanned) * 4);
    boxes_.reserve(kMaxQuads);
    family_.reserve(kMaxQuads);
    order_.reserve(kMaxQuads);
    runOf_.reserve(kMaxQuads);
    runStart_.reserve(kMaxQuads + 1);
    runFamily_.reserve(kMaxQuads);
    return true;
}

// A tile spans 2.2 icon units, so the -1..1 square starts 0.1 / 2.2 x 80, about 3.64 texels,
// inside it. Icon 10 is in column 2, row 1, so its square runs from about (163.64, 83.64) to
// (236.36, 156.36) texels. This relies on the band starting at the atlas's texel (0, 0).
void UiBatch::IconUv(int icon, vec2& uv0, vec2& uv1) {
    const int col = icon % kIconColumns, row = icon / kIconColumns;
    const float inset = (kIconSpan - 2.0f) * 0.5f / kIconSpan * static_cast<float>(kIconTile);
    const vec2 size(static_cast<float>(FontAtlas::kAtlasSize));
    vec2 base(static_cast<float>(col * kIconTile), static_cast<float>(row * kIconTile));
    uv0 = (base + vec2(inset)) / size;
    uv1 = (base + vec2(static_cast<float>(kIconTile) - inset)) / size;
}

// Draws all tiles into a 640 x 400 renderbuffer. The caller's framebuffer and viewport are put
// back, but blending, depth test and scissor test stay off. A false return comes before the bake's
// objects are made, so the caller has none to free.
bool UiBatch::StartIconBake(IconBake& b) {
    ShaderProgram program;
    if (!program.Build("icon-bake", shaders::kScreenVertex, shaders::kIconBakeFragment))
        return false;
    const int w = kIconColumns * kIconTile, h = kIconRows * kIconTile;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &b.previousFbo);
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    glGenFramebuffers(1, &b.fbo);
    glGenVertexArrays(1, &b.vao);
    glGenRenderbuffers(1, &b.rb);
    glBindRenderbuffer(GL_RENDERBUFFER, b.rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.rb);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    program.Use();
    program.Set("uColumns", kIconColumns);
    program.Set("uTile", static_cast<float>(kIconTile));
    program.Set("uSpan", kIconSpan);
    program.Set("uRange", kIconRange);
    glBindVertexArray(b.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(b.previousFbo));
    glViewport(b.viewport[0], b.viewport[1], b.viewport[2], b.viewport[3]);
    glFlush();
    return true;
}

// With an atlas, reads the target at once, which waits for the drawing, and fills the band; with
// null it only frees the bake's objects. The fence and pack buffer are left to the caller.
void UiBatch::FinishIconBake(IconBake& b, FontAtlas* atlas) {
    const int w = kIconColumns * kIconTile, h = kIconRows * kIconTile;
    if (atlas) {
        // Read as RGBA and keep red: ES 3 (WebGL 2) refuses GL_RED for an RGBA8 target.
        const std::size_t count = static_cast<std::size_t>(w) * h;
        std::vector<unsigned char> rgba(count * 4);
        GLint current = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
        glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(current));
        std::vector<unsigned char> pixels(count);
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] = rgba[i * 4];
        atlas->SetBand(pixels, w, h);
    }
    glDeleteFramebuffers(1, &b.fbo);
    glDeleteRenderbuffers(1, &b.rb);
    glDeleteVertexArrays(1, &b.vao);
}

// Costs little in most frames: with no fence, or one not yet reached, it returns at once. A fence
// in later_ is what marks a read as pending, so it is cleared as soon as it has served.
void UiBatch::PollIcons(FontAtlas& atlas) {
    if (!later_.fence) return;
    GLsync fence = static_cast<GLsync>(later_.fence);
    if (glClientWaitSync(fence, 0, 0) == GL_TIMEOUT_EXPIRED) return;
    glDeleteSync(fence);
    later_.fence = nullptr;
    const int w = kIconColumns * kIconTile, h = kIconRows * kIconTile;
    const std::size_t count = static_cast<std::size_t>(w) * h;
    std::vector<unsigned char> rgba(count * 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, later_.pbo);
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(rgba.size()), rgba.data());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &later_.pbo);
    later_.pbo = 0;
    std::vector<unsigned char> pixels(count);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = rgba[i * 4];
    atlas.SetBand(pixels, w, h);
    FinishIconBake(later_, nullptr);
    later_ = IconBake{};
}

void UiBatch::Release() {
    // A deferred icon read may still be pending; its fence, pack buffer and target are then freed
    // without filling the atlas.
    if (later_.fence) {
        glDeleteSync(static_cast<GLsync>(later_.fence));
        glDeleteBuffers(1, &later_.pbo);
        FinishIconBake(later_, nullptr);
        later_ = IconBake{};
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

// The viewport has to be set before this call, because Add uses the copy read here to turn corners
// into pixel boxes. Quads added but not flushed are dropped, so texture and clip can go back to
// none without a flush.
void UiBatch::Begin(const mat4& viewProj, FontAtlas* atlas) {
    vertices_.clear();
    boxes_.clear();
    family_.clear();
    GLint vp[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, vp);
    viewport_ = vec4(static_cast<float>(vp[0]), static_cast<float>(vp[1]),
                     static_cast<float>(vp[2]), static_cast<float>(vp[3]));
    viewProj_ = viewProj;
    atlas_ = atlas;
    texture_ = 0;
    clip_ = ClipRect{};
    glDisable(GL_SCISSOR_TEST);
}

// The boxes of pending quads were projected with the old matrix, and their draw takes it as a
// uniform, so they go out first.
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
    // An amount of 0.9999 or more counts as full and uses the program without fill code. A switch
    // between the two kinds flushes, since filled_ picks the program for the whole batch.
    const bool filled = q.fillMethod >= 0 && q.fillAmount < 0.9999f;
    if (filled != filled_) {
        Flush();
        filled_ = filled;
    }
    // The index buffer covers kMaxQuads quads, 32768 vertices, so a full batch is drawn before the
    // next quad goes in.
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
    // The pixels the quad can touch, a pixel wider on every side; a corner behind the eye
    // gives no box, so the quad keeps its place.
    vec4 box(1.0f, 1.0f, 0.0f, 0.0f);
    bool bounded = true;
    vec2 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 4 && bounded; ++i) {
        const vec4 c = viewProj_ * vec4(q.corners[i], 1.0f);
        if (!(c.w > 1e-6f)) {
            bounded = false;
            break;
        }
        const vec2 px(viewport_.x + (c.x / c.w * 0.5f + 0.5f) * viewport_.z,
                      viewport_.y + (c.y / c.w * 0.5f + 0.5f) * viewport_.w);
        lo = i == 0 ? px : glm::min(lo, px);
        hi = i == 0 ? px : glm::max(hi, px);
    }
    if (bounded && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
        std::isfinite(hi.y))
        box = vec4(lo - vec2(1.0f), hi + vec2(1.0f));
    // One box and one family go in for each four vertices, as Flush and PlanRuns use the same quad
    // index for all three lists.
    boxes_.push_back(box);
    family_.push_back(FamilyOf(q.shape));
}

UiBatch::Family UiBatch::FamilyOf(UiShape shape) {
    switch (shape) {
        case UiShape::Rect:
            return kBox;
        case UiShape::Circle:
        case UiShape::Ring:
            return kEllipse;
        case UiShape::Glow:
            return kGlow;
        case UiShape::Texture:
            return kPicture;
        case UiShape::Glyph:
        case UiShape::Icon:
            return kAtlas;
    }
    return kAll;
}

// Three quads of families box, atlas, box that do not meet go to runs 0, 1, 0, which gives the
// order 0, 2, 1 and the starts 0, 2, 3. If the third meets the second, its search begins at run 1,
// finds another family there and opens run 2, so nothing moves.
void UiBatch::PlanRuns(const std::vector<vec4>& boxes, const std::vector<std::uint8_t>& family,
                       std::vector<int>& order, std::vector<int>& runStart,
                       std::vector<std::uint8_t>& runFamily, std::vector<int>& runOf) {
    const std::size_t n = boxes.size();
    auto meet = [&](std::size_t a, std::size_t b) {
        const vec4& p = boxes[a];
        const vec4& q = boxes[b];
        if (p.x > p.z || q.x > q.z) return true;
        return p.x <= q.z && q.x <= p.z && p.y <= q.w && q.y <= p.w;
    };
    runOf.assign(n, 0);
    runFamily.clear();
    for (std::size_t q = 0; q < n; ++q) {
        // Into the first run of its kind from the last run that holds an earlier quad it
        // meets, at that run's end: it is drawn after every quad it covers.
        int bound = 0;
        for (std::size_t p = q; p-- > 0;) {
            const int r = runOf[p];
            if (r > bound && meet(p, q)) bound = r;
        }
        int run = bound;
        while (run < static_cast<int>(runFamily.size()) &&
               runFamily[static_cast<std::size_t>(run)] != family[q])
            ++run;
        if (run == static_cast<int>(runFamily.size())) runFamily.push_back(family[q]);
        runOf[q] = run;
    }
    // A counting sort by run keeps the order within each run.
    const std::size_t runs = runFamily.size();
    runStart.assign(runs + 1, 0);
    // Counts go one slot up so that the running sum gives starts: quads in runs 0, 1, 0 count as
    // 0, 2, 1 and sum to 0, 2, 3.
    for (std::size_t q = 0; q < n; ++q)
        ++runStart[static_cast<std::size_t>(runOf[q]) + 1];
    for (std::size_t r = 0; r < runs; ++r)
        runStart[r + 1] += runStart[r];
    order.assign(n, 0);
    for (std::size_t q = 0; q < n; ++q)
        order[static_cast<std::size_t>(runStart[static_cast<std::size_t>(runOf[q])]++)] =
            static_cast<int>(q);
    // Each start moved to the next run's; move them back.
    for (std::size_t r = runs; r > 0; --r)
        runStart[r] = runStart[r - 1];
    runStart[0] = 0;
}

// The index adds 1 for a texture, 2 for a fill and 4 for each family step, so a textured, filled
// ellipse is 7. If the family's own program does not build, the all-shape one made by Init draws
// instead.
ShaderProgram& UiBatch::Program(int family) {
    const int variant = (texture_ ? 1 : 0) + (filled_ ? 2 : 0);
    ShaderProgram& p = programs_[variant + 4 * family];
    if (p.valid() || (family != kAll && Build(p, variant & 1, variant & 2, family))) return p;
    return programs_[variant + 4 * kAll];
}

void UiBatch::Draw(int firstQuad, int quads, int family) {
    ShaderProgram& program = Program(family);
    program.Use();
    program.Set("uViewProj", viewProj_);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(firstQuad) * 6 *
                                                 sizeof(std::uint32_t)));
    ++drawCalls_;
}

void UiBatch::Flush() {
    if (vertices_.empty()) return;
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
    const int quads = static_cast<int>(vertices_.size() / 4);
    bool oneFamily = true;
    for (std::uint8_t f : family_)
        oneFamily = oneFamily && f == family_.front();
    const bool plan = !oneFamily && quads <= kMaxPlanned;
    const std::vector<UiVertex>* upload = &vertices_;
    if (plan) {
        PlanRuns(boxes_, family_, order_, runStart_, runFamily_, runOf_);
        sorted_.clear();
        // The index buffer is fixed, so the vertices are copied into draw order instead; each run
        // is then one unbroken span of quads.
        for (int q : order_)
            sorted_.insert(sorted_.end(), vertices_.begin() + q * 4, vertices_.begin() + q * 4 + 4);
        upload = &sorted_;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A new store of just the size used: orphaning the whole buffer costs the software
    // driver a fresh multi-megabyte allocation each time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload->size() * sizeof(UiVertex)),
                 upload->data(), GL_STREAM_DRAW);
    // Without a plan the quads are either all of one family, which gains nothing from sorting, or
    // too mixed and many, and then the all-shape program draws them in order.
    if (plan) {
        for (std::size_t r = 0; r + 1 < runStart_.size(); ++r)
            Draw(runStart_[r], runStart_[r + 1] - runStart_[r], runFamily_[r]);
    } else {
        Draw(0, quads, oneFamily ? family_.front() : static_cast<std::uint8_t>(kAll));
    }
    glBindVertexArray(0);
    vertices_.clear();
    boxes_.clear();
    family_.clear();
}

// The last flush may leave the scissor test on, which would cut whatever is drawn after this
// batch.
void UiBatch::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace eng::gl
