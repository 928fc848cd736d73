/*
 * Turns canvases into quads for the shared batch: an image gives at most one quad, a text gives
 * glyph runs and sometimes a caret. AddWorldCanvases registers canvases with the scene painter by
 * depth, and DrawCanvasInView draws one inside a camera's view. Overlays are gathered and sorted
 * by CollectOverlays, then drawn up to a given order or to the end, with nextOverlay_ keeping the
 * place between calls. Both collecting steps refresh the icon table first, since the cached sprite
 * looks depend on it.
 */
#include "platform/gl/UiPainter.h"

#include "platform/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/gl/ScenePainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace eng::gl {

namespace {
constexpr float kDefaultCorner = 24.0f;  // canvas units

// Rounds outwards so that no partly covered pixel is cut: x 10.4 and width 5.2 give 10 to 16, a
// width of 6. Sizes are held at 0 or more because glScissor refuses negative ones.
ClipRect ClipOf(const UiDrawItem& item) {
    ClipRect c;
    if (!item.clipped) return c;
    c.enabled = true;
    c.x = static_cast<int>(std::floor(item.clipScreen.x));
    c.y = static_cast<int>(std::floor(item.clipScreen.y));
    c.w = std::max(0, static_cast<int>(std::ceil(item.clipScreen.x + item.clipScreen.z)) - c.x);
    c.h = std::max(0, static_cast<int>(std::ceil(item.clipScreen.y + item.clipScreen.w)) - c.y);
    return c;
}
}  // namespace

int UiPainter::IconId(const std::string& name, const IconTable* icons) {
    return icons ? icons->Number(name) : 0;
}

// A name may carry a number after a colon: "rounded:12" sets a radius of 12, while plain "rounded"
// keeps -1, which DrawImage replaces with kDefaultCorner. An empty name gives the default look.
SpriteLook UiPainter::ParseSprite(const std::string& sprite, const IconTable* icons) {
    SpriteLook look;
    if (sprite.empty()) return look;
    auto param = [&](const char* prefix, float& out) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (sprite.size() > n + 1 && sprite.compare(0, n, prefix) == 0 && sprite[n] == ':')
            out = static_cast<float>(std::atof(sprite.c_str() + n + 1));
    };
    if (sprite == "rounded" || sprite.rfind("rounded:", 0) == 0) {
        look.radius = -1.0f;
        param("rounded", look.radius);
    } else if (sprite == "circle") {
        look.shape = UiShape::Circle;
    } else if (sprite == "ring" || sprite.rfind("ring:", 0) == 0) {
        look.shape = UiShape::Ring;
        param("ring", look.thickness);
    } else if (sprite == "glow") {
        look.shape = UiShape::Glow;
    } else if (sprite.rfind("icon-", 0) == 0) {
        look.shape = UiShape::Icon;
        look.square = true;
        look.icon = IconId(sprite.substr(5), icons);
        look.known = look.icon != 0;
    } else if (sprite.rfind("rt:", 0) == 0) {
        look.shape = UiShape::Texture;
        look.texture = sprite.substr(3);
    } else {
        look.known = false;
    }
    return look;
}

// Each name is parsed once and kept, unknown ones included. The reference points into looks_,
// which UseIcons clears, so it must not be held past that call.
const SpriteLook& UiPainter::Look(const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it != looks_.end()) return it->second;
    SpriteLook look = ParseSprite(sprite, icons_);
    if (!look.known) WarnOnce("Unknown sprite: " + sprite);
    return looks_.emplace(sprite, look).first->second;
}

// Ids are compared rather than addresses, with 0 for no table, so a new table at an old address is
// still noticed when its id differs.
void UiPainter::UseIcons(Engine& engine) {
    const IconTable* icons = engine.Service<IconTable>();
    const std::uint64_t id = icons ? icons->id() : 0;
    if (id == iconsId_) return;
    // Other names: the looks found so far may be wrong.
    icons_ = icons;
    iconsId_ = id;
    looks_.clear();
}

void UiPainter::WarnOnce(const std::string& text) {
    if (warned_.insert(text).second) Log::Warning(text);
}

