#pragma once
// Draws TextMesh components (world texts) through the interface batch, glyphs made at the
// pixel size they cover on screen. Line breaks and widths are cached until the text's
// version changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/CameraView.h"
#include "platform/gl/TextPainter.h"

namespace eng {
class Engine;
class TextMesh;
}  // namespace eng

namespace eng::gl {

class ScenePainter;

class WorldTextPainter {
public:
    WorldTextPainter(FontAtlas& atlas, UiBatch& batch)
        : atlas_(atlas), batch_(batch), text_(atlas, batch) {}

    // Every visible world text joins the camera's blended pass.
    void AddTexts(Engine& engine, const CameraView& view, ScenePainter& scene);
    void Draw(TextMesh& text, const CameraView& view);
    void Trim(std::int64_t frame);

private:
    struct Layout {
        std::uint64_t version = 0;
        std::string text;  // with the version, so a new text at a reused address lays out anew
        bool bold = false;
        std::vector<std::pair<std::size_t, std::size_t>> lines;  // byte ranges
        std::vector<float> widths;                               // at em size 1
        float maxWidth = 0.0f;
        std::int64_t lastUsed = 0;
    };
    const Layout& LayoutOf(const TextMesh& text, std::int64_t frame);

    FontAtlas& atlas_;
    UiBatch& batch_;
    TextPainter text_;
    std::unordered_map<const TextMesh*, Layout> layouts_;
};

}  // namespace eng::gl
