#pragma once
// The part of the window a game lays itself out in. A game made for one shape of screen keeps
// that shape in any window: the area is the largest centred rectangle whose aspect (width /
// height) lies in [minAspect, maxAspect]. Cameras that draw to the screen and overlay canvases
// use the area; screen points stay window pixels everywhere, so input needs no translation.
// Without a shape (or with a limit of zero) the area is the whole window.
#include <memory>

namespace eng {

class Engine;

struct ScreenShape {
    float minAspect = 0.0f;  // 0: any narrower window is used whole
    float maxAspect = 0.0f;  // 0: any wider window is used whole
};

// Window pixels, origin bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class ScreenArea {
public:
    // The area of a window of w x h pixels.
    static PixelRect Fit(int w, int h, const ScreenShape& shape);
    // The area of the engine's screen under the shape the game has set.
    static PixelRect Of(const Engine& engine);
    static void SetShape(Engine& engine, ScreenShape shape);
};

}  // namespace eng
