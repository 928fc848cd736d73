#include "bonuses/BonusBehaviour.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/render/ParticleSystem.h"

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
    OnClick.Clear();
    bonusAction = nullptr;
}

void BonusBehaviour::References(eng::ReferenceVisitor& refs) {
    refs(particles, collider);
}

void BonusBehaviour::DisableBonus() {
    if (collider) collider->SetEnabled(false);
}
