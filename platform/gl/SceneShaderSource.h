/*
 * Supplies the GLSL source of the 3-D scene as text constants, to be joined into programs by
 * ShaderProgram::Build. kNoise must stand before kShading, whose Surface and Emissive call its
 * functions, and both before the mesh and sphere fragment shaders, which also take uCamPos from
 * kShading. In a lit program Surface turns base colour and object-space position into a patterned
 * albedo and a glow, and Standard adds lights, rim and that glow. Blended colours leave multiplied
 * by their alpha, so under a (one, one minus source alpha) blend an alpha of 0 adds light and an
 * alpha of 1 hides the background.
 */
#pragma once
// GLSL of the world: lit and unlit meshes with procedural surfaces, effects (particles,
// ribbons, glows), the sky and the full-screen passes.
#include <string_view>

namespace eng::gl::shaders {

// vnoise hashes the eight corners of the unit cell around x and blends them; the cubic fade of f
// has zero slope at both ends, so cell borders show no creases. fbm adds octaves of amplitude 0.5,
// 0.25, 0.125 and so on, which keeps the sum below 1 - 0.5^octaves: 0.875 for three, 0.9375 for
// four. Thresholds in Surface and the sky bake are compared with that sum, so another octave count
// also shifts how much of a surface a pattern covers. The 2.03 step, not exactly 2, keeps the
// lattices of successive octaves from lining up.
inline constexpr std::string_view kNoise = R"(
float hash13(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float vnoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash13(i + vec3(0, 0, 0)), hash13(i + vec3(1, 0, 0)), f.x),
                   mix(hash13(i + vec3(0, 1, 0)), hash13(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash13(i + vec3(0, 0, 1)), hash13(i + vec3(1, 0, 1)), f.x),
                   mix(hash13(i + vec3(0, 1, 1)), hash13(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
float fbm(vec3 p, int octaves) {
    float a = 0.5, s = 0.0;
    for (int i = 0; i < octaves; ++i) {
        s += a * vnoise(p);
        p = p * 2.03 + vec3(1.7, 9.2, 3.1);
        a *= 0.5;
    }
    return s;
}
)";

// Lighting and surfaces shared by meshes and sphere impostors. Patterns: 0 none, 1 rocky,
// 2 bands, 3 craters, 4 clouds, 5 lava, 6 ice, 7 continents, 8 storm, 9 crystal, 10 spots.
// `accent` is the pattern's second colour; with alpha 0 each pattern picks its own.
inline constexpr std::string_view kShading = R"(
uniform float uTime;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightVec[4];
uniform vec4 uLightColor[4];

vec3 Accent(vec4 accent, vec3 fallback) {
    return accent.a > 0.5 ? accent.rgb : fallback;
}

// Distance to the nearest and second nearest cell point of a 3-D cell grid, and the cell's hash.
vec3 Cells(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    float d1 = 8.0, d2 = 8.0, id = 0.0;
    for (int z = -1; z <= 1; ++z)
        for (int y = -1; y <= 1; ++y)
            for (int k = -1; k <= 1; ++k) {
                vec3 g = vec3(float(k), float(y), float(z));
                vec3 c = i + g;
                vec3 o = vec3(hash13(c), hash13(c + 17.3), hash13(c + 41.7));
                float d = length(g + o - f);
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                    id = hash13(c + 5.1);
                } else if (d < d2) {
                    d2 = d;
                }
            }
    return vec3(d1, d2, id);
}

vec3 Surface(vec3 albedo, vec3 p, int pattern, float seed, vec4 accent, inout vec3 glow) {
    vec3 q = p * 2.0 + vec3(seed);
    if (pattern == 1) {
        float n = fbm(q * 2.2, 4);
        albedo *= 0.62 + 0.7 * n;
        if (accent.a > 0.5)
            albedo = mix(albedo, accent.rgb * (0.7 + 0.5 * n),
                         smoothstep(0.5, 0.6, fbm(q * 1.2 + vec3(7.0), 3)));
    } else if (pattern == 2) {
        float warp = fbm(q * 1.5, 3);
        float b = sin((p.y * 10.0 + warp * 2.2 + seed) * 3.14159);
        float fine = vnoise(vec3(p.y * 24.0, warp * 3.0, seed));
        if (accent.a > 0.5)
            albedo = mix(albedo, accent.rgb, smoothstep(-0.3, 0.3, b)) * (0.9 + 0.2 * fine);
        else
            albedo *= mix(0.72, 1.12, b * 0.5 + 0.5) * (0.9 + 0.2 * fine);
    } else if (pattern == 3) {
        float n = fbm(q * 2.0, 3);
        float c = vnoise(q * 3.5);
        float crater = smoothstep(0.62, 0.7, c) - 0.6 * smoothstep(0.7, 0.78, c);
        albedo *= (0.75 + 0.4 * n) * (1.0 - 0.35 * crater);
        if (accent.a > 0.5) albedo = mix(albedo, accent.rgb * (0.8 + 0.3 * n), max(crater, 0.0) * 0.8);
    } else if (pattern == 4) {
        float n = fbm(q * 2.5 + vec3(uTime * 0.03, 0.0, 0.0), 4);
        albedo = mix(albedo * (0.85 + 0.3 * vnoise(q * 4.0)), Accent(accent, vec3(0.95, 0.97, 1.0)),
                     smoothstep(0.5, 0.68, n) * 0.85);
    } else if (pattern == 5) {
        float n = fbm(q * 2.4, 4);
        float crack = 1.0 - smoothstep(0.0, 0.06, abs(n - 0.5));
        albedo *= 0.35 + 0.3 * n;
        glow += Accent(accent, vec3(1.0, 0.42, 0.08)) * crack * 1.6;
    } else if (pattern == 6) {
        // Pale ice with dark cracks and white caps.
        float c = abs(fbm(q * 2.6, 4) - 0.5);
        float crack = 1.0 - smoothstep(0.0, 0.03, c);
        albedo *= 0.9 + 0.2 * vnoise(q * 6.0);
        albedo = mix(albedo, Accent(accent, albedo * vec3(0.35, 0.55, 0.8)), crack * 0.85);
        albedo = mix(albedo, vec3(0.97, 0.99, 1.0), smoothstep(0.42, 0.47, abs(p.y)) * 0.7);
    } else if (pattern == 7) {
        // Oceans of the base colour, land of the accent, thin clouds.
        float n = fbm(q * 1.6, 5);
        float land = smoothstep(0.46, 0.49, n);
        vec3 ground = Accent(accent, vec3(0.3, 0.55, 0.22)) * (0.7 + 0.6 * fbm(q * 4.0, 3));
        albedo = mix(albedo * (0.85 + 0.25 * vnoise(q * 5.0)), ground, land);
        float cl = fbm(q * 2.8 + vec3(uTime * 0.02, 0.0, 0.0), 4);
        albedo = mix(albedo, vec3(0.96), smoothstep(0.66, 0.76, cl) * 0.6);
    } else if (pattern == 8) {
        // Bands with a great oval storm on either side.
        float warp = fbm(q * 1.5, 3);
        float b = sin((p.y * 7.0 + warp * 1.6 + seed) * 3.14159);
        vec3 acc = Accent(accent, albedo * 0.6);
        albedo = mix(albedo, acc, smoothstep(-0.4, 0.4, b) * 0.75);
        vec3 d = normalize(p);
        vec3 e = vec3(abs(d.x) - 0.78, (d.y + 0.18) * 2.2, d.z * 1.1);
        float r = length(e);
        float swirl = sin(r * 40.0 + atan(e.y, e.z) * 2.0) * 0.5 + 0.5;
        float eye = 1.0 - smoothstep(0.28, 0.36, r);
        albedo = mix(albedo, mix(acc * 1.3, albedo * 1.25, swirl * 0.5), eye);
    } else if (pattern == 9) {
        // Faceted crystal: flat cells with bright seams.
        vec3 c = Cells(q * 2.2);
        float seam = 1.0 - smoothstep(0.0, 0.09, c.y - c.x);
        albedo *= 0.7 + 0.55 * c.z;
        albedo = mix(albedo, Accent(accent, vec3(1.0)), seam * 0.85);
        glow += Accent(accent, vec3(1.0)) * seam * 0.25;
    } else if (pattern == 10) {
        // Round spots of the accent over a soft mottled ground.
        vec3 c = Cells(q * 2.6);
        float spot = 1.0 - smoothstep(0.26, 0.32, c.x);
        albedo *= 0.85 + 0.3 * fbm(q * 3.0, 3);
        albedo = mix(albedo, Accent(accent, albedo * 0.45), spot * step(0.35, c.z));
    }
    return albedo;
}

float Pow48(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x16;
}

vec3 Standard(vec3 albedo, vec3 n, vec3 v, vec3 world, vec3 rim, vec3 glow) {
    // A soft fill from the viewer keeps the side away from every light readable.
    vec3 diffuse = uAmbient + vec3(0.2, 0.21, 0.26) * clamp(dot(n, v), 0.0, 1.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float att = 1.0;
        if (uLightVec[i].w < 0.5) {
            l = -uLightVec[i].xyz;
        } else {
            vec3 d = uLightVec[i].xyz - world;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float k = dist / max(uLightColor[i].w, 1e-3);
            float r = clamp(1.0 - k * k, 0.0, 1.0);
            att = r * r;
        }
        float ndl = dot(n, l);
        float wrap = clamp((ndl + 0.25) * 0.8, 0.0, 1.0);
        diffuse += uLightColor[i].rgb * (wrap * wrap * att);
        vec3 h = normalize(l + v);
        specular += uLightColor[i].rgb * (Pow48(max(dot(n, h), 0.0)) * 0.22 * att * step(0.0, ndl));
    }
    float fres = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    vec3 rimLight = rim * (fres * fres * fres);
    return albedo * diffuse + specular + rimLight * mix(albedo, vec3(1.0), 0.4) + glow;
}

// Brightness above 1 is pressed down without bleaching the hue.
vec3 SoftClip(vec3 c) {
    float peak = max(max(c.r, c.g), max(c.b, 1e-4));
    return c / peak * (1.0 - exp(-peak * 1.6));
}

vec3 Emissive(vec3 base, vec3 emission, vec3 n, vec3 v, vec3 obj) {
    float mu = clamp(dot(n, v), 0.0, 1.0);
    float gran = fbm(obj * 6.0 + vec3(0.0, uTime * 0.12, uTime * 0.07), 4);
    vec3 hot = base + emission;
    // Darker and deeper towards the limb, with a thin bright rim.
    vec3 c = hot * (0.45 + 0.85 * sqrt(mu)) * (0.75 + 0.5 * gran);
    float rim = 1.0 - mu;
    c += hot * (0.45 * rim * rim * rim);
    // The hot middle whitens, the limb keeps its colour.
    return mix(SoftClip(c), 1.0 - exp(-c * 1.3), mu);
}
)";

// vObj passes the untransformed position on, so the pattern Surface paints stays fixed to the mesh
// while it moves, turns or is scaled; vWorld serves the lights and the view direction. Normals go
// through their own matrix because uModel would tilt them off the surface under uneven scaling,
// and the fragment shader normalises them again, since interpolation between vertices shortens
// them. Locations 0 to 3 must match the vertex arrays that feed this shader. The fragment shader
// multiplies uColor by vColor, so location 3 has to deliver white where uColor should show
// unchanged.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vObj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vObj = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Compiled once per MODE (0 Standard, 1 Unlit, 2 Emissive, 3 Transparent, 4 Additive,
// 5 Placeholder), PATTERN and TEXTURED, so no program carries the others' branches (the
// software rasteriser runs both sides of a branch, a texture read included).
inline constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vObj;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uRim;
uniform float uSeed;
uniform vec4 uAccent;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
#if MODE == 0
    vec3 glow = vec3(0.0);
    vec3 albedo = Surface(base.rgb, vObj, PATTERN, uSeed, uAccent, glow);
    fragColor = vec4(Standard(albedo, n, v, vWorld, uRim, glow), 1.0);
#elif MODE == 1
    fragColor = vec4(base.rgb, 1.0);
#elif MODE == 2
    fragColor = vec4(Emissive(base.rgb, uEmission, n, v, vObj), 1.0);
#elif MODE == 3
    fragColor = vec4(base.rgb * base.a, base.a);
#elif MODE == 4
    fragColor = vec4(base.rgb * base.a, 0.0);
#else
    float fres = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float a = base.a * (0.12 + 0.6 * fres * fres);
    fragColor = vec4(base.rgb * a, a);
#endif
}
)";

