#pragma once
// Lays glyphs of one face and size along a baseline into the interface batch. Used for
// interface texts and world texts alike; positions snap to whole screen pixels when the text
// lies flat on the screen, so small text stays sharp.
#include <string_view>

#include "platform/MathUtil.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/UiBatch.h"

namespace eng::gl {

// Where a text's local units (x right, y up) land in the world and on screen.
struct TextFrame {
    vec3 origin{0.0f};
    vec3 axisX{1, 0, 0};
    vec3 axisY{0, 1, 0};
    float pixelsPerUnit = 1.0f;
    // Set when local axes map to screen axes at pixelsPerUnit (overlay and camera-facing):
    // then screenOrigin is the origin's screen position and glyphs snap to pixels.
    bool snap = false;
    vec2 screenOrigin{0.0f};

    // Builds the frame, measuring the scale and deciding on snapping through viewProj.
    void Measure(const mat4& viewProj, int screenW, int screenH);
    vec3 World(vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

class TextPainter {
public:
    TextPainter(FontAtlas& atlas, UiBatch& batch) : atlas_(atlas), batch_(batch) {}

    // Draws `utf8` with its baseline start at `pen` (local units); returns the new pen x.
    float DrawRun(const TextFrame& f, std::string_view utf8, vec2 pen, float size, bool bold,
                  bool italic, vec4 color);
    // Same advance rules as DrawRun, without drawing.
    float Width(std::string_view utf8, float size, bool bold) {
        return atlas_.MeasureLine(utf8, size, bold);
    }
    FontAtlas& atlas() { return atlas_; }

private:
    FontAtlas& atlas_;
    UiBatch& batch_;
};

}  // namespace eng::gl
