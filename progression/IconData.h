#pragma once
// The picture (sprite name) for each kind of upgrade. A data asset: the scene author fills
// `info`; Enable builds the lookup.
#include <map>
#include <string>
#include <vector>

#include "progression/UpgradeType.h"

struct IconInfo {
    UpgradeType type = UpgradeType::None;
    std::string icon;
};

class IconData {
public:
    std::vector<IconInfo> info;

    // Builds the lookup from `info` in order; a repeated type is an error of the asset (logged,
    // the first entry kept).
    void Enable();
    // The picture for `type`; a type without an entry is logged and gets no picture ("").
    std::string GetSpriteForUpgrade(UpgradeType type) const;
    bool enabled() const { return enabled_; }

private:
    std::map<UpgradeType, std::string> iconDictionary;
    bool enabled_ = false;
};