void UiPainter::DrawImage(const Image& image, const vec4& color) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // The negated tests also turn away NaN, and they keep the divisions by width and height
    // further down from dividing by zero.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    vec3 c[4];
    rt->GetWorldCorners(c);
    const SpriteLook& look = Look(image.sprite);
    UiQuad q;
    q.color = color;
    q.shape = look.shape;
    unsigned tex = 0;
    float aspect = 1.0f;
    if (look.shape == UiShape::Texture) {
        int tw = 0, th = 0;
        tex = textures_ ? textures_(look.texture, &tw, &th) : 0;
        if (!tex) return;  // the camera has not drawn into it yet
        if (tw > 0 && th > 0) aspect = static_cast<float>(tw) / static_cast<float>(th);
    }
    float w = r.width, h = r.height;
    if (look.square || image.preserveAspect) {
        // Fit the sprite's aspect inside the rect, centred.
        vec3 ax = (c[3] - c[0]) / w, ay = (c[1] - c[0]) / h;
        vec3 mid = (c[0] + c[2]) * 0.5f;
        // The largest fit: a 200 x 100 rect with aspect 1 gives 100 x 100, and a 100 x 100 rect
        // with aspect 2 gives 100 x 50.
        float fw = std::min(w, h * aspect), fh = fw / aspect;
        w = fw;
        h = fh;
        c[0] = mid - ax * (w * 0.5f) - ay * (h * 0.5f);
        c[1] = mid - ax * (w * 0.5f) + ay * (h * 0.5f);
        c[2] = mid + ax * (w * 0.5f) + ay * (h * 0.5f);
        c[3] = mid + ax * (w * 0.5f) - ay * (h * 0.5f);
    }
    std::copy(c, c + 4, q.corners);
    q.half = vec2(w * 0.5f, h * 0.5f);
    // Half the shorter side limits the corner radius, so the default 24 becomes 20 on a rect 200
    // wide and 40 high. Ring thickness is a share of it: 0.3 on a 100 x 100 rect gives 15.
    float minHalf = std::min(q.half.x, q.half.y);
    if (look.shape == UiShape::Rect && look.radius != 0.0f)
        q.radius = std::min(look.radius < 0.0f ? kDefaultCorner : look.radius, minHalf);
    if (look.shape == UiShape::Ring)
        q.thickness = std::clamp(look.thickness, 0.01f, 1.0f) * minHalf;
    q.icon = look.icon;
    if (look.shape == UiShape::Icon) UiBatch::IconUv(look.icon, q.uv0, q.uv1);
    if (image.type == Image::Type::Filled) {
        q.fillMethod = static_cast<int>(image.fillMethod);
        q.fillAmount = image.fillAmount();
        q.fillOrigin = image.fillOrigin;
        q.fillClockwise = image.fillClockwise;
        if (q.fillAmount <= 0.0f) return;
    }
    // The texture is set before the quad is added: a change flushes the earlier quads under the
    // old one.
    batch_.SetTexture(tex);
    batch_.Add(q);
    ++drawn_;
}

void UiPainter::DrawText(const Text& text, const vec4& color, const mat4& viewProj, int sw,
                         int sh) {
    RectTransform* rt = text.rectTransform();
    if (!rt) return;
    const auto& lines = text.Lines();
    const float size = text.EffectiveFontSize();
    if (!(size > 0.0f)) return;
    Rect r = rt->rect();
    const Transform& t = rt->transform();
    TextFrame f;
    f.origin = t.TransformPoint(vec3(r.x, r.y, 0.0f));
    f.axisX = t.TransformVector(vec3(1, 0, 0));
    f.axisY = t.TransformVector(vec3(0, 1, 0));
    f.Measure(viewProj, sw, sh);
    const FontAtlas::LineMetrics m = atlas_.Metrics(size, text.bold);
    const float lineH = text.LineHeight();
    // The gap is the spare line height, split evenly above and below the glyphs. With a rect 100
    // high, two lines of 20, ascent 12, descent -4 and a vertical factor of 0.5, the gap is 4, top
    // is 100 - 60 x 0.5 = 70, and the baselines fall at 56 and 36.
    const float gap = lineH - (m.ascent - m.descent);
    const float blockH = static_cast<float>(lines.size()) * lineH;
    const float top = r.height - (r.height - blockH) * AnchorYFromTop(text.alignment);
    const float ax = AnchorX(text.alignment);
    batch_.SetTexture(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float baseline = top - static_cast<float>(i) * lineH - gap * 0.5f - m.ascent;
        float x = (r.width - line.width) * ax;
        for (const TextRun& run : line.runs) {
            // A run's own colour still takes on the graphic's alpha, so coloured parts fade with
            // the rest.
            vec4 c = run.hasColor ? vec4(vec3(run.color), run.color.a * color.a) : color;
            x = text_.DrawRun(f, run.text, vec2(x, baseline), size, run.bold, run.italic, c);
        }
    }
    ++drawn_;
    // The caret of a text entry that shows this text.
    const Transform* parent = t.parent();
    // The field may sit on the text's own object or on its parent. It must also name this text as
    // its textComponent, so another text under the same parent gets no caret.
    InputField* field = text.gameObject()->GetComponent<InputField>();
    if (!field && parent) field = parent->gameObject()->GetComponent<InputField>();
    if (!field || field->textComponent.get() != &text || !field->caretVisible()) return;
    scratch_ = field->DisplayText();
    std::size_t bytes =
        utf8::OffsetOf(scratch_, static_cast<std::size_t>(std::max(0, field->caretPosition())));
    // The caret goes on the first line; with no lines the width is 0 and the alignment alone sets
    // its start.
    float lineWidth = lines.empty() ? 0.0f : lines.front().width;
    float x = (r.width - lineWidth) * ax +
              text_.Width(std::string_view(scratch_).substr(0, bytes), size, text.bold);
    float baseline = top - gap * 0.5f - m.ascent;
    // Two screen pixels at the measured scale: at 4 pixels per unit the caret is 0.5 units wide.
    float wUnits = 2.0f / f.pixelsPerUnit;
    if (f.snap)
        x = (std::round(f.screenOrigin.x + x * f.pixelsPerUnit) - f.screenOrigin.x) /
            f.pixelsPerUnit;
    UiQuad q;
    q.corners[0] = f.World(vec2(x, baseline + m.descent));
    q.corners[1] = f.World(vec2(x, baseline + m.ascent));
    q.corners[2] = f.World(vec2(x + wUnits, baseline + m.ascent));
    q.corners[3] = f.World(vec2(x + wUnits, baseline + m.descent));
    q.half = vec2(wUnits * 0.5f, (m.ascent - m.descent) * 0.5f);
    q.color = color;
    batch_.Add(q);
}

