/*
 * Lays a tap target over the place where a carrier appears in a picture and passes its clicks to
 * that carrier. The work is done in LateUpdate, after the frame's Update calls have moved things.
 */
#include "bonuses/BonusHotspot.h"

#include "bonuses/BonusBehaviour.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void BonusHotspot::LateUpdate() {
    if (!hit) return;
    BonusBehaviour* carrier = target.get();
    const bool shown = carrier && carrier->gameObject()->activeInHierarchy() && view && picture;
    if (hit->gameObject()->activeSelf() != shown) hit->gameObject()->SetActive(shown);
    if (!shown) return;
    const eng::vec3 v = view->WorldToViewportPoint(carrier->transform().position());
    const eng::vec2 size = picture->rect().size();
    hit->anchorMin = hit->anchorMax = eng::vec2(0.5f);
    // Viewport coordinates run from 0 to 1 and the anchor is the picture's middle: a carrier at
    // (0.75, 0.5) in a 400 by 200 picture puts the target at (100, 0).
    hit->anchoredPosition = (eng::vec2(v.x, v.y) - eng::vec2(0.5f)) * size;
}

void BonusHotspot::OnPointerClick(eng::PointerEventData& e) {
    if (BonusBehaviour* carrier = target.get()) carrier->OnPointerClick(e);
}

void BonusHotspot::References(eng::ReferenceVisitor& refs) {
    refs(target, view, picture, hit);
}
