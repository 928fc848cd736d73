#pragma once
// A rectangle drawn with a named sprite ("" = plain, "circle", "ring", "rounded", "glow",
// "icon-*", "rt:<render texture>"), tinted by its colour; Filled images show a part of it.
#include <string>

#include "platform/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
    ENG_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the sprite's aspect (square for the procedural sprites) inside the rect.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; a value that is not a number counts as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng
