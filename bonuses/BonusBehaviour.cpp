/*
 * Passes taps on to OnClick, switches them off through the collider, and tells where on screen a
 * tap would land. Start looks for a collider on the same object only when none was set.
 */
#include "bonuses/BonusBehaviour.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

void BonusBehaviour::OnPointerClick(eng::PointerEventData&) {
    OnClick.Invoke();
}

void BonusBehaviour::Start() {
    for (eng::ParticleSystem* p : particles)
        if (p) p->main.prewarm = true;
    if (!collider) collider = GetComponent<eng::Collider>();
}

void BonusBehaviour::OnCloned() {
    // A copy offers nothing until its manager gives it an offer.
    bonusAction = nullptr;
}

void BonusBehaviour::References(eng::ReferenceVisitor& refs) {
    refs(particles, collider, tapTarget);
}

void BonusBehaviour::DisableBonus() {
    if (collider) collider->SetEnabled(false);
}

// A tap target decides alone: when it is hidden the answer is false, with no fallback to the
// camera.
bool BonusBehaviour::TapPoint(eng::vec2& screen) const {
    if (tapTarget) {
        if (!tapTarget->gameObject()->activeInHierarchy()) return false;
        screen = eng::ScreenCenter(*tapTarget);
        return true;
    }
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return false;
    const eng::vec3 p = cam->WorldToScreenPoint(transform().position());
    // A depth of zero or less is not in front of the camera, though x and y could still look
    // valid.
    if (p.z <= 0.0f) return false;
    screen = eng::vec2(p.x, p.y);
    return true;
}