void UiPainter::DrawCanvas(Canvas& canvas, const mat4& viewProj, int w, int h) {
    const auto& items = canvas.CollectDrawList();
    for (const UiDrawItem& item : items) {
        Graphic* g = item.graphic;
        if (!g) continue;
        vec4 color = g->EffectiveColor();
        if (color.a <= 0.001f) continue;
        batch_.SetClip(ClipOf(item));
        if (auto* image = ComponentAs<Image>(g))
            DrawImage(*image, color);
        else if (auto* text = ComponentAs<Text>(g))
            DrawText(*text, color, viewProj, w, h);
    }
    // Flushes the last clipped quads and keeps their clip from reaching the next canvas in the
    // same batch.
    batch_.SetClip(ClipRect{});
}

// Nothing is drawn here. Each root canvas this view can show is registered with a depth: its plane
// distance when it is placed before this camera, or the depth of its position when it stands in
// the world.
void UiPainter::AddWorldCanvases(Engine& engine, const CameraView& view, ScenePainter& scene) {
    UseIcons(engine);
    for (Canvas* c : Canvas::ActiveCanvases(engine)) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (!view.LayerVisible(c->gameObject()->layer)) continue;
        if (c->renderMode == Canvas::RenderMode::CameraPlaced) {
            if (c->eventCamera() != view.camera) continue;
            scene.AddExternal(1, c, c->planeDistance, c->sortingOrder);
        } else if (c->renderMode == Canvas::RenderMode::World) {
            scene.AddExternal(1, c, view.Depth(c->transform().position()), c->sortingOrder);
        }
    }
}

// The depth test hides the canvas behind nearer things, while depth writes stay off so that its
// overlapping graphics do not block each other. The blend mode expects colours already multiplied
// by their alpha.
void UiPainter::DrawCanvasInView(Canvas& canvas, const CameraView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    batch_.Begin(view.viewProj, &atlas_);
    DrawCanvas(canvas, view.viewProj, view.width, view.height);
    batch_.End();
}

void UiPainter::CollectOverlays(Engine& engine) {
    UseIcons(engine);
    overlays_.clear();
    nextOverlay_ = 0;
    for (Canvas* c : Canvas::ActiveCanvases(engine)) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // A camera-placed canvas without an event camera matches no view in AddWorldCanvases, so
        // it is treated as an overlay.
        bool overlay = c->renderMode == Canvas::RenderMode::Overlay ||
                       (c->renderMode == Canvas::RenderMode::CameraPlaced && !c->eventCamera());
        if (overlay) overlays_.push_back(c);
    }
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](Canvas* a, Canvas* b) { return a->CanvasOrder() < b->CanvasOrder(); });
}

// Calls should come with rising orders, as nextOverlay_ only moves forward until the next
// collection. With sorting orders -1, 0 and 5, a call with 0 draws the first, a call with 5 the
// second, and DrawRemainingOverlays the last.
void UiPainter::DrawOverlaysBelow(int order, int width, int height) {
    // Overlays share one rank, so they are sorted by their sortingOrder as the canvas order
    // clamps it: the ones below `order` are the next run of the list.
    std::size_t end = nextOverlay_;
    while (end < overlays_.size() &&
           std::clamp(overlays_[end]->sortingOrder, -32768, 32767) < order)
        ++end;
    DrawOverlayRange(end, width, height);
}

void UiPainter::DrawRemainingOverlays(int width, int height) {
    DrawOverlayRange(overlays_.size(), width, height);
}

void UiPainter::DrawOverlayRange(std::size_t end, int width, int height) {
    if (nextOverlay_ >= end) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // One unit is one pixel, with the origin at the bottom left; the deep range keeps graphics
    // shifted along z from being clipped.
    mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                            -100000.0f, 100000.0f);
    batch_.Begin(ortho, &atlas_);
    for (; nextOverlay_ < end; ++nextOverlay_)
        DrawCanvas(*overlays_[nextOverlay_], ortho, width, height);
    batch_.End();
    // Depth writes go back on because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
}

}  // namespace eng::gl
