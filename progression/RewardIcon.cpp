#include "progression/RewardIcon.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RewardIcon::OnCloned(const eng::CloneMap& m) {
    Label = m(Label);
    Icon = m(Icon);
}
