#pragma once
#include <string>
// content/adverts.json: the window's advert card. The account's ids are outside identifiers,
// kept with the others in content/services.json.

#include "platform/Content.h"

namespace scenes {

struct AdCardSettings {
    // How long the advert card runs before its reward is earned.
    float cardSeconds = 0.0f;
    // How long a showing has to start before it counts as failed (real seconds).
    float showStartSeconds = 0.0f;
    // The card's title and caption while it counts down and once the reward is earned.
    std::string watchingTitle, watchingCaption, earnedTitle, earnedCaption;
};

AdCardSettings ReadAdCardSettings(const eng::ContentNode& file);

}  // namespace scenes
