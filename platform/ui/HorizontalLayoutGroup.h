/*
 * Fixes the shared row-or-column layout to a row by passing false as its vertical flag.
 */
#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENG_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace eng
