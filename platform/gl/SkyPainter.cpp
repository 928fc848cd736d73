/*
 * Paints the sky and the stars behind the scene. Init builds three programs and bakes the sky once
 * into a cube map; DrawSky then renders it into a view-sized cache only when view rotation,
 * projection, tint or size changes, and otherwise just copies that cache to the target. The copy
 * overwrites the colour there, so DrawSky has to run before DrawStars. Star fields keep one vertex
 * buffer each in buffers_, refilled when their data changes and dropped by Trim after long disuse.
 * Release frees the textures and buffers and must run while the GL context is still current.
 */
#include "platform/gl/SkyPainter.h"

#include "platform/gl/GlApi.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/StarField.h"
#include "platform/gl/SceneShaderSource.h"

namespace eng::gl {

namespace {
// Texels per cube face edge; six RGBA8 faces of 512 x 512 take 6 MiB.
constexpr int kFace = 512;
}

bool SkyPainter::Init() {
    if (!sky_.Build("sky", shaders::kScreenVertex, shaders::kSkyFragment)) return false;
    if (!bake_.Build("sky-bake", shaders::kScreenVertex, shaders::kSkyBakeFragment,
                     shaders::kNoise))
        return false;
    if (!stars_.Build("stars", shaders::kStarVertex, shaders::kStarFragment)) return false;
    // Core profiles refuse to draw without a vertex array bound; kScreenVertex makes its corners
    // from gl_VertexID, so this one stays empty. Bake needs it, hence the order.
    glGenVertexArrays(1, &emptyVao_);
    Bake();
    return true;
}

// Handles are zeroed or cleared after deletion, so a second call does nothing and EnsureCache
// builds its cache anew.
void SkyPainter::Release() {
    if (cube_) glDeleteTextures(1, &cube_);
    if (cacheFbo_) glDeleteFramebuffers(1, &cacheFbo_);
    if (cacheColor_) glDeleteTextures(1, &cacheColor_);
    cacheFbo_ = cacheColor_ = 0;
    cacheValid_ = false;
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    cube_ = emptyVao_ = 0;
    for (auto& [f, b] : buffers_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
    }
    buffers_.clear();
}

// Draws the same full-screen triangle six times, once into each face, through a temporary
// framebuffer. The caller's framebuffer and viewport are put back at the end.
void SkyPainter::Bake() {
    GLint previousFbo = 0;
    GLint vp[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_VIEWPORT, vp);
    glGenTextures(1, &cube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, kFace, kFace, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
#if !PELLION_GL_ES
    // Filters across face borders; otherwise the edges of the cube could show as lines in the sky.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);  // always on in ES 3
#endif
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kFace, kFace);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    bake_.Use();
    glBindVertexArray(emptyVao_);
    // Face axes as OpenGL defines cube map faces (s right, t down in the face image).
    const vec3 faces[6][3] = {{vec3(0, 0, -1), vec3(0, -1, 0), vec3(1, 0, 0)},
                              {vec3(0, 0, 1), vec3(0, -1, 0), vec3(-1, 0, 0)},
                              {vec3(1, 0, 0), vec3(0, 0, 1), vec3(0, 1, 0)},
                              {vec3(1, 0, 0), vec3(0, 0, -1), vec3(0, -1, 0)},
                              {vec3(1, 0, 0), vec3(0, -1, 0), vec3(0, 0, 1)},
                              {vec3(-1, 0, 0), vec3(0, -1, 0), vec3(0, 0, -1)}};
    // GL numbers the face targets consecutively from +X, so f picks both the target and its row of
    // axes. In the +X row the middle of the face looks along (1, 0, 0), and moving right turns
    // towards -z.
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, cube_, 0);
        bake_.Set("uFaceX", faces[f][0]);
        bake_.Set("uFaceY", faces[f][1]);
        bake_.Set("uFaceZ", faces[f][2]);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glDeleteFramebuffers(1, &fbo);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

// Keeps a colour texture of exactly the view's size; another size throws the old one away and
// clears cacheValid_, since new storage holds no picture.
bool SkyPainter::EnsureCache(int w, int h) {
    if (cacheFbo_ && cacheW_ == w && cacheH_ == h) return true;
    if (cacheFbo_) glDeleteFramebuffers(1, &cacheFbo_);
    if (cacheColor_) glDeleteTextures(1, &cacheColor_);
    cacheFbo_ = cacheColor_ = 0;
    cacheValid_ = false;
    glGenTextures(1, &cacheColor_);
    glBindTexture(GL_TEXTURE_2D, cacheColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The copy is one to one, so no filtering is wanted; without mipmaps the default minifying
    // filter would also leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &cacheFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheColor_, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    cacheW_ = w;
    cacheH_ = h;
    return ok;
}

// The key leaves out the camera's position, so flying without turning reuses the cached picture.
// The triangle is drawn with the viewport the caller has set, which must cover view.width by
// view.height.
void SkyPainter::DrawSky(const CameraView& view, vec4 tint) {
    // Rotation only: the sky is infinitely far away.
    const mat4 key = view.proj * mat4(glm::mat3(view.view));
    // Read before the cache is bound, to know where the copy goes.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const bool cached = EnsureCache(view.width, view.height);
    if (!cached || !cacheValid_ || key != cacheKey_ || tint != cacheTint_) {
        if (cached) glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        sky_.Use();
        sky_.Set("uInvViewProj", glm::inverse(key));
        sky_.Set("uTint", tint);
        sky_.Set("uSky", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        // Counts real renders of the sky, not frames.
        ++skyDraws_;
        cacheKey_ = key;
        cacheTint_ = tint;
        cacheValid_ = cached;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        if (!cached) return;
    }
    // Read and draw bindings differ only for the blit; afterwards both point at the target again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Packs each star into ten floats: direction at 0, colour at 3, then brightness, size and phase
// from 7, matching locations 0 to 2 of kStarVertex. Star 2 therefore starts at float 20, and the
// stride is 40 bytes.
void SkyPainter::Upload(const StarField& field, StarBuffer& b) {
    const auto& stars = field.stars();
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
    }
    scratch_.resize(stars.size() * 10);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const Star& s = stars[i];
        float* o = &scratch_[i * 10];
        o[0] = s.direction.x, o[1] = s.direction.y, o[2] = s.direction.z;
        o[3] = s.color.r, o[4] = s.color.g, o[5] = s.color.b, o[6] = s.color.a;
        o[7] = s.brightness, o[8] = s.size, o[9] = s.phase;
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    // These three are what DrawStars compares to notice that the field has changed.
    b.count = static_cast<int>(stars.size());
    b.seed = field.seed;
    b.data = stars.data();
}

// Applies the tests DrawStars makes before drawing, so a caller can tell beforehand whether there
// are stars to draw.
bool SkyPainter::StarsVisible(Engine& engine, const CameraView& view) {
    for (StarField* f : RenderRegistry::Of(engine).starFields())
        if (f->isActiveAndEnabled() && view.LayerVisible(f->gameObject()->layer) &&
            !f->stars().empty())
            return true;
    return false;
}

void SkyPainter::DrawStars(Engine& engine, const CameraView& view, float pixelScale) {
    const auto& fields = RenderRegistry::Of(engine).starFields();
    if (fields.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // kStarFragment writes alpha 0, which turns this blend into plain addition.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
#if !PELLION_GL_ES
    glEnable(GL_PROGRAM_POINT_SIZE);  // ES 3 always takes gl_PointSize
#endif
    stars_.Use();
    stars_.Set("uViewProjRot", view.proj * mat4(glm::mat3(view.view)));
    // Wrapped in double precision first: near 10000 a float still resolves about a millisecond,
    // while a much larger time would make the twinkle jerky.
    stars_.Set("uTime", static_cast<float>(std::fmod(view.time, 10000.0)));
    stars_.Set("uPixelScale", pixelScale);
    for (StarField* f : fields) {
        if (!f->isActiveAndEnabled() || !view.LayerVisible(f->gameObject()->layer)) continue;
        StarBuffer& b = buffers_[f];
        const auto& stars = f->stars();
        // A count, seed or data address that differs means the stars were made again.
        if (b.count != static_cast<int>(stars.size()) || b.seed != f->seed ||
            b.data != stars.data())
            Upload(*f, b);
        // Marked before the empty check, so an enabled field with no stars isn't trimmed and set
        // up again.
        b.lastUsed = view.frame;
        if (b.count == 0) continue;
        stars_.Set("uTwinkle", f->twinkle);
        stars_.Set("uTwinkleSpeed", f->twinkleSpeed);
        stars_.Set("uTint", f->tint);
        glBindVertexArray(b.vao);
        glDrawArrays(GL_POINTS, 0, b.count);
    }
    glBindVertexArray(0);
#if !PELLION_GL_ES
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
    glDepthMask(GL_TRUE);
}

// Frees the buffers of fields not drawn for more than 120 frames, such as disabled or destroyed
// ones. The field pointer serves only as a key and is not followed, since the field may be gone.
void SkyPainter::Trim(std::int64_t frame) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (frame - it->second.lastUsed > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            // erase returns the next entry, as the erased iterator is no longer valid.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
