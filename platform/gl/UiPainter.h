#pragma once
// Draws the interface: every root canvas in order, each graphic of its tree in draw order.
// Images are procedural shapes named by their sprite ("", "rounded", "circle", "ring", "glow",
// "icon-<name>" named by the engine's IconTable, "rt:<render texture>"); texts use the font atlas
// at their on-screen pixel size.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/gl/CameraView.h"
#include "platform/gl/TextPainter.h"
#include "platform/gl/UiBatch.h"

namespace eng {
class Canvas;
class Engine;
class IconTable;
class Image;
class Text;
}  // namespace eng

namespace eng::gl {

class ScenePainter;

// How an Image's sprite name is drawn.
struct SpriteLook {
    UiShape shape = UiShape::Rect;
    float radius = 0.0f;      // rounded: corner radius in canvas units (-1: default)
    float thickness = 0.14f;  // ring: fraction of the radius
    int icon = 0;
    std::string texture;  // rt: name
    bool known = true;
    bool square = false;  // keeps a square inside the rect
};

class UiPainter {
public:
    using TextureLookup = std::function<unsigned(const std::string& name, int* w, int* h)>;

    UiPainter(FontAtlas& atlas, UiBatch& batch)
        : atlas_(atlas), batch_(batch), text_(atlas, batch) {}

    void SetTextureLookup(TextureLookup fn) { textures_ = std::move(fn); }
    // Camera-placed canvases of this camera and world canvases it sees join its blended pass.
    void AddWorldCanvases(Engine& engine, const CameraView& view, ScenePainter& scene);
    // Draws one canvas through a camera (the ScenePainter calls back with it).
    void DrawCanvasInView(Canvas& canvas, const CameraView& view);
    // Overlay canvases (and camera-placed ones without a camera) go on top of everything, in
    // canvas order. CollectOverlays finds this frame's; DrawOverlaysBelow draws those not drawn
    // yet whose sortingOrder is below `order`, so an effect over part of the interface can go
    // between; DrawRemainingOverlays draws the rest.
    void CollectOverlays(Engine& engine);
    void DrawOverlaysBelow(int order, int width, int height);
    void DrawRemainingOverlays(int width, int height);

    // Icon names are looked up in `icons` (none known without it).
    static SpriteLook ParseSprite(const std::string& sprite, const IconTable* icons = nullptr);
    static int IconId(const std::string& name, const IconTable* icons);
    int drawnGraphics() const { return drawn_; }
    void ResetStats() { drawn_ = 0; }

private:
    void DrawCanvas(Canvas& canvas, const mat4& viewProj, int width, int height);
    // The collected overlays from the next one not drawn up to (not including) `end`.
    void DrawOverlayRange(std::size_t end, int width, int height);
    void DrawImage(const Image& image, const vec4& color);
    void DrawText(const Text& text, const vec4& color, const mat4& viewProj, int w, int h);
    const SpriteLook& Look(const std::string& sprite);
    void WarnOnce(const std::string& text);
    // The engine's icon names (an IconTable service), looked up anew when they changed.
    void UseIcons(Engine& engine);

    FontAtlas& atlas_;
    UiBatch& batch_;
    TextPainter text_;
    TextureLookup textures_;
    std::vector<Canvas*> overlays_;
    std::size_t nextOverlay_ = 0;
    std::unordered_map<std::string, SpriteLook> looks_;
    const IconTable* icons_ = nullptr;
    std::uint64_t iconsId_ = 0;
    std::unordered_set<std::string> warned_;
    std::string scratch_;
    int drawn_ = 0;
};

}  // namespace eng::gl
