/*
 * Passes the reward button's text, icon and button pointers to the reference visitor.
 */
#include "progression/LevelUpRewardButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LevelUpRewardButton::References(eng::ReferenceVisitor& refs) {
    refs(DescriptionText, IconImage, Button);
}
