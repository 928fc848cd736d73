/*
 * Works out the centred part of the window that satisfies the aspect limits, which are kept as a
 * service of the engine; SetShape stores them and Of reads them back for Fit.
 */
#include "platform/ScreenArea.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace eng {

PixelRect ScreenArea::Fit(int w, int h, const ScreenShape& shape) {
    PixelRect r{0, 0, std::max(w, 0), std::max(h, 0)};
    if (r.width == 0 || r.height == 0) return r;
    const float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
    // Rounded to whole pixels, so text snapped to pixels inside the area stays sharp.
    if (shape.maxAspect > 0.0f && aspect > shape.maxAspect) {
        // A 1920 x 1080 window with maxAspect 1.5 gives a width of 1620 and x = 150. The clamp
        // keeps at least one pixel.
        int fit = static_cast<int>(std::lround(static_cast<float>(r.height) * shape.maxAspect));
        r.width = std::clamp(fit, 1, w);
        r.x = (w - r.width) / 2;
    } else if (shape.minAspect > 0.0f && aspect < shape.minAspect) {
        int fit = static_cast<int>(std::lround(static_cast<float>(r.width) / shape.minAspect));
        r.height = std::clamp(fit, 1, h);
        r.y = (h - r.height) / 2;
    }
    return r;
}

PixelRect ScreenArea::Of(const Engine& engine) {
    const ScreenShape* shape = engine.Service<ScreenShape>();
    return Fit(engine.screenWidth, engine.screenHeight, shape ? *shape : ScreenShape{});
}

void ScreenArea::SetShape(Engine& engine, ScreenShape shape) {
    // Negated comparisons, so that NaN becomes zero as well as negative values.
    if (!(shape.minAspect >= 0.0f)) shape.minAspect = 0.0f;
    if (!(shape.maxAspect >= 0.0f)) shape.maxAspect = 0.0f;
    // The maximum wins over a larger minimum: 2.0 and 1.5 become 1.5 and 1.5.
    if (shape.maxAspect > 0.0f && shape.minAspect > shape.maxAspect)
        shape.minAspect = shape.maxAspect;
    engine.SetService(std::make_shared<ScreenShape>(shape));
}

}  // namespace eng
