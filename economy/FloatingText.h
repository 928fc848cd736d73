#pragma once
#include <string>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace eng {
class TextMesh;
}
class ObjectPool;

// A pooled world-space number that grows along a curve, drifts, faces the camera and then
// goes back to its pool.
class FloatingText : public eng::Component {
    ENG_COMPONENT(FloatingText)
public:
    // The scene's managers it uses, handed in by the scene builder.
    eng::Ref<ObjectPool> objectPool;
    eng::TextMesh* text = nullptr;
    // Scale over time; the last key's time is the animation's length.
    eng::AnimationCurve displayAnim;
    float finalScale = 1.0f;
    // Local drift per second.
    eng::vec3 velocity{0.0f};
    bool isPlaying = false;

    // Activates the object and plays with scale 1 and no drift.
    void UpdateText(const std::string& newText);
    // For callers that have the object active already.
    void UpdateText(const std::string& newText, float newScale, eng::vec3 newVelocity);

    void LateUpdate() override;
    void OnDisable() override;
    void References(eng::ReferenceVisitor& refs) override;

private:
    void Play(const std::string& newText);
    eng::Routine DisplayAnimation();
};
