#pragma once
// Glyphs of the game's two faces (regular, bold) rasterised on demand at the exact pixel size
// they are drawn at, packed into one single-channel texture. Texts stay crisp at any window
// size because nothing is scaled after rasterising. Metrics work without a GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng::gl {

class FontAtlas {
public:
    struct Glyph {
        // Bitmap box relative to the pen on the baseline, pixels, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool empty = true;
    };
    struct LineMetrics {
        float ascent = 0, descent = 0, lineHeight = 0;  // descent is negative
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Load(const std::string& regularTtf, const std::string& boldTtf, std::string* error);
    bool loaded() const { return faces_[0].data != nullptr; }

    // Sizes are em sizes in pixels; bitmaps are made at the rounded size (capped, larger sizes
    // are scaled from the cap). Returns the glyph placed at `pixelSize`.
    const Glyph& GetGlyph(std::uint32_t codepoint, float pixelSize, bool bold);
    float Advance(std::uint32_t codepoint, float pixelSize, bool bold);
    float Kerning(std::uint32_t a, std::uint32_t b, float pixelSize, bool bold);
    LineMetrics Metrics(float pixelSize, bool bold) const;
    // Width of one line of plain text (no tags, no line breaks).
    float MeasureLine(std::string_view utf8, float pixelSize, bool bold);

    // Keeps the top `rows` rows of the atlas for other single-channel pictures (the interface's
    // icon distance fields) and fills them with `pixels` (width x rows, packed). Glyphs are
    // packed below and an atlas reset leaves the band alone.
    void SetBand(const std::vector<unsigned char>& pixels, int width, int rows);
    int bandRows() const { return band_; }

    // GL side: the texture (created on first use) with every glyph made so far uploaded.
    unsigned Texture();
    // Frees the texture; call with the context current (the destructor never touches GL).
    void ReleaseGl();
    // Count of times the atlas filled up and was cleared (glyphs are then remade).
    int resets() const { return resets_; }

    // Decodes one UTF-8 code point at s[i], advancing i; invalid bytes give U+FFFD.
    static std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

    static constexpr int kAtlasSize = 2048;

private:
    static constexpr int kMaxRaster = 128;
    struct Face {
        std::vector<unsigned char> bytes;
        void* info = nullptr;  // stbtt_fontinfo
        const unsigned char* data = nullptr;
        float unitsToEm = 0;
        int ascent = 0, descent = 0, lineGap = 0;
    };
    Glyph Rasterise(std::uint32_t cp, int size, bool bold);
    void ResetAtlas();

    Face faces_[2];
    std::vector<unsigned char> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> advances_;
    Glyph scaled_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int band_ = 0;
    int dirtyY0_ = kAtlasSize, dirtyY1_ = 0;
    unsigned texture_ = 0;
    int resets_ = 0;
};

}  // namespace eng::gl