// Opaque spheres as camera-facing quads that trace the sphere per pixel: round, smooth-edged
// at any size, one instanced draw per look.
inline constexpr std::string_view kSphereVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aSphere;    // centre, radius
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRotation;  // object to world, quaternion xyzw
layout(location = 4) in vec4 aEmission;  // rgb, mode
layout(location = 5) in vec4 aRim;       // rgb, pattern
layout(location = 6) in float aSeed;
layout(location = 7) in vec4 aAccent;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
uniform vec3 uCamUp;
uniform int uOrtho;
uniform float uPixelsPerUnitAt1;  // perspective: pixels per unit at distance 1; ortho: per unit
out vec3 vWorld;
flat out vec4 vSphere;
flat out vec4 vColor;
flat out vec4 vRotation;
flat out vec4 vEmission;
flat out vec4 vRim;
flat out float vSeed;
flat out vec4 vAccent;
flat out float vPixelsPerUnit;
void main() {
    vec3 c = aSphere.xyz;
    float r = aSphere.w;
    vec3 w = uOrtho == 1 ? uCamForward : c - uCamPos;
    float d = length(w);
    w = d > 1e-5 ? w / d : uCamForward;
    vec3 u = normalize(cross(abs(dot(w, uCamUp)) < 0.99 ? uCamUp : vec3(1.0, 0.0, 0.0), w));
    vec3 v = cross(w, u);
    float ppu = uOrtho == 1 ? uPixelsPerUnitAt1 : uPixelsPerUnitAt1 / max(dot(c - uCamPos, uCamForward), 1e-3);
    // The silhouette seen from nearby is wider than the radius; two pixels for the soft edge.
    float extent = uOrtho == 1 ? r : r * d / sqrt(max(d * d - r * r, 1e-6));
    extent += 2.0 / max(ppu, 1e-5);
    vWorld = c + (u * aCorner.x + v * aCorner.y) * extent;
    vSphere = aSphere;
    vColor = aColor;
    vRotation = aRotation;
    vEmission = aEmission;
    vRim = aRim;
    vSeed = aSeed;
    vAccent = aAccent;
    vPixelsPerUnit = ppu;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// miss is the ray's distance from the centre minus r, and cover ramps from 1 to 0 over one pixel
// around the outline, 0.5 on it. Head on from 10 units at r = 2, b is -10, h is 100 - 96 = 4 and t
// is 10 - 2 = 8. Clamping h at 0 gives edge pixels just outside the outline a usable point instead
// of a NaN. obj runs from -0.5 to 0.5 whatever the radius. Depth comes from the hit point, so
// spheres and meshes intersect along the real surface, not the quad.
inline constexpr std::string_view kSphereFragment = R"(
in vec3 vWorld;
flat in vec4 vSphere;
flat in vec4 vColor;
flat in vec4 vRotation;
flat in vec4 vEmission;
flat in vec4 vRim;
flat in float vSeed;
flat in vec4 vAccent;
flat in float vPixelsPerUnit;
uniform mat4 uViewProj;
uniform vec3 uCamForward;
uniform int uOrtho;
out vec4 fragColor;
vec3 RotateInverse(vec4 q, vec3 p) {
    vec3 u = -q.xyz;
    return p + 2.0 * cross(u, cross(u, p) + q.w * p);
}
void main() {
    vec3 c = vSphere.xyz;
    float r = vSphere.w;
    vec3 rd = uOrtho == 1 ? uCamForward : normalize(vWorld - uCamPos);
    vec3 ro = uOrtho == 1 ? vWorld - uCamForward * (r * 4.0 + 1.0) : uCamPos;
    vec3 oc = ro - c;
    float b = dot(oc, rd);
    float miss = sqrt(max(dot(oc, oc) - b * b, 0.0)) - r;
    float cover = clamp(0.5 - miss * vPixelsPerUnit, 0.0, 1.0);
    if (cover <= 0.003) discard;
    float h = max(b * b - (dot(oc, oc) - r * r), 0.0);
    float t = -b - sqrt(h);
    vec3 p = ro + rd * t;
    vec3 n = normalize(p - c);
    vec3 v = -rd;
    vec3 obj = RotateInverse(vRotation, p - c) / (2.0 * r);
    // MODE and PATTERN are compiled in: one program per look, so no pixel pays for the others.
#if MODE == 0
    vec3 glow = vec3(0.0);
    vec3 albedo = Surface(vColor.rgb, obj, PATTERN, vSeed, vAccent, glow);
    vec3 col = Standard(albedo, n, v, p, vRim.rgb, glow);
#elif MODE == 2
    vec3 col = Emissive(vColor.rgb, vEmission.rgb, n, v, obj);
#else
    vec3 col = vColor.rgb;
#endif
    vec4 clip = uViewProj * vec4(p, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(col * cover, cover);
}
)";

// Particles, ribbons (lines, trails) and glows; premultiplied output, additive when the
// vertex says so (alpha 0 leaves what is behind fully). Textured quads only in the TEXTURED
// variant: the software rasteriser would read the texture for every pixel of every kind.
inline constexpr std::string_view kFxVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vParams.x holds the kind as a float, rounded by + 0.5: soft dot, ribbon, glow with core and
// halo, textured quad. A ribbon is opaque up to its edges at vUv.y = -1 and 1; dividing the
// remaining distance by fwidth softens the last pixel at any width, so 0.95 with a step of 0.1 per
// pixel gives 0.05 / 0.1 = 0.5. vParams.y takes the output alpha away: 1 adds light, 0 covers
// normally. Kind 3 multiplies its colour by vColor.a but not by t.a, which fits textures already
// premultiplied.
inline constexpr std::string_view kFxFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec2 vParams;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    int kind = int(vParams.x + 0.5);
    float a = 1.0;
    vec3 rgb = vColor.rgb;
    if (kind == 0) {
        float d = length(vUv * 2.0 - 1.0);
        a = exp(-d * d * 3.5) * (1.0 - smoothstep(0.75, 1.0, d));
    } else if (kind == 1) {
        float across = vUv.y;
        a = clamp((1.0 - abs(across)) / max(fwidth(across), 1e-4), 0.0, 1.0);
    } else if (kind == 2) {
        float d = length(vUv * 2.0 - 1.0);
        float core = exp(-d * d * 14.0);
        float k = max(1.0 - d, 0.0);
        float halo = k * k;
        a = (core * 0.8 + halo * 0.75) * (1.0 - smoothstep(0.85, 1.0, d));
    }
#ifdef TEXTURED
    else if (kind == 3) {
        vec4 t = texture(uTex, vUv);
        float add = vParams.y;
        fragColor = vec4(rgb * t.rgb * vColor.a, t.a * vColor.a * (1.0 - add));
        return;
    }
#endif
    a *= vColor.a;
    if (a <= 0.002) discard;
    fragColor = vec4(rgb * a, a * (1.0 - vParams.y));
}
)";

