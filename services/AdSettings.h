#pragma once
// Per-network advert settings as the scene sets them. Nothing in the game consults them yet:
// the hub always uses its one manager.

struct AdConfig {
    bool enabled = false;
    bool alwaysShowIfAvailable = false;
    float probabilityWeight = 0.0f;
};

struct AdSettings {
    AdConfig trovAd, zandorAd, mainAd, social;

    bool ShowTrov() const { return trovAd.enabled; }
    bool ShowZandor() const { return zandorAd.enabled; }
    bool ShowMain() const { return mainAd.enabled; }
    bool ShowSocial() const { return social.enabled; }
};
