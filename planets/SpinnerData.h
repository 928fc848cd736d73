#pragma once

namespace eng {
class GameObject;
}

// One spinner stage: the object shown for it and its size factor.
struct SpinnerData {
    eng::GameObject* spinnerObject = nullptr;
    float scaleModifier = 1.0f;
};
