#pragma once
#include "platform/Component.h"

namespace eng {

// Marks the object the player hears from (the main camera carries one).
class AudioListener : public Component {
    ENG_COMPONENT(AudioListener)
};

}  // namespace eng
