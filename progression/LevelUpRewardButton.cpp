#include "progression/LevelUpRewardButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LevelUpRewardButton::OnCloned(const eng::CloneMap& m) {
    DescriptionText = m(DescriptionText);
    IconImage = m(IconImage);
    Button = m(Button);
}
