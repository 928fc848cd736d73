/*
 * Converts colours between RGB, HSV and hex text, with channels and hue running from 0 to 1.
 */
#include "platform/render/Color.h"

#include <cstring>

namespace eng {

void Color::RGBToHSV(vec4 c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    // Black has no maximum to divide by, so its saturation is 0.
    s = mx > 0.0f ? d / mx : 0.0f;
    // Greys have no hue; returning here also avoids dividing by zero below.
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2.0f + (c.b - c.r) / d;
    else
        h = 4.0f + (c.r - c.g) / d;
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, and wraps
    // to 0.917.
    if (h < 0.0f) h += 1.0f;
}

vec4 Color::HSVToRGB(float h, float s, float v, float alpha) {
    // Any hue wraps into one turn: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    float x = h * 6.0f;
    // A tiny negative hue can round up to exactly 1 above; % 6 brings sector 6 back to 0.
    int i = static_cast<int>(x) % 6;
    float f = x - std::floor(x);
    float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
            return vec4(v, t, p, alpha);
        case 1:
            return vec4(q, v, p, alpha);
        case 2:
            return vec4(p, v, t, alpha);
        case 3:
            return vec4(p, q, v, alpha);
        case 4:
            return vec4(t, p, v, alpha);
        default:
            return vec4(v, p, q, alpha);
    }
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::FromHex(const char* text, vec4& out) {
    if (!text || text[0] != '#') return false;
    std::size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha stays 1 when only six digits are given.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, about 0.502.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after all digits have passed, so a failed call leaves out unchanged.
    out = vec4(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

}  // namespace eng
