/*
 * Moves this object onto the line from the camera to a bonus carrier and shows its marker while
 * that bonus is out. Update settles the marker first, then either adopts the manager's current
 * carrier or follows the one it has, so a new carrier is followed from the next frame on.
 */
#include "bonuses/BonusIndicator.h"

#include "bonuses/BonusBehaviour.h"
#include "bonuses/BonusManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MathUtil.h"

void BonusIndicator::References(eng::ReferenceVisitor& refs) {
    refs(bonusTransform, marker);
}

void BonusIndicator::Update() {
    BonusManager* manager = BonusManager::Instance();
    if (marker) {
        // A carrier can outlast its offer, so having one is not enough: it must still be the
        // manager's current bonus.
        const bool out = bonusTransform && manager && manager->activeBonus &&
                         manager->GetCurrentBonus() == bonusTransform.get();
        if (marker->activeSelf() != out) marker->SetActive(out);
    }
    if (!bonusTransform) {
        if (manager)
            if (BonusBehaviour* carrier = manager->GetCurrentBonus()) bonusTransform.Reset(carrier);
        return;
    }
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return;
    const eng::vec3 c = cam->transform().position();
    const eng::vec3 n = glm::normalize(cam->transform().forward());
    eng::Plane plane;
    plane.normal = n;
    plane.distance = kPlaneDistance;
    eng::vec3 to = bonusTransform->transform().position() - c;
    // A carrier at the camera's own position gives no direction, and normalizing a zero vector
    // would yield NaN.
    if (glm::dot(to, to) < 1e-12f) return;
    eng::Ray ray{c, glm::normalize(to)};
    float enter = 0.0f;
    // When the ray misses the plane the object stays where it was.
    if (plane.Raycast(ray, enter)) transform().SetPosition(ray.GetPoint(enter));
}
