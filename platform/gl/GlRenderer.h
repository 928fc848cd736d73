#pragma once
// Draws an engine's state with OpenGL: cameras by depth (texture cameras first), each with
// its sky, stars, world, camera-placed and world canvases and full-screen effects; then the
// overlay interface (an effect may also cover the overlays below a sorting order). Also installs
// the interface's text measure with the real font metrics.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gl/CameraView.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/RenderTargets.h"
#include "platform/gl/ScenePainter.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/gl/SkyPainter.h"
#include "platform/gl/UiBatch.h"
#include "platform/gl/UiPainter.h"
#include "platform/gl/WorldTextPainter.h"

namespace eng {
class Engine;
class Camera;
class ImageEffect;
}  // namespace eng

namespace eng::gl {

struct RenderStats {
    int cameras = 0;
    int meshes = 0;
    int spheres = 0;  // drawn as impostors
    int triangles = 0;
    int culled = 0;
    int uiGraphics = 0;
    int uiDrawCalls = 0;
    int keptPictures = 0;  // texture cameras whose last picture still held
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. contentDir holds fonts/ (empty: the game's content folder).
    bool Init(const std::string& contentDir, std::string* error);
    // Before Init: the icons are read back in a later frame, not waited for (a browser).
    void SetIconsLater(bool later) { iconsLater_ = later; }
    // Frees GL objects; call with the context current.
    void Release();
    // Draws into framebuffer `target` (0 = the window) of width x height pixels.
    void Render(Engine& engine, unsigned target, int width, int height);
    const RenderStats& stats() const { return stats_; }

    // Font files under a content folder (falling back to the system's DejaVu).
    static std::string FontPath(const std::string& contentDir, bool bold);
    // Installs Text's measure with real metrics of the game's font (loaded once per process).
    static bool InstallTextMeasure(const std::string& contentDir);
    // Back to the interface's own estimate (tests that must not leak metrics to others).
    static void RemoveTextMeasure();

private:
    // Draws one camera's picture at `picture` in a target of targetW x targetH; a camera that
    // clears its picture clears the whole target (the sky continues around the picture).
    // `texture`: the camera's own target, null for the screen.
    void RenderCamera(Engine& engine, Camera& cam, PixelRect picture, int targetW, int targetH,
                      RenderTargets::Target* texture);
    // Whether the picture in a camera's texture, drawn from exactly what this camera would
    // draw now (still spheres only, nothing moving with time), can stay as it is.
    bool KeepsPicture(Engine& engine, const Camera& cam, RenderTargets::Target& texture);
    // An effect to draw over `area`, its highlight placed within the camera's `picture`.
    struct PendingEffect {
        ImageEffect* effect = nullptr;
        PixelRect area, picture;
    };
    // Draws the camera's effects that leave the interface alone; keeps the others for the
    // overlay pass.
    void ApplyEffects(Engine& engine, Camera& cam, PixelRect picture, int targetW, int targetH);
    void DrawFog(const PendingEffect& effect);
    void DrawExternal(int kind, void* item, const CameraView& view);

    static bool measureInstalled_;
    bool ready_ = false;
    bool iconsLater_ = false;
    FontAtlas atlas_;
    UiBatch uiBatch_;
    ScenePainter scene_;
    SkyPainter sky_;
    RenderTargets targets_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<WorldTextPainter> worldText_;
    ShaderProgram fog_;
    CameraView view_;
    std::vector<Camera*> cameras_;
    std::vector<PendingEffect> pendingEffects_;
    std::vector<float> still_;
    std::int64_t frame_ = 0;
    RenderStats stats_;
    std::unordered_set<std::string> warned_;
};

}  // namespace eng::gl
