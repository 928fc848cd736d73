#pragma once
#include <string>

#include "platform/Component.h"

namespace eng {
class Transform;
}

// How a highlight's target position is read: a world object, or an interface element whose
// position is in screen pixels.
enum class HighlightType : int { World = 0, Screen = 1 };

// A place the fog can open its hole around, registered by id.
struct Highlight {
    std::string highlightID;
    eng::Transform* highlightTarget = nullptr;
    HighlightType highlightType = HighlightType::World;
    // In units of the screen height.
    float targetRadius = 0.1f;

    void References(eng::ReferenceVisitor& refs) { refs(highlightTarget); }
};
