#pragma once

namespace eng {

// Where text sits in its rect, and where layout groups gather their children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 = left, 0.5 = centre, 1 = right.
inline float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 = top, 0.5 = middle, 1 = bottom (measured downwards, as layouts fill).
inline float AnchorYFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace eng
