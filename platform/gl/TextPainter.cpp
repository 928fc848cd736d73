/*
 * Projects a text's local axes onto the screen to find its scale, then turns a UTF-8 string into
 * one glyph quad for each character that has a picture. DrawRun takes the atlas glyph size, the
 * quad size and the rounding from the frame, so Measure goes first. The pen moves on in local
 * units and its final x is returned, so that the next run can start there.
 */
#include "platform/gl/TextPainter.h"

#include <cmath>

namespace eng::gl {

namespace {
vec2 ToScreen(const mat4& vp, vec3 p, int w, int h, bool& ok) {
    vec4 c = vp * vec4(p, 1.0f);
    ok = c.w > 1e-6f;
    if (!ok) return vec2(0.0f);
    return vec2((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w),
                (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(h));
}
}  // namespace

void TextFrame::Measure(const mat4& vp, int w, int h) {
    bool ok0, okx, oky;
    vec2 s0 = ToScreen(vp, origin, w, h, ok0);
    vec2 sx = ToScreen(vp, origin + axisX, w, h, okx) - s0;
    vec2 sy = ToScreen(vp, origin + axisY, w, h, oky) - s0;
    // With a point on or behind the eye plane no scale can be measured, so the text falls back to
    // one pixel per unit without snapping.
    if (!ok0 || !okx || !oky) {
        pixelsPerUnit = 1.0f;
        snap = false;
        return;
    }
    float lx = glm::length(sx), ly = glm::length(sy);
    pixelsPerUnit = std::max(1e-4f, 0.5f * (lx + ly));
    screenOrigin = s0;
    // Flat on the screen: x along screen x, y along screen y, same scale.
    snap = std::fabs(sx.y) < 1e-3f * lx && std::fabs(sy.x) < 1e-3f * ly && sx.x > 0.0f &&
           sy.y > 0.0f && std::fabs(lx - ly) < 1e-3f * lx;
}

float TextPainter::DrawRun(const TextFrame& f, std::string_view s, vec2 pen, float size, bool bold,
                           bool italic, vec4 color) {
    const float ppu = f.pixelsPerUnit;
    const float px = size * ppu;
    const float inv = 1.0f / ppu;
    std::uint32_t prev = 0;
    float baseY = pen.y;
    // With the origin at 100.3 px and the pen 10.4 px above it, the baseline moves from 110.7 to
    // 111 px, then goes back to local units.
    if (f.snap) baseY = (std::round(f.screenOrigin.y + pen.y * ppu) - f.screenOrigin.y) * inv;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = FontAtlas::NextCodepoint(s, i);
        if (prev) pen.x += atlas_.Kerning(prev, cp, size, bold);
        prev = cp;
        const FontAtlas::Glyph& g = atlas_.GetGlyph(cp, px, bold);
        if (!g.empty) {
            // Only the drawn glyph is rounded; pen.x keeps its fraction, so rounding errors do not
            // add up along the line.
            float gx = pen.x;
            if (f.snap) gx = (std::round(f.screenOrigin.x + pen.x * ppu) - f.screenOrigin.x) * inv;
            float x0 = gx + g.x0 * inv, x1 = gx + g.x1 * inv;
            float y0 = baseY + g.y0 * inv, y1 = baseY + g.y1 * inv;
            float shear = italic ? 0.2f : 0.0f;
            UiQuad q;
            q.corners[0] = f.World(vec2(x0 + shear * (y0 - baseY), y0));
            q.corners[1] = f.World(vec2(x0 + shear * (y1 - baseY), y1));
            q.corners[2] = f.World(vec2(x1 + shear * (y1 - baseY), y1));
            q.corners[3] = f.World(vec2(x1 + shear * (y0 - baseY), y0));
            q.half = vec2(0.5f * (x1 - x0), 0.5f * (y1 - y0));
            q.uv0 = vec2(g.u0, g.v0);
            q.uv1 = vec2(g.u1, g.v1);
            q.color = color;
            q.shape = UiShape::Glyph;
            batch_.Add(q);
        }
        pen.x += atlas_.Advance(cp, size, bold);
    }
    return pen.x;
}

}  // namespace eng::gl