// Full-screen triangle.
inline constexpr std::string_view kScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky behind everything: a baked cube map sampled by view direction.
inline constexpr std::string_view kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform samplerCube uSky;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    fragColor = vec4(texture(uSky, dir).rgb * uTint.rgb, 1.0);
}
)";

// Bakes one face of the sky: dark blue space with faint nebulae and dust.
inline constexpr std::string_view kSkyBakeFragment = R"(
in vec2 vUv;
uniform vec3 uFaceX;
uniform vec3 uFaceY;
uniform vec3 uFaceZ;
out vec4 fragColor;
void main() {
    vec2 f = vUv * 2.0 - 1.0;
    vec3 d = normalize(uFaceZ + f.x * uFaceX + f.y * uFaceY);
    vec3 col = mix(vec3(0.010, 0.014, 0.040), vec3(0.022, 0.018, 0.060), d.y * 0.5 + 0.5);
    float n1 = fbm(d * 2.2 + vec3(3.1), 5);
    float n2 = fbm(d * 3.7 + vec3(11.7, 2.3, 5.1), 5);
    float cloud1 = smoothstep(0.45, 0.85, n1);
    float cloud2 = smoothstep(0.5, 0.9, n2);
    col += vec3(0.20, 0.07, 0.30) * cloud1 * 0.55;
    col += vec3(0.04, 0.16, 0.26) * cloud2 * 0.5;
    col += vec3(0.12, 0.05, 0.14) * pow(cloud1 * cloud2, 1.5) * 0.8;
    // Dust of very faint stars.
    float dust = hash13(floor(d * 420.0));
    col += vec3(0.55, 0.6, 0.75) * step(0.9965, dust) * (0.25 + 0.4 * hash13(floor(d * 420.0) + 7.0));
    fragColor = vec4(col, 1.0);
}
)";

