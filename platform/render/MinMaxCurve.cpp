/*
 * Reads a setting according to its mode, either at one moment or as the peak it reaches.
 */
#include "platform/render/MinMaxCurve.h"

#include <algorithm>

namespace eng {

float MinMaxCurve::Evaluate(float t, float lerp) const {
    switch (mode) {
        case CurveMode::Constant:
            return constant;
        case CurveMode::TwoConstants:
            return constantMin + (constantMax - constantMin) * lerp;
        case CurveMode::Curve:
            // An empty curve counts as a flat 1, which leaves just the multiplier.
            return curve.Length() ? curve.Evaluate(t) * curveMultiplier : curveMultiplier;
    }
    return constant;
}

float MinMaxCurve::maxValue() const {
    switch (mode) {
        case CurveMode::Constant:
            return constant;
        case CurveMode::TwoConstants:
            return std::max(constantMin, constantMax);
        case CurveMode::Curve: {
            if (!curve.Length()) return curveMultiplier;
            float best = -1e30f;
            // The peak is estimated from 33 samples, 0 to 1 in steps of 1/32.
            for (int i = 0; i <= 32; ++i)
                best = std::max(best, curve.Evaluate(static_cast<float>(i) / 32.0f));
            return best * curveMultiplier;
        }
    }
    return constant;
}

}  // namespace eng
