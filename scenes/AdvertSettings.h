#pragma once
// content/adverts.json: the advert account's ids and the window's advert card.
#include <string>

#include "platform/Content.h"

namespace scenes {

struct AdvertSettings {
    std::string applicationId;
    std::string rewardedUnitId;
    // How long the advert card runs before its reward is earned.
    float cardSeconds = 0.0f;
};

AdvertSettings ReadAdvertSettings(const eng::ContentNode& file);

}  // namespace scenes
