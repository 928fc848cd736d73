#pragma once
#include "platform/Component.h"

namespace eng {

// Sizes its own rect to its content's preferred (or minimum) size during the layout pass.
class ContentSizeFitter : public Component {
    ENG_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace eng
