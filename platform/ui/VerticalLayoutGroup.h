/*
 * A layout group that passes true to its shared base and adds nothing else.
 */
#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENG_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace eng