// uViewProjRot carries no translation, so stars move only when the camera turns; p.xyww makes the
// depth w / w = 1. Twinkling only dims: wave runs from -1 to 1, so the brightness factor runs from
// 0 to 1 with uTwinkle 1 and from 0.5 to 1 with uTwinkle 0.5. The phase offsets the wave and also
// sets its speed, 0.5 to 1.5 times for phases from 0 to 2 pi, so stars fall out of step. Clamping
// the size to 1 before the factor 2.5 keeps sprites at 2.5 pixels or more, enough for the fragment
// shader's falloff.
inline constexpr std::string_view kStarVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aStar;  // brightness, size, phase
uniform mat4 uViewProjRot;
uniform float uTime;
uniform float uTwinkle;
uniform float uTwinkleSpeed;
uniform float uPixelScale;
uniform vec4 uTint;
out vec4 vColor;
void main() {
    vec4 p = uViewProjRot * vec4(aDir, 1.0);
    gl_Position = p.xyww;  // on the far plane
    float wave = sin(uTime * uTwinkleSpeed * (0.5 + aStar.z / 6.2831853) + aStar.z);
    float b = clamp(aStar.x * (1.0 - clamp(uTwinkle, 0.0, 1.0) * 0.5 * (1.0 - wave)), 0.0, 1.0);
    vColor = vec4(aColor.rgb * uTint.rgb, b * aColor.a * uTint.a);
    gl_PointSize = max(aStar.y * uPixelScale, 1.0) * 2.5;
}
)";

