#pragma once
// Colours are vec4 (r, g, b, a) in [0, 1], as the renderer takes them.
#include "platform/MathUtil.h"

namespace eng {

class Color {
public:
    static constexpr vec4 white() { return vec4(1, 1, 1, 1); }
    static constexpr vec4 black() { return vec4(0, 0, 0, 1); }
    static constexpr vec4 clear() { return vec4(0, 0, 0, 0); }
    static constexpr vec4 green() { return vec4(0, 1, 0, 1); }

    // Hue, saturation and value all in [0, 1] (hue 1 wraps to red).
    static void RGBToHSV(vec4 rgb, float& h, float& s, float& v);
    static vec4 HSVToRGB(float h, float s, float v, float alpha = 1.0f);
    // "#rrggbb" or "#rrggbbaa"; false (and out untouched) when the text is not a colour.
    static bool FromHex(const char* text, vec4& out);
};

}  // namespace eng
