/*
 * Stores a box as centre and half size and derives corners and full size on demand. Growing by a
 * point or box goes through the minimum and maximum corners and back.
 */
#pragma once
#include <algorithm>

#include "platform/MathUtil.h"

namespace eng {

// Axis-aligned box given by its centre and half size.
struct Bounds {
    vec3 center{0.0f};
    vec3 extents{0.0f};

    Bounds() = default;
    // Takes the full size and halves it: size 4 gives extents 2.
    Bounds(vec3 c, vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(vec3 lo, vec3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    vec3 size() const { return extents * 2.0f; }
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    bool Contains(vec3 p) const {
        vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // A default box counts as a point at the origin, so adding (2, 2, 2) to it gives the box from
    // 0 to 2.
    void Encapsulate(vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    // The amount is shared by both sides: 2 moves each face out by 1.
    void Expand(float amount) { extents += vec3(amount * 0.5f); }
    // Boxes that only touch count as intersecting.
    bool Intersects(const Bounds& b) const {
        vec3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
               a1.z >= b0.z;
    }
    // The box around this one after transforming it by m (all eight corners).
    Bounds Transformed(const mat4& m) const {
        // Starts inside out, so the first corner sets both limits.
        vec3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 is +x, -y, +z.
            vec3 corner = center + extents * vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                                  (i & 4) ? 1.0f : -1.0f);
            vec3 w = vec3(m * vec4(corner, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return FromMinMax(lo, hi);
    }
};

}  // namespace eng
