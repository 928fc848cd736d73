#pragma once
#include "platform/Component.h"
#include "platform/MathUtil.h"

namespace eng {

class RectTransform;

// Clips everything below it to its own rect: nothing outside is drawn or hit.
class RectMask2D : public Component {
    ENG_COMPONENT(RectMask2D)
public:
    RectTransform* rectTransform() const;
    // World corners of the clip rect (bottom-left, top-left, top-right, bottom-right).
    void GetClipCorners(vec3 out[4]) const;
    // Whether a world ray meets the mask's plane inside its rect.
    bool Contains(const Ray& ray) const;
};

}  // namespace eng
