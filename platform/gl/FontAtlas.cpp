/*
 * Turns code points into glyph boxes and texture coordinates, rasterising with stb_truetype on a
 * cache miss. Load comes first; without a face the metrics are zero and glyphs are empty. GetGlyph
 * looks in glyphs_ and otherwise calls Rasterise, which packs the bitmap onto shelves in the CPU
 * copy pixels_ and widens the dirty row range. Texture sends those rows to GL, so it has to be
 * called after the glyphs of a draw were fetched. When the shelves run out, ResetAtlas empties the
 * cache and texture coordinates handed out earlier no longer hold.
 */
#include "platform/gl/FontAtlas.h"

#include "platform/gl/GlApi.h"
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/Log.h"

namespace eng::gl {

namespace {
// The code point takes the low 24 bits, the size the next 16 and the face bit 40. The fields
// cannot overlap, as NextCodepoint yields at most 21 bits and sizes stop at kMaxRaster. Bold 'A'
// at 16 px is 1 << 40 | 16 << 24 | 0x41.
std::uint64_t Key(std::uint32_t cp, int size, bool bold) {
    return (static_cast<std::uint64_t>(bold) << 40) | (static_cast<std::uint64_t>(size) << 24) | cp;
}
stbtt_fontinfo* Info(void* p) {
    return static_cast<stbtt_fontinfo*>(p);
}
}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}

FontAtlas::~FontAtlas() {
    for (Face& f : faces_)
        delete Info(f.info);
}

void FontAtlas::ReleaseGl() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

bool FontAtlas::Load(const std::string& regular, const std::string& bold, std::string* error) {
    const std::string paths[2] = {regular, bold};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(paths[i], std::ios::binary | std::ios::ate);
        std::vector<unsigned char> bytes;
        if (in) {
            std::streamoff size = in.tellg();
            in.seekg(0);
            bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
        }
        auto* info = new stbtt_fontinfo{};
        if (bytes.empty() || !stbtt_InitFont(info, bytes.data(), 0)) {
            delete info;
            // A missing bold face falls back to the regular one.
            if (i == 1 && faces_[0].data) {
                Log::Warning("Font " + paths[i] + " could not be read, using the regular face");
                // The copy gives each face an info of its own for the destructor to delete, while
                // data still points into the regular face's bytes, which must live as long.
                faces_[1].info = new stbtt_fontinfo(*Info(faces_[0].info));
                faces_[1].data = faces_[0].data;
                faces_[1].unitsToEm = faces_[0].unitsToEm;
                faces_[1].ascent = faces_[0].ascent;
                faces_[1].descent = faces_[0].descent;
                faces_[1].lineGap = faces_[0].lineGap;
                continue;
            }
            if (error) *error = "Font " + paths[i] + " could not be read";
            return false;
        }
        Face& f = faces_[i];
        f.bytes = std::move(bytes);
        // stbtt keeps pointers into the bytes; re-point after the move.
        stbtt_InitFont(info, f.bytes.data(), 0);
        f.info = info;
        f.data = f.bytes.data();
        f.unitsToEm = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
        stbtt_GetFontVMetrics(info, &f.ascent, &f.descent, &f.lineGap);
    }
    return true;
}

// i must be below s.size() on entry. A broken sequence stops at the byte that does not fit without
// consuming it, so that byte starts the next code point. For E2 82 AC, cp goes from 2 to 0x82 to
// 0x20AC.
std::uint32_t FontAtlas::NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

FontAtlas::LineMetrics FontAtlas::Metrics(float size, bool bold) const {
    const Face& f = faces_[bold ? 1 : 0];
    LineMetrics m;
    if (!f.data) return m;
    float s = f.unitsToEm * size;
    m.ascent = static_cast<float>(f.ascent) * s;
    m.descent = static_cast<float>(f.descent) * s;
    // descent is negative, so subtracting it adds its depth: ascent 1900, descent -500 and no gap,
    // at 2048 units to the em, make 18.75 px at size 16.
    m.lineHeight = static_cast<float>(f.ascent - f.descent + f.lineGap) * s;
    return m;
}

float FontAtlas::Advance(std::uint32_t cp, float size, bool bold) {
    const Face& f = faces_[bold ? 1 : 0];
    if (!f.data) return 0.0f;
    // Size 0 in the key, because advances are cached in unscaled font units and one entry serves
    // every size. 1024 units of a 2048-unit em give 10 px at size 20.
    auto key = Key(cp, 0, bold);
    auto it = advances_.find(key);
    float units;
    if (it != advances_.end()) {
        units = it->second;
    } else {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(Info(f.info), static_cast<int>(cp), &adv, &lsb);
        units = static_cast<float>(adv);
        advances_.emplace(key, units);
    }
    return units * f.unitsToEm * size;
}

float FontAtlas::Kerning(std::uint32_t a, std::uint32_t b, float size, bool bold) {
    const Face& f = faces_[bold ? 1 : 0];
    if (!f.data) return 0.0f;
    int k = stbtt_GetCodepointKernAdvance(Info(f.info), static_cast<int>(a), static_cast<int>(b));
    return static_cast<float>(k) * f.unitsToEm * size;
}

float FontAtlas::MeasureLine(std::string_view s, float size, bool bold) {
    float w = 0.0f;
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = NextCodepoint(s, i);
        if (prev) w += Kerning(prev, cp, size, bold);
        w += Advance(cp, size, bold);
        prev = cp;
    }
    return w;
}

void FontAtlas::ResetAtlas() {
    // The pixels below the band are blanked along with the cache, so the gaps between newly packed
    // glyphs are empty again. References from GetGlyph into glyphs_ end here.
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(band_) * kAtlasSize, pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = 1;
    shelfY_ = band_ + 1;
    shelfH_ = 0;
    dirtyY0_ = band_;
    dirtyY1_ = kAtlasSize;
    ++resets_;
}

void FontAtlas::SetBand(const std::vector<unsigned char>& pixels, int width, int rows) {
    width = std::min(width, kAtlasSize);
    rows = std::clamp(rows, 0, kAtlasSize / 2);
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(rows)) return;
    // Glyphs already packed where the band goes are made again below it (a band of the same
    // rows given again, its pixels come later, keeps them).
    if (rows != band_) {
        band_ = rows;
        ResetAtlas();
        // ResetAtlas counted a fill-up that did not happen; taking it back keeps resets() to real
        // overflows.
        --resets_;
    }
    for (int y = 0; y < rows; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(y) * width], width,
                    &pixels_[static_cast<std::size_t>(y) * kAtlasSize]);
    dirtyY0_ = 0;
}

FontAtlas::Glyph FontAtlas::Rasterise(std::uint32_t cp, int size, bool bold) {
    Glyph g;
    const Face& f = faces_[bold ? 1 : 0];
    if (!f.data) return g;
    stbtt_fontinfo* info = Info(f.info);
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
    float scale = f.unitsToEm * static_cast<float>(size);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    // A blank glyph such as a space keeps its advance, stays marked empty and takes no room in the
    // atlas.
    if (stbtt_IsGlyphEmpty(info, index)) return g;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return g;
    const int pad = 1;
    // The one-pixel gap keeps linear filtering from picking up a neighbour. A shelf at y 1 whose
    // tallest glyph is 20 puts the next shelf at 22.
    if (shelfX_ + w + pad > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + pad;
        shelfH_ = 0;
    }
    if (shelfY_ + h + pad > kAtlasSize) {
        ResetAtlas();
        Log::Warning("Font atlas full, glyphs are made again");
    }
    // Taken only now, because both a new shelf and a reset move the packing position.
    int px = shelfX_, py = shelfY_;
    stbtt_MakeGlyphBitmap(info, &pixels_[static_cast<std::size_t>(py) * kAtlasSize + px], w, h,
                          kAtlasSize, scale, scale, index);
    shelfX_ += w + pad;
    shelfH_ = std::max(shelfH_, h);
    dirtyY0_ = std::min(dirtyY0_, py);
    dirtyY1_ = std::max(dirtyY1_, py + h);
    const float inv = 1.0f / kAtlasSize;
    g.x0 = static_cast<float>(x0);
    g.x1 = static_cast<float>(x1);
    g.y0 = static_cast<float>(-y1);  // stbtt boxes are y down
    g.y1 = static_cast<float>(-y0);
    // Texture rows run with the bitmap: v0 is the glyph's top row.
    g.u0 = static_cast<float>(px) * inv;
    g.u1 = static_cast<float>(px + w) * inv;
    // v0 goes with y0, the glyph's lower edge, which lies after the bitmap's last row because its
    // rows run downwards; v1 is the upper edge.
    g.v0 = static_cast<float>(py + h) * inv;
    g.v1 = static_cast<float>(py) * inv;
    g.empty = false;
    return g;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t cp, float pixelSize, bool bold) {
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxRaster);
    auto key = Key(cp, size, bold);
    auto it = glyphs_.find(key);
    // Rasterise may clear glyphs_, so it finishes before the insert, and the iterator comes from
    // emplace and not from the failed lookup.
    if (it == glyphs_.end()) it = glyphs_.emplace(key, Rasterise(cp, size, bold)).first;
    // Sizes within 2 percent of the raster size use the cached box as it is: 40.3 rounds to 40, k
    // is 1.0075. At 200 the raster size is capped at 128 and k is 1.5625; such a result sits in
    // scaled_ and lasts only until the next scaled call.
    float k = pixelSize / static_cast<float>(size);
    if (std::fabs(k - 1.0f) < 0.02f) return it->second;
    scaled_ = it->second;
    scaled_.x0 *= k;
    scaled_.x1 *= k;
    scaled_.y0 *= k;
    scaled_.y1 *= k;
    scaled_.advance *= k;
    return scaled_;
}

unsigned FontAtlas::Texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirtyY0_ = kAtlasSize;
        dirtyY1_ = 0;
        return texture_;
    }
    if (dirtyY1_ > dirtyY0_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyY0_, kAtlasSize, dirtyY1_ - dirtyY0_, GL_RED,
                        GL_UNSIGNED_BYTE,
                        &pixels_[static_cast<std::size_t>(dirtyY0_) * kAtlasSize]);
        // An empty range is kept as low = kAtlasSize and high = 0, so the min and max in Rasterise
        // start afresh.
        dirtyY0_ = kAtlasSize;
        dirtyY1_ = 0;
    }
    return texture_;
}

}  // namespace eng::gl
