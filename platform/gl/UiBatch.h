#pragma once
// Collects interface quads and draws them in as few calls as the state allows (texture,
// clip rectangle and transform changes flush). Within a flush, each family of shapes
// (rectangles; circles and rings; glows; render textures; glyphs and icons, which read the
// font atlas) is drawn by a program of its own; a quad is moved past others only where their
// screen areas do not meet, so the picture is the same as drawing them in order.
#include <cstdint>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/gl/ShaderProgram.h"

namespace eng::gl {

class FontAtlas;

enum class UiShape : int {
    Rect = 0,
    Glyph = 1,
    Circle = 2,
    Ring = 3,
    Glow = 4,
    Texture = 5,
    Icon = 6
};

struct UiVertex {
    vec3 pos;
    vec2 local;
    vec2 half;
    vec2 uv;
    vec4 color;
    vec4 shape;  // kind, corner radius, ring thickness, icon id
    vec4 fill;   // method (-1 none), amount, origin, clockwise
};

struct UiQuad {
    vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
    vec2 half{0.5f};  // half size in the quad's own units (shape maths runs in these)
    vec2 uv0{0.0f}, uv1{1.0f};
    vec4 color{1.0f};
    UiShape shape = UiShape::Rect;
    float radius = 0.0f;
    float thickness = 0.0f;
    int icon = 0;
    int fillMethod = -1;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled = false;
    bool operator==(const ClipRect& o) const {
        return enabled == o.enabled && (!enabled || (x == o.x && y == o.y && w == o.w && h == o.h));
    }
};

class UiBatch {
public:
    static constexpr int kIconColumns = 8, kIconRows = 5, kIconTile = 80;
    static constexpr float kIconSpan = 2.2f;    // icon units across a tile (shapes use -1..1)
    static constexpr float kIconRange = 0.15f;  // icon units of distance kept in the field

    // Bakes the icons into a band of the font atlas, so glyphs and icons share one texture.
    // With iconsLater the band is read back once the drawing has finished (PollIcons, each
    // frame), not at once: a browser's read would wait for its GPU side, and say so.
    bool Init(FontAtlas& atlas, bool iconsLater = false);
    void PollIcons(FontAtlas& atlas);
    void Release();
    // Texture corners of an icon's -1..1 square in the font atlas.
    static void IconUv(int icon, vec2& uv0, vec2& uv1);

    // Starts a run of quads under `viewProj`; the atlas's texture (with any glyphs made since
    // the last draw) is bound on unit 0 at each flush.
    void Begin(const mat4& viewProj, FontAtlas* atlas);
    void SetViewProj(const mat4& viewProj);
    void SetTexture(unsigned texture);
    void SetClip(const ClipRect& clip);
    void Add(const UiQuad& q);
    void Flush();
    void End();

    int drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

    // The order a flush draws `n` quads in, given each one's screen box (min x, min y, max x,
    // max y; a box with min x > max x meets every other) and program family: `order` gets the
    // quads run by run, `runStart` where each run begins (and n at the end), `runFamily` each
    // run's family. Overlapping quads keep their order.
    static void PlanRuns(const std::vector<vec4>& boxes, const std::vector<std::uint8_t>& family,
                         std::vector<int>& order, std::vector<int>& runStart,
                         std::vector<std::uint8_t>& runFamily, std::vector<int>& runOf);

private:
    static constexpr int kMaxQuads = 8192;
    // Beyond this many quads in one flush the order is kept and one program draws every
    // shape: the overlap search grows with the square of the count.
    static constexpr int kMaxPlanned = 1024;
    // Program families: the shapes each one draws (see kUiFragment).
    enum Family : std::uint8_t { kBox, kEllipse, kGlow, kPicture, kAtlas, kAll, kFamilies };
    static Family FamilyOf(UiShape shape);
    // The icon band: drawn into a target of its own, then read into the atlas.
    struct IconBake {
        unsigned fbo = 0, vao = 0, rb = 0, pbo = 0;
        int previousFbo = 0;
        int viewport[4] = {0, 0, 0, 0};
        void* fence = nullptr;  // the later read: set once the pixels are on their way
    };
    IconBake later_;
    bool StartIconBake(IconBake& bake);
    void FinishIconBake(IconBake& bake, FontAtlas* atlas);
    bool Build(ShaderProgram& p, int textured, int filled, int family);
    ShaderProgram& Program(int family);
    void Draw(int firstQuad, int quads, int family);
    // The software rasteriser runs every path of a shader for every pixel, so render-texture
    // sampling, fills and each family's shapes live in their own variants, made when first
    // used: index = textured + 2 x filled + 4 x family.
    ShaderProgram programs_[4 * kFamilies];
    bool filled_ = false;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<UiVertex> vertices_;
    // Per quad of the flush: its screen box in pixels and its program family.
    std::vector<vec4> boxes_;
    std::vector<std::uint8_t> family_;
    std::vector<int> order_, runStart_, runOf_;
    std::vector<std::uint8_t> runFamily_;
    std::vector<UiVertex> sorted_;
    vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    mat4 viewProj_{1.0f};
    unsigned texture_ = 0;
    FontAtlas* atlas_ = nullptr;
    ClipRect clip_;
    int drawCalls_ = 0;
};

}  // namespace eng::gl
