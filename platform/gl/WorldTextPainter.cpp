/*
 * Draws text placed in the world, one TextMesh at a time, as part of a camera's scene. AddTexts
 * culls the registered texts and hands the visible ones to the scene with their depth; Draw then
 * lays one out on its object's plane and emits its lines through the shared batch. Line breaks and
 * widths are cached per TextMesh at size 1, so Draw only scales them. Trim drops entries that have
 * gone undrawn for a while, using the same frame counter that Draw stamps on them.
 */
#include "platform/gl/WorldTextPainter.h"

#include "platform/gl/GlApi.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TextMesh.h"
#include "platform/gl/ScenePainter.h"

namespace eng::gl {

namespace {
constexpr int kWorldTextKind = 2;
}

// Returns the cached line ranges and widths, rebuilding them when the text, the bold flag or the
// version differs. The reference points into the cache, so it must not be kept across a Trim that
// may erase the entry.
const WorldTextPainter::Layout& WorldTextPainter::LayoutOf(const TextMesh& t, std::int64_t frame) {
    // A first request creates an empty entry here; its empty line list is what forces the first
    // build below.
    Layout& l = layouts_[&t];
    l.lastUsed = frame;
    // The key is only an address, and an entry can outlive its object. A new TextMesh at a reused
    // address might have the same version, so bold and text are compared as well.
    if (l.version == t.version() && !l.lines.empty() && l.bold == t.bold() && l.text == t.text())
        return l;
    l.version = t.version();
    l.text = t.text();
    l.bold = t.bold();
    l.lines.clear();
    l.widths.clear();
    l.maxWidth = 0.0f;
    const std::string& s = t.text();
    std::size_t start = 0;
    // Splits at each newline and keeps empty lines: "ab\ncd" gives (0,2) and (3,5), while "a\n"
    // gives (0,1) and (2,2). Even an empty string yields one range, so a built layout has at least
    // one line.
    for (;;) {
        std::size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        // Byte offsets rather than views, so they stay usable with any string of equal content,
        // whatever buffer holds it.
        l.lines.emplace_back(start, end);
        // Measured at size 1, which lets Draw multiply by its em size instead of measuring again.
        float w =
            atlas_.MeasureLine(std::string_view(s).substr(start, end - start), 1.0f, t.bold());
        l.widths.push_back(w);
        l.maxWidth = std::max(l.maxWidth, w);
        if (end >= s.size()) break;
        start = end + 1;
    }
    return l;
}

void WorldTextPainter::AddTexts(Engine& engine, const CameraView& view, ScenePainter& scene) {
    for (TextMesh* t : RenderRegistry::Of(engine).textMeshes()) {
        if (!t->isActiveAndEnabled() || t->text().empty() || t->color.a <= 0.001f) continue;
        if (!view.LayerVisible(t->gameObject()->layer)) continue;
        vec3 p = t->transform().position();
        // A deliberately loose bounding radius that needs no layout: four character sizes per byte
        // of text, and at least 1. Five bytes at size 0.5 give 10. It is centred on the object's
        // position, so it has to reach the text whichever way the anchor shifts the box.
        float reach =
            std::max(1.0f, t->characterSize() * 4.0f * static_cast<float>(t->text().size()));
        if (!view.SphereVisible(p, reach)) continue;
        scene.AddExternal(kWorldTextKind, t, view.Depth(p), 0);
    }
}

// Builds a frame whose origin is the lower left corner of the text box, then places each line in
// it by baseline and alignment. It sets depth and blend state itself and leaves it that way on
// return.
void WorldTextPainter::Draw(TextMesh& t, const CameraView& view) {
    const Layout& l = LayoutOf(t, view.frame);
    const FontAtlas::LineMetrics unit = atlas_.Metrics(1.0f, t.bold());
    // Without usable metrics the em size below would divide by zero.
    if (unit.lineHeight <= 0.0f) return;
    // One world unit per line at characterSize 1: the em size that gives that line height.
    const float em = t.characterSize() / unit.lineHeight;
    // The line height cancels out of the em size, so this equals characterSize times lineSpacing:
    // size 2 with spacing 1.5 puts baselines 3 units apart.
    const float lineH = unit.lineHeight * em * t.lineSpacing();
    const float boxW = l.maxWidth * em;
    const float boxH = lineH * static_cast<float>(l.lines.size());
    const vec2 pivot = t.anchorPivot();
    const Transform& tr = t.transform();
    TextFrame f;
    // Local units are world units of the object's plane; origin at the box's lower left.
    f.axisX = tr.TransformVector(vec3(1, 0, 0));
    f.axisY = tr.TransformVector(vec3(0, 1, 0));
    // Moves back from the anchor to the lower left corner: a 4 by 2 box with pivot (0.5, 0.5)
    // starts 2 units along -axisX and 1 along -axisY from the object.
    f.origin = tr.position() - f.axisX * (pivot.x * boxW) - f.axisY * (pivot.y * boxH);
    // Comes after the axes and origin are set, since it measures the frame as it appears in this
    // view.
    f.Measure(view.viewProj, view.width, view.height);
    const float align = t.alignment() == TextAlignment::Left     ? 0.0f
                        : t.alignment() == TextAlignment::Center ? 0.5f
                                                                 : 1.0f;
    // Height left in a line once ascent and descent are taken out; descent counts as negative
    // below the baseline. Half of it goes above the glyphs and half below.
    const float gap = lineH - (unit.ascent - unit.descent) * em;
    // Nearer geometry still hides the text, but the text writes no depth, so its transparent quad
    // areas cannot block what is blended later. The blend factors expect the premultiplied colour
    // the interface shader writes.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(view.viewProj, &atlas_);
    const std::string& s = t.text();
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        // Lines run downwards from the top of the box. With one line of height 1.2, ascent 0.8,
        // descent -0.2 and em 1, gap is 0.2 and the baseline lands at 0.3.
        float baseline = boxH - static_cast<float>(i) * lineH - gap * 0.5f - unit.ascent * em;
        float x = (boxW - l.widths[i] * em) * align;
        auto [a, b] = l.lines[i];
        text_.DrawRun(f, std::string_view(s).substr(a, b - a), vec2(x, baseline), em, t.bold(),
                      false, t.color);
    }
    batch_.End();
}

// Erases layouts not requested for more than 300 frames. Only drawing refreshes lastUsed, so a
// text that stays culled ages out and is laid out anew when next drawn. Continuing from the
// iterator erase returns keeps the loop valid.
void WorldTextPainter::Trim(std::int64_t frame) {
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (frame - it->second.lastUsed > 300)
            it = layouts_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng::gl
