#pragma once
// The window the game opens with unless told otherwise: portrait, the size its layout is drawn for.

namespace eng {

inline constexpr int kDefaultScreenWidth = 540;
inline constexpr int kDefaultScreenHeight = 960;

}  // namespace eng
