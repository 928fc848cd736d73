#include "scenes/ContentCheck.h"

#include "platform/Content.h"

namespace scenes {

std::string CheckContent() {
    return CheckSunRewards(eng::Content::Get("sun"), eng::Content::Get("orbits"));
}

}  // namespace scenes
