#include "scenes/AdvertSettings.h"

#include <cmath>

namespace scenes {

AdvertSettings ReadAdvertSettings(const eng::ContentNode& file) {
    AdvertSettings s;
    s.cardSeconds = file.Float("cardSeconds");
    if (!std::isfinite(s.cardSeconds) || s.cardSeconds < 1.0f || s.cardSeconds > 60.0f)
        file.Fail("cardSeconds", "must be 1 to 60 seconds");
    return s;
}

}  // namespace scenes
