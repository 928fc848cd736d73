#pragma once
// The window's director: there is no network, so loads succeed; a showing puts the advert card
// of the current scene on screen and the player decides how it ends. Without a card (a scene
// that has none) the showing never starts.
#include "platform/ads/IAdDirector.h"

class AdCardDirector : public eng::IAdDirector {
public:
    bool NextLoadSucceeds() override { return true; }
    void Show(eng::AdShowing showing) override;
};
