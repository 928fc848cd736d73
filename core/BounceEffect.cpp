/*
 * Records a resting position once in Start, then places the object relative to it each frame. Each
 * offset comes from absolute time, so errors do not add up.
 */
#include "core/BounceEffect.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"

void BounceEffect::Start() {
    if (auto* rt = gameObject()->GetComponent<eng::RectTransform>())
        startPosition = eng::vec3(rt->anchoredPosition, transform().localPosition.z);
    else
        startPosition = transform().localPosition;
}

void BounceEffect::Update() {
    const float t = static_cast<float>(eng::Time::time());
    const eng::vec3 p =
        startPosition + eng::vec3(0.0f, 1.0f, 0.0f) * displacement * animation.Evaluate(t);
    // Must choose as Start did, since startPosition is in that branch's coordinates.
    if (auto* rt = gameObject()->GetComponent<eng::RectTransform>())
        rt->anchoredPosition = eng::vec2(p);
    else
        transform().localPosition = p;
}
