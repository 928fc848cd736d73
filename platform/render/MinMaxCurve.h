#pragma once
// A particle setting that is a constant, a random value between two constants, or a curve
// (times a multiplier) over the system's normalised playback time.
#include "platform/AnimationCurve.h"

namespace eng {

enum class CurveMode { Constant, TwoConstants, Curve };

class MinMaxCurve {
public:
    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT: a number reads as a constant
    MinMaxCurve(float min, float max)
        : mode(CurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    MinMaxCurve(float multiplier, AnimationCurve c)
        : mode(CurveMode::Curve), curve(std::move(c)), curveMultiplier(multiplier) {}

    CurveMode mode = CurveMode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    AnimationCurve curve;
    float curveMultiplier = 1.0f;

    // Value at normalised time t (curves) with random factor `lerp` in [0, 1] between the two
    // constants. Without a factor the upper constant is taken.
    float Evaluate(float t, float lerp = 1.0f) const;
    // Makes it a constant.
    void SetConstant(float v) {
        mode = CurveMode::Constant;
        constant = v;
    }
    // Largest value it can take (for sizing pools and working out lengths).
    float maxValue() const;
};

}  // namespace eng
