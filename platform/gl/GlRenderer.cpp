/*
 * Draws a whole frame: the active cameras into their textures or the given framebuffer, then fog
 * effects and interface overlays. Init must succeed first, since Render returns at once until
 * ready_ is set. Render sorts the cameras and hands each to RenderCamera, which gathers scene,
 * world texts and world canvases, may keep an unchanged texture picture, and otherwise clears,
 * draws sky and stars, then opaque and transparent items. The scene calls back through
 * DrawExternal for texts and canvases. ApplyEffects draws fog at once or queues it in
 * pendingEffects_ for the overlay stage.
 */
#include "platform/gl/GlRenderer.h"

#include "platform/gl/GlApi.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>

#include "platform/Camera.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"
#include "platform/gl/SceneShaderSource.h"
#include "platform/ui/Text.h"

namespace eng::gl {

bool GlRenderer::measureInstalled_ = false;

namespace {
// Tags for items the scene hands back as void*. DrawExternal picks the cast from the tag alone, so
// tag and item type must agree.
constexpr int kCanvasKind = 1;
constexpr int kWorldTextKind = 2;
constexpr vec4 kFogColor(0.008f, 0.012f, 0.035f, 0.8f);
}  // namespace

GlRenderer::GlRenderer()
    : ui_(std::make_unique<UiPainter>(atlas_, uiBatch_)),
      worldText_(std::make_unique<WorldTextPainter>(atlas_, uiBatch_)) {}

GlRenderer::~GlRenderer() = default;

// Looks in the content directory, then in the system's font directory. If neither has the file,
// the content path is returned anyway, so that the error from Load names it.
std::string GlRenderer::FontPath(const std::string& contentDir, bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    std::filesystem::path dir =
        contentDir.empty() ? Content::Directory() : std::filesystem::path(contentDir);
    std::filesystem::path p = dir / "fonts" / file;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
    std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    if (std::filesystem::is_regular_file(system, ec)) return system.string();
    return p.string();
}

bool GlRenderer::InstallTextMeasure(const std::string& contentDir) {
    // A separate atlas used only for metrics, so text can be measured before Init and without a GL
    // context. It outlives RemoveTextMeasure, and a later install reuses it whatever contentDir
    // says. After a failed load it stays null and the next call tries again.
    static std::shared_ptr<FontAtlas> metrics;
    if (!metrics) {
        auto atlas = std::make_shared<FontAtlas>();
        std::string err;
        if (!atlas->Load(FontPath(contentDir, false), FontPath(contentDir, true), &err)) {
            Log::Warning(err);
            return false;
        }
        metrics = atlas;
    }
    if (measureInstalled_) return true;
    std::shared_ptr<FontAtlas> atlas = metrics;
    Text::SetMeasure([atlas](const std::string& text, float size, bool bold) {
        return vec2(atlas->MeasureLine(text, size, bold), atlas->Metrics(size, bold).lineHeight);
    });
    measureInstalled_ = true;
    return true;
}

// The flag is static, so this takes the measure away for every renderer, not just one.
void GlRenderer::RemoveTextMeasure() {
    Text::SetMeasure(nullptr);
    measureInstalled_ = false;
}

bool GlRenderer::Init(const std::string& contentDir, std::string* error) {
    if (ready_) return true;
    if (!atlas_.Load(FontPath(contentDir, false), FontPath(contentDir, true), error)) return false;
    InstallTextMeasure(contentDir);
    if (!uiBatch_.Init(atlas_, iconsLater_) || !scene_.Init() || !sky_.Init() ||
        !fog_.Build("fog", shaders::kScreenVertex, shaders::kFogFragment)) {
        if (error) *error = "Shaders failed to build (see the log)";
        return false;
    }
    scene_.SetExternalDraw(
        [this](int kind, void* item, const CameraView& v) { DrawExternal(kind, item, v); });
    scene_.SetTextureLookup(
        [this](std::string_view name) { return targets_.Find(name, nullptr, nullptr); });
    ui_->SetTextureLookup(
        [this](const std::string& name, int* w, int* h) { return targets_.Find(name, w, h); });
    cameras_.reserve(16);
    pendingEffects_.reserve(4);
    ready_ = true;
    return true;
}

void GlRenderer::Release() {
    if (!ready_) return;
    uiBatch_.Release();
    scene_.Release();
    sky_.Release();
    targets_.Release();
    atlas_.ReleaseGl();
    ready_ = false;
}

void GlRenderer::DrawExternal(int kind, void* item, const CameraView& view) {
    if (kind == kCanvasKind)
        ui_->DrawCanvasInView(*static_cast<Canvas*>(item), view);
    else if (kind == kWorldTextKind)
        worldText_->Draw(*static_cast<TextMesh*>(item), view);
}

// Returns true when the target's picture from an earlier frame still fits and drawing can be
// skipped. view_ and scene_ must already be filled for this camera. A differing record is stored
// at once, before anything is drawn, so the caller must draw after every false.
bool GlRenderer::KeepsPicture(Engine& engine, const Camera& cam, RenderTargets::Target& t) {
    still_.clear();
    // A camera that does not clear draws over what is already there, so its own record could not
    // vouch for the result.
    const bool clears =
        cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor;
    // The record belongs to the picture, not the camera: another camera drawing into the same
    // target leaves its own record there, or none.
    bool still =
        clears && !SkyPainter::StarsVisible(engine, view_) && scene_.RecordStill(view_, still_);
    if (!still) {
        t.stillValid = false;
        return false;
    }
    const float clear[] = {static_cast<float>(cam.clearFlags), cam.backgroundColor.r,
                           cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a};
    // The clear mode and background join the record, so a changed background colour alone forces a
    // redraw.
    still_.insert(still_.end(), std::begin(clear), std::end(clear));
    // Bit for bit, so that even a zero changing its sign counts.
    if (t.stillValid && t.still.size() == still_.size() &&
        std::memcmp(t.still.data(), still_.data(), still_.size() * sizeof(float)) == 0)
        return true;
    t.still = still_;
    t.stillValid = true;
    return false;
}

void GlRenderer::RenderCamera(Engine& engine, Camera& cam, PixelRect picture, int targetW,
                              int targetH, RenderTargets::Target* texture) {
    const bool toScreen = texture == nullptr;
    view_.Build(cam, picture, engine.time().time, frame_);
    // KeepsPicture judges the collected scene, so even a kept picture pays for the collecting;
    // only the drawing is saved.
    scene_.Collect(engine, view_);
    worldText_->AddTexts(engine, view_, scene_);
    ui_->AddWorldCanvases(engine, view_, scene_);
    // A shop icon's planet standing still is drawn once, not every frame.
    if (texture && KeepsPicture(engine, cam, *texture)) {
        ++stats_.cameras;
        ++stats_.keptPictures;
        return;
    }
    // The clear and the sky cover the whole target, seen through the same lens.
    CameraView around = view_;
    around.Widen(targetW, targetH);
    glViewport(0, 0, targetW, targetH);
    // Depth and stencil are cleared together: clearing only the depth half of the packed
    // buffer is a slow masked write for a software rasteriser.
    glStencilMask(0xff);
    // glClear obeys the scissor box and the write masks, so state left by an earlier draw could
    // leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClear::Skybox:
            // Colour needs no clearing here, as the sky is drawn over the whole target.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            sky_.DrawSky(around, vec4(1.0f));
            break;
        case CameraClear::SolidColor: {
            // A background of (1, 0.5, 0, 0.5) is cleared as (0.5, 0.25, 0, 0.5) in a texture; on
            // the screen the alpha is 1 instead.
            vec4 bg = cam.backgroundColor;
            // Premultiplied, so a see-through background composes right in the interface.
            glClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, toScreen ? 1.0f : bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    // Stars follow real time so the sky moves while the game is paused. A camera that cleared
    // fills the whole target with them; one drawing over others only its picture.
    const bool cleared =
        cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor;
    // A copy, because its time is replaced, while the scene drawing below still uses view_ with
    // the game time.
    CameraView starView = cleared ? around : view_;
    starView.time = engine.time().realtimeSinceStartup;
    if (!cleared) glViewport(picture.x, picture.y, picture.width, picture.height);
    sky_.DrawStars(engine, starView,
                   static_cast<float>(picture.height) / static_cast<float>(kDefaultScreenHeight));
    glViewport(picture.x, picture.y, picture.width, picture.height);
    scene_.DrawOpaque(view_);
    scene_.DrawTransparent(view_);
    stats_.meshes += scene_.drawnMeshes();
    stats_.spheres += scene_.drawnSpheres();
    stats_.triangles += scene_.trianglesDrawn();
    stats_.culled += scene_.culled();
    ++stats_.cameras;
}

void GlRenderer::ApplyEffects(Engine& engine, Camera& cam, PixelRect picture, int targetW,
                              int targetH) {
    // A camera that cleared drew the whole target, so its effects darken all of it.
    const bool cleared =
        cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor;
    const PixelRect area = cleared ? PixelRect{0, 0, targetW, targetH} : picture;
    for (ImageEffect* e : RenderRegistry::Of(engine).imageEffects()) {
        if (!e->ShouldDraw() || e->camera() != &cam || !e->material) continue;
        Material& m = *e->material;
        if (m.shader != Material::kFog) {
            m.supported = false;
            // insert reports whether the name is new, so each shader is warned about once and not
            // every frame.
            if (warned_.insert(m.shader).second)
                Log::Warning("Image effect not drawn: " + m.shader);
            continue;
        }
        PendingEffect pending{e, area, picture};
        // Fog that covers no overlays is drawn now, beneath whatever later cameras draw. The rest
        // waits until all cameras are done; the queue holds raw effect pointers and is emptied
        // within the same Render.
        if (e->coversOverlaysBelow == ImageEffect::kNoOverlays)
            DrawFog(pending);
        else
            pendingEffects_.push_back(pending);
    }
}

void GlRenderer::DrawFog(const PendingEffect& effect) {
    const Material& m = *effect.effect->material;
    const PixelRect& a = effect.area;
    const PixelRect& p = effect.picture;
    glViewport(a.x, a.y, a.width, a.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Blended over what is there; the target's alpha stays as it was.
    glEnable(GL_BLEND);
    // The source colour is added as it is and the destination is scaled by 1 - alpha: fog of 0.1
    // with alpha 0.8 over 0.5 gives 0.1 + 0.5 * 0.2 = 0.2.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    fog_.Use();
    fog_.Set("uHighlight", m.GetVector("_Highlight", vec4(0.5f, 0.5f, 2.0f, 0.05f)));
    fog_.Set("uPicture", vec4(static_cast<float>(p.x), static_cast<float>(p.y),
                              static_cast<float>(p.width), static_cast<float>(p.height)));
    auto it = m.colors().find("_FogColor");
    fog_.Set("uFogColor", it != m.colors().end() ? it->second : kFogColor);
    // The desktop core profile refuses to draw without a vertex array bound, even when no
    // attributes are set up. The empty one is borrowed from sky_, which must therefore be
    // initialised.
    glBindVertexArray(sky_.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Render(Engine& engine, unsigned target, int w, int h) {
    if (!ready_ || w <= 0 || h <= 0) return;
    uiBatch_.PollIcons(atlas_);
    ++frame_;
    stats_ = RenderStats{};
    uiBatch_.ResetStats();
    ui_->ResetStats();
    cameras_.clear();
    for (Camera* c : engine.cameras())
        if (c->isActiveAndEnabled()) cameras_.push_back(c);
    // Texture cameras first (their pictures are used by the others), then by depth.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) {
        // The sort is stable, so cameras of equal depth keep the engine's order. A texture camera
        // at depth 5 and screen cameras at 0 and -1 run as texture, -1, 0.
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    // Black where no camera draws (a camera that clears its picture makes this unneeded).
    Camera* firstScreen = nullptr;
    for (Camera* c : cameras_)
        if (!c->targetTexture) {
            firstScreen = c;
            break;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    if (!firstScreen || firstScreen->clearFlags == CameraClear::DepthOnly ||
        firstScreen->clearFlags == CameraClear::Nothing) {
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (Camera* cam : cameras_) {
        if (cam->targetTexture) {
            RenderTargets::Target* t = targets_.Get(cam->targetTexture, frame_);
            if (!t) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
            RenderCamera(engine, *cam, PixelRect{0, 0, t->width, t->height}, t->width, t->height,
                         t);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            // The camera's screen area, clipped to the target should the two ever disagree.
            PixelRect picture = cam->pixelRect();
            // A picture at x 100 and 800 wide in a target 800 wide is cut to 700. If nothing is
            // left, the whole target is used.
            picture.width = std::min(picture.width, w - picture.x);
            picture.height = std::min(picture.height, h - picture.y);
            if (picture.width <= 0 || picture.height <= 0) picture = PixelRect{0, 0, w, h};
            RenderCamera(engine, *cam, picture, w, h, nullptr);
            ApplyEffects(engine, *cam, picture, w, h);
        }
    }
    // When there are only texture cameras, the last one's framebuffer is still bound at this
    // point.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    // Effects over part of the interface go between the overlays they cover and the rest.
    ui_->CollectOverlays(engine);
    std::stable_sort(pendingEffects_.begin(), pendingEffects_.end(),
                     [](const PendingEffect& a, const PendingEffect& b) {
                         // Rising limits let each pass draw the overlays up to the next effect and
                         // then the effect over them: limits 10 and 5 run as 5, then 10.
                         return a.effect->coversOverlaysBelow < b.effect->coversOverlaysBelow;
                     });
    for (const PendingEffect& e : pendingEffects_) {
        ui_->DrawOverlaysBelow(e.effect->coversOverlaysBelow, w, h);
        DrawFog(e);
    }
    pendingEffects_.clear();
    // DrawFog leaves the viewport at its own area, which may be just one camera's picture.
    glViewport(0, 0, w, h);
    ui_->DrawRemainingOverlays(w, h);
    stats_.uiGraphics = ui_->drawnGraphics();
    stats_.uiDrawCalls = uiBatch_.drawCalls();
    scene_.EndFrame(frame_);
    sky_.Trim(frame_);
    worldText_->Trim(frame_);
    targets_.Trim(frame_);
}

}  // namespace eng::gl
