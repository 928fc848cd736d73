#include "scenes/AdvertSettings.h"

#include <cmath>

namespace scenes {

namespace {
std::string Id(const eng::ContentNode& file, const char* key) {
    std::string id = file.String(key);
    // The ids themselves stay out of the message: they are account configuration.
    if (id.empty()) file.Fail(key, "must not be empty");
    return id;
}
}  // namespace

AdvertSettings ReadAdvertSettings(const eng::ContentNode& file) {
    AdvertSettings s;
    s.applicationId = Id(file, "applicationId");
    s.rewardedUnitId = Id(file, "rewardedUnitId");
    s.cardSeconds = file.Float("cardSeconds");
    if (!std::isfinite(s.cardSeconds) || s.cardSeconds < 1.0f || s.cardSeconds > 60.0f)
        file.Fail("cardSeconds", "must be 1 to 60 seconds");
    return s;
}

}  // namespace scenes
