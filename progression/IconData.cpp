/*
 * Turns the authored icon list into a map that answers sprite requests; until Enable has run, the
 * map is empty and no request finds a picture.
 */
#include "progression/IconData.h"

#include "platform/Log.h"
#include "platform/save/NumberText.h"

void IconData::Enable() {
    iconDictionary.clear();
    for (const IconInfo& entry : info) {
        if (!iconDictionary.emplace(entry.type, entry.icon).second)
            eng::Log::Error("Icon data repeats the upgrade type " +
                            eng::FormatInt(static_cast<int>(entry.type)));
    }
    enabled_ = true;
}

std::string IconData::GetSpriteForUpgrade(UpgradeType type) const {
    // Matches the whole value, so combined flags need their own entry.
    auto it = iconDictionary.find(type);
    if (it != iconDictionary.end()) return it->second;
    eng::Log::Error("No icon for the upgrade type " + eng::FormatInt(static_cast<int>(type)));
    return "";
}