// gl_PointCoord covers the square point from 0 to 1; c moves its origin to the centre. d2 is the
// squared distance: halfway out it is 0.25 and the falloff exp(-1.375) is about 0.25. The
// smoothstep brings the light to 0 at the inscribed circle, so the corners of the square don't
// show. vColor.a holds brightness, twinkle and tint alpha and is multiplied into the colour; the
// alpha written is 0, so under the blend DrawStars sets, stars add to the sky and to each other.
// The discard spares blending for pixels too faint to see.
inline constexpr std::string_view kStarFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    float d2 = dot(c, c);
    float a = exp(-d2 * 5.5) * (1.0 - smoothstep(0.7, 1.0, d2));
    a *= vColor.a;
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb * a, 0.0);
}
)";

// Highlight fog: darkens outside a soft circle given in reveal coordinates of the camera's
// picture (which may be smaller than the area the fog covers). Blended with (one, one minus
// source alpha): the scene is mixed towards the fog colour, the rim added on top.
inline constexpr std::string_view kFogFragment = R"(
uniform vec4 uHighlight;  // x, y, radius, softness
uniform vec4 uPicture;    // x, y, width, height in target pixels
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
    float h = max(uPicture.w, 1.0);
    vec2 p = gl_FragCoord.xy - uPicture.xy;
    vec2 rev = vec2((1.0 - uPicture.z / h) * 0.5 + p.x / h, p.y / h);
    float d = length(rev - uHighlight.xy);
    float soft = max(uHighlight.w, 1.5 / h);
    float outside = smoothstep(uHighlight.z - soft * 0.5, uHighlight.z + soft * 0.5, d);
    float rim = exp(-pow((d - uHighlight.z) / (soft + 0.004), 2.0)) * 0.12;
    float k = outside * clamp(uFogColor.a, 0.0, 1.0);
    fragColor = vec4(uFogColor.rgb * k + vec3(0.6, 0.75, 1.0) * rim, k);
}
)";

}  // namespace eng::gl::shaders
