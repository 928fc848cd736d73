#pragma once
// A particle colour: one colour, or a random blend between two.
#include "platform/MathUtil.h"

namespace eng {

enum class GradientMode { Color, TwoColors };

class MinMaxGradient {
public:
    MinMaxGradient() = default;
    MinMaxGradient(vec4 c) : color(c) {}  // NOLINT: a colour reads as a single colour
    MinMaxGradient(vec4 a, vec4 b) : mode(GradientMode::TwoColors), colorMin(a), colorMax(b) {}

    GradientMode mode = GradientMode::Color;
    vec4 color{1.0f};
    vec4 colorMin{1.0f};
    vec4 colorMax{1.0f};

    vec4 Evaluate(float lerp = 1.0f) const {
        return mode == GradientMode::Color ? color
                                           : colorMin + (colorMax - colorMin) * Clamp01(lerp);
    }
    void SetColor(vec4 c) {
        mode = GradientMode::Color;
        color = c;
    }
};

}  // namespace eng
