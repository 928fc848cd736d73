#include "scenes/ContentCheck.h"

#include "platform/Content.h"
#include "scenes/Settings.h"

namespace scenes {

std::string CheckContent(const KnownNames& names) {
    try {
        ReadCameraSettings(eng::ContentNode::File("camera"));
        ReadEconomySettings(eng::ContentNode::File("economy"), names);
        ReadPoolSettings(eng::ContentNode::File("pools"), names);
        ReadSoundSettings(eng::ContentNode::File("sounds"), names);
        ReadGridSettings(eng::ContentNode::File("grid"));
        ReadPlanetSettings(eng::ContentNode::File("planets"));
        ReadShopSettings(eng::ContentNode::File("shop"), names);
        ReadSpinnerSettings(eng::ContentNode::File("spinner"), names);
        ReadSunSettings(eng::ContentNode::File("sun"), names);
        ReadOrbitSettings(eng::ContentNode::File("orbits"), names);
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return CheckSunRewards(eng::Content::Get("sun"), eng::Content::Get("orbits"));
}

}  // namespace scenes
