/*
 * Turns the mask's rect into world corners for clipping and into a hit test for world rays. The
 * RectTransform is looked up on each call; without one, the corners collapse to the object's
 * position and Contains accepts every ray.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {

RectTransform* RectMask2D::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void RectMask2D::GetClipCorners(vec3 out[4]) const {
    if (RectTransform* rt = rectTransform()) {
        rt->GetWorldCorners(out);
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = transform().position();
}

bool RectMask2D::Contains(const Ray& ray) const {
    RectTransform* rt = rectTransform();
    if (!rt) return true;
    const Transform& t = transform();
    Plane plane(t.forward(), t.position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    // In local space the rect is axis-aligned, so a rotated or scaled mask needs no special
    // handling.
    vec3 local = t.InverseTransformPoint(ray.GetPoint(enter));
    return rt->ContainsLocal(vec2(local));
}

}  // namespace eng
