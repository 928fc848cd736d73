/*
 * Passes RewardIcon's label and icon pointers to the engine's reference visitor.
 */
#include "progression/RewardIcon.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RewardIcon::References(eng::ReferenceVisitor& refs) {
    refs(Label, Icon);
}
