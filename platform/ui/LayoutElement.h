#pragma once
#include "platform/Component.h"

namespace eng {

// Overrides the sizes a layout group reads for this element. Negative = not set.
class LayoutElement : public Component {
    ENG_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
};

}  // namespace eng
