/*
 * Turns interface quads into shaded pixels and bakes the distance tiles that icon quads later
 * sample. The vertex stage hands position, size, shape and fill values to the fragment stage,
 * which reduces most shapes to a signed distance, negative inside, and turns that into coverage
 * about one pixel wide at the edge. The fill then scales the coverage, and colour leaves
 * premultiplied. The bake shader finds an icon id from the tile under the pixel, row times
 * uColumns plus column, and stores 0.5 - d / (2 * uRange), so 0.5 marks the outline; ids without a
 * case become a disc of radius 0.8.
 */
#pragma once
// GLSL of the interface: one program draws every shape with analytic, anti-aliased edges
// (plain and rounded rectangles, circles, rings, glows, icons, font glyphs, textures), with
// horizontal, vertical and radial fills worked out per pixel.
#include <string_view>

namespace eng::gl::shaders {

// Attribute locations 0 to 6 are a contract with the vertex layout the batch binds, so both sides
// have to change together. Local position, UV and colour are interpolated across the quad. Half
// size, shape and fill are flat: they come from one vertex of each triangle, so all corners of a
// quad must carry equal values or its two triangles would be shaded differently. The text has no
// #version line; one that permits explicit attribute locations must be put ahead of it.
inline constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vHalf;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr std::string_view kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vHalf;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uFont;
uniform sampler2D uTex;
uniform float uIconRange;
out vec4 fragColor;

const float PI = 3.14159265;

float cover(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// The software rasteriser runs every path of a shader for every pixel, so each run of quads
// is drawn by a variant holding only its shape's paths: SHAPE_BOX (rectangles), SHAPE_ELLIPSE
// (circles, rings), SHAPE_GLOW, SHAPE_ATLAS (glyphs and icons, the atlas read costing as much
// as all the rest), or all of them.
void main() {
    int kind = int(vShape.x + 0.5);
    vec2 p = vLocal;
    float a = 1.0;
    vec3 rgb = vColor.rgb;
    float m = min(vHalf.x, vHalf.y);
#ifdef SHAPE_ELLIPSE
    float ellipse = (length(p / vHalf) - 1.0) * m;
#endif
#ifdef SHAPE_ATLAS
    // Glyph coverage, or an icon's distance field in the atlas's top band.
    float atlas = texture(uFont, vUv).r;
#endif
    // One signed distance per shape, one coverage from it.
    float d = -1.0e4;
#ifdef SHAPE_BOX
    if (kind == 0) d = sdBox(p, vHalf, vShape.y);
#endif
#ifdef SHAPE_ELLIPSE
    if (kind == 2) d = ellipse;
    if (kind == 3) d = abs(ellipse + vShape.z * 0.5) - vShape.z * 0.5;
#endif
#ifdef SHAPE_ATLAS
    if (kind == 6) d = (0.5 - atlas) * 2.0 * uIconRange;
#endif
#ifndef GLOW_ONLY
    a = cover(d);
#endif
#ifdef SHAPE_ATLAS
    if (kind == 1) a = atlas;
#endif
#ifdef SHAPE_GLOW
    if (kind == 4) {
        float f = clamp(1.0 - length(p / vHalf), 0.0, 1.0);
        a = f * f * (3.0 - 2.0 * f);
        a *= a;
    }
#endif
#ifdef TEXTURED
    if (kind == 5) {
        // Render textures hold premultiplied colour.
        vec4 t = texture(uTex, vUv);
        rgb *= t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
        a = t.a;
    }
#endif
#ifdef FILLED
    // Fills: 0 horizontal, 1 vertical, 2 radial 360; amount, origin, clockwise.
    float amount = vFill.y;
    if (vFill.x >= 0.0 && amount < 0.9999) {
        int method = int(vFill.x + 0.5);
        float c;
        if (method != 2) {
            float axisPos = method == 0 ? p.x : p.y;
            float halfLen = method == 0 ? vHalf.x : vHalf.y;
            float t = axisPos + halfLen;
            float cut = amount * 2.0 * halfLen;
            float d = vFill.z > 0.5 ? (2.0 * halfLen - cut) - t : t - cut;
            c = cover(d);
        } else {
            int origin = int(vFill.z + 0.5);
            float start = origin == 0 ? -PI * 0.5 : origin == 1 ? 0.0 : origin == 2 ? PI * 0.5 : PI;
            float ang = atan(p.y, p.x) - start;
            if (vFill.w > 0.5) ang = -ang;
            float t = fract(ang / (2.0 * PI) + 1.0);
            float r = length(p);
            c = amount <= 0.0 ? 0.0 : clamp(min(amount - t, t) * 2.0 * PI * r / max(fwidth(r), 1e-5) + 0.5, 0.0, 1.0);
            if (r < 1e-3) c = amount > 0.5 ? 1.0 : 0.0;
        }
        a *= c;
    }
#endif
    a *= vColor.a;
    if (a <= 0.002) discard;
    fragColor = vec4(rgb * a, a);
}
)";

// Icon shapes as distance functions, baked once into tiles of a distance-field texture.
inline constexpr std::string_view kIconBakeFragment = R"(
uniform int uColumns;
uniform float uTile;
uniform float uSpan;   // icon units across a tile
uniform float uRange;  // distances beyond this are clamped
out vec4 fragColor;
const float PI = 3.14159265;

float cover(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSeg(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float dot2(vec2 v) { return dot(v, v); }
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.00, 1.00)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
vec2 rot(vec2 p, float a) {
    float c = cos(a), s = sin(a);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}
float U(float a, float b) { return min(a, b); }
float S(float a, float b) { return max(a, -b); }
float arrow(vec2 p) {
    return U(sdSeg(p, vec2(-0.7, 0.0), vec2(0.45, 0.0), 0.13),
             U(sdSeg(p, vec2(0.62, 0.0), vec2(0.12, 0.5), 0.13),
               sdSeg(p, vec2(0.62, 0.0), vec2(0.12, -0.5), 0.13)));
}
float chevron(vec2 p) {
    return U(sdSeg(p, vec2(0.3, 0.0), vec2(-0.25, 0.55), 0.15),
             sdSeg(p, vec2(0.3, 0.0), vec2(-0.25, -0.55), 0.15)) ;
}
float tiltedRing(vec2 p, float r, float w) {
    vec2 q = rot(p, 0.4);
    return abs(length(q * vec2(1.0, 3.4)) - r) / 3.0 - w;
}

// p in [-1, 1] on both axes, y up. Distances in the same units.
float icon(int id, vec2 p) {
    switch (id) {
    case 1: return sdStar5(p + vec2(0.0, 0.08), 0.95, 0.45);
    case 2: return U(sdBox(p, vec2(0.75, 0.16), 0.08), sdBox(p, vec2(0.16, 0.75), 0.08));
    case 3: { vec2 q = rot(p, PI / 4.0);
              return U(sdBox(q, vec2(0.8, 0.15), 0.08), sdBox(q, vec2(0.15, 0.8), 0.08)); }
    case 4: return U(sdSeg(p, vec2(-0.62, 0.02), vec2(-0.2, -0.45), 0.15),
                     sdSeg(p, vec2(-0.2, -0.45), vec2(0.65, 0.5), 0.15));
    case 5: { float body = sdBox(p - vec2(0.0, -0.32), vec2(0.62, 0.48), 0.12);
              vec2 q = p - vec2(0.0, 0.2);
              float sh = q.y > 0.0 ? abs(length(q) - 0.38) - 0.11 : abs(abs(q.x) - 0.38) - 0.11;
              float d = U(body, max(sh, -q.y - 0.3));
              return S(d, U(length(p - vec2(0.0, -0.22)) - 0.12,
                           sdBox(p - vec2(0.0, -0.42), vec2(0.05, 0.17), 0.02))); }
    case 6: return sdTri(p, vec2(-0.45, -0.65), vec2(-0.45, 0.65), vec2(0.7, 0.0)) - 0.06;
    case 7: return arrow(p);
    case 8: return arrow(-p);
    case 9: return arrow(rot(p, -PI / 2.0));
    case 10: return arrow(rot(p, PI / 2.0));
    case 11: return chevron(-p);
    case 12: return chevron(p);
    case 13: return sdHeart(p * 1.15 + vec2(0.0, 0.55)) / 1.15;
    case 14: { float a = atan(p.y, p.x);
               float teeth = smoothstep(-0.25, 0.25, cos(a * 8.0));
               float d = length(p) - (0.62 + 0.2 * teeth);
               return S(d, length(p) - 0.27); }
    case 15: { float body = length(p) - 0.5;
               vec2 q = rot(p, 0.4);
               float ring = tiltedRing(p, 0.92, 0.035);
               // The ring passes behind the planet above its middle.
               if (q.y > 0.0 && body < 0.06) ring = max(ring, -(body - 0.06));
               else if (body < 0.0) ring = 1.0;
               float gap = S(body, tiltedRing(p, 0.92, 0.09));
               return U(q.y > 0.0 ? body : gap, ring); }
    case 16: { float a = atan(p.y, p.x);
               const float sector = PI / 4.0;
               float b = mod(a + sector * 0.5, sector) - sector * 0.5;
               vec2 q = length(p) * vec2(cos(b), sin(b));
               return U(length(p) - 0.42, sdSeg(q, vec2(0.62, 0.0), vec2(0.88, 0.0), 0.08)); }
    case 17: return U(abs(length(p) - 0.76) - 0.1,
                      U(sdSeg(p, vec2(0.0), vec2(0.0, 0.45), 0.08),
                        sdSeg(p, vec2(0.0), vec2(0.33, -0.12), 0.08)));
    case 18: { vec2 q = vec2(abs(p.x), p.y);
               float body = S(sdBox(p - vec2(0.0, -0.3), vec2(0.68, 0.48), 0.06), sdBox(p - vec2(0.0, -0.3), vec2(0.07, 0.6), 0.0));
               float lid = S(sdBox(p - vec2(0.0, 0.28), vec2(0.8, 0.14), 0.05), sdBox(p - vec2(0.0, 0.28), vec2(0.07, 0.3), 0.0));
               float bow = abs(length((q - vec2(0.24, 0.62)) * vec2(1.0, 1.5)) - 0.17) - 0.06;
               return U(U(body, lid), bow); }
    case 19: return U(length(p) - 0.32, abs(length(p) - 0.72) - 0.08);
    case 20: return S(length(p) - 0.85, length(p - vec2(-0.32, 0.32)) - 0.18);
    case 21: return U(abs(length(p) - 0.72) - 0.13, length(p) - 0.32);
    case 22: { float drop = U(length(p - vec2(0.0, -0.28)) - 0.55,
                              sdTri(p, vec2(-0.5, -0.1), vec2(0.5, -0.1), vec2(0.0, 0.95)));
               return S(drop, length(p - vec2(0.0, -0.35)) - 0.22); }
    case 23: return U(sdTri(p, vec2(0.2, 0.95), vec2(-0.55, -0.1), vec2(0.08, -0.1)),
                      sdTri(p, vec2(-0.08, 0.1), vec2(0.55, 0.1), vec2(-0.2, -0.95)));
    case 24: { float body = sdBox(p - vec2(0.0, -0.25), vec2(0.66, 0.55), 0.14);
               vec2 q = p - vec2(0.0, 0.3);
               float handle = max(abs(length(q) - 0.3) - 0.08, -q.y);
               return U(body, handle); }
    case 25: { float body = sdBox(p - vec2(0.0, -0.2), vec2(0.5, 0.62), 0.1);
               body = S(body, sdBox(p - vec2(-0.2, -0.2), vec2(0.05, 0.42), 0.03));
               body = S(body, sdBox(p - vec2(0.0, -0.2), vec2(0.05, 0.42), 0.03));
               body = S(body, sdBox(p - vec2(0.2, -0.2), vec2(0.05, 0.42), 0.03));
               return U(U(body, sdBox(p - vec2(0.0, 0.58), vec2(0.72, 0.08), 0.04)),
                        sdBox(p - vec2(0.0, 0.72), vec2(0.2, 0.1), 0.04)); }
    case 26: return S(S(length(p) - 0.88, sdSeg(p, vec2(0.0, -0.45), vec2(0.0, 0.08), 0.11)),
                      length(p - vec2(0.0, 0.4)) - 0.13);
    case 27: return S(sdBox(p, vec2(0.88, 0.62), 0.18),
                      sdTri(p, vec2(-0.25, -0.35), vec2(-0.25, 0.35), vec2(0.38, 0.0)));
    case 28: { float hull = sdTri(p, vec2(0.0, 0.95), vec2(-0.65, -0.7), vec2(0.65, -0.7));
               return S(hull, sdTri(p, vec2(0.0, -0.25), vec2(-0.75, -0.8), vec2(0.75, -0.8))); }
    case 29: return S(length(p) - 0.88, abs(length(p) - 0.6) - 0.07);
    case 30: { float bubble = sdBox(p - vec2(0.0, 0.15), vec2(0.85, 0.55), 0.25);
               return U(bubble, sdTri(p, vec2(-0.5, -0.3), vec2(-0.05, -0.3), vec2(-0.55, -0.85))); }
    case 31: { float core = length(p) - 0.3;
               float disc = tiltedRing(p, 0.8, 0.08);
               return U(S(abs(length(p) - 0.5) - 0.08, core), disc); }
    case 32: return U(sdBox(p - vec2(0.0, 0.5), vec2(0.8, 0.1), 0.08),
                      U(sdBox(p, vec2(0.8, 0.1), 0.08), sdBox(p + vec2(0.0, 0.5), vec2(0.8, 0.1), 0.08)));
    case 33: return U(U(sdSeg(p, vec2(-0.45, 0.0), vec2(0.45, 0.0), 0.1),
                        U(sdSeg(p, vec2(-0.8, 0.0), vec2(-0.45, 0.32), 0.1), sdSeg(p, vec2(-0.8, 0.0), vec2(-0.45, -0.32), 0.1))),
                      U(sdSeg(p, vec2(0.8, 0.0), vec2(0.45, 0.32), 0.1), sdSeg(p, vec2(0.8, 0.0), vec2(0.45, -0.32), 0.1)));
    case 34: { float roof = sdTri(p, vec2(-0.9, 0.05), vec2(0.9, 0.05), vec2(0.0, 0.85));
               float walls = S(sdBox(p - vec2(0.0, -0.42), vec2(0.6, 0.48), 0.05), sdBox(p - vec2(0.0, -0.6), vec2(0.16, 0.3), 0.04));
               return U(roof, walls); }
    case 35: { float cone = sdTri(p, vec2(-0.55, -0.35), vec2(-0.55, 0.35), vec2(0.1, 0.0));
               float box = sdBox(p - vec2(-0.62, 0.0), vec2(0.2, 0.22), 0.03);
               float w1 = max(abs(length(p - vec2(-0.1, 0.0)) - 0.45) - 0.07, -(p.x - 0.05));
               float w2 = max(abs(length(p - vec2(-0.1, 0.0)) - 0.78) - 0.07, -(p.x - 0.05));
               return U(U(cone, box), U(w1, w2)); }
    default: return length(p) - 0.8;
    }
}

void main() {
    ivec2 cell = ivec2(gl_FragCoord.xy / uTile);
    int id = cell.y * uColumns + cell.x;
    vec2 f = (gl_FragCoord.xy - vec2(cell) * uTile) / uTile;
    vec2 p = (f * 2.0 - 1.0) * (uSpan * 0.5);
    float d = icon(id, p);
    fragColor = vec4(clamp(0.5 - d / (2.0 * uRange), 0.0, 1.0), 0.0, 0.0, 1.0);
}
)";

}  // namespace eng::gl::shaders
