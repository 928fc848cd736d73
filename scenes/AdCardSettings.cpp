/*
 * Reads the advert card's timings and texts from a content node, key by key, and reports a time
 * out of range under its own key.
 */
#include "scenes/AdCardSettings.h"

#include <cmath>

namespace scenes {

AdCardSettings ReadAdCardSettings(const eng::ContentNode& file) {
    AdCardSettings s;
    s.cardSeconds = file.Float("cardSeconds");
    // NaN compares false with both bounds, so only the isfinite test catches it; 1 and 60
    // themselves pass.
    if (!std::isfinite(s.cardSeconds) || s.cardSeconds < 1.0f || s.cardSeconds > 60.0f)
        file.Fail("cardSeconds", "must be 1 to 60 seconds");
    s.showStartSeconds = file.Float("showStartSeconds");
    if (!std::isfinite(s.showStartSeconds) || s.showStartSeconds < 1.0f ||
        s.showStartSeconds > 120.0f)
        file.Fail("showStartSeconds", "must be 1 to 120 seconds");
    const eng::ContentNode watching = file.At("watching");
    s.watchingTitle = watching.String("title");
    s.watchingCaption = watching.String("caption");
    const eng::ContentNode earned = file.At("earned");
    s.earnedTitle = earned.String("title");
    s.earnedCaption = earned.String("caption");
    return s;
}

}  // namespace scenes
