/*
 * Stores the points of a line and measures the world box around it. Points are kept as given;
 * useWorldSpace decides at read time whether the transform is applied, so flipping it reinterprets
 * the same numbers.
 */
#include "platform/render/LineRenderer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace eng {

void LineRenderer::SetPositionCount(int n) {
    positions_.resize(static_cast<std::size_t>(std::max(0, n)), vec3(0.0f));
}

void LineRenderer::SetPositions(const std::vector<vec3>& points) {
    positions_.assign(points.begin(), points.end());
}

void LineRenderer::SetPositions(const vec3* points, int count) {
    if (!points || count <= 0) {
        positions_.clear();
        return;
    }
    positions_.assign(points, points + count);
}

void LineRenderer::SetPosition(int index, vec3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer: position index " + std::to_string(index) + " out of range");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = p;
}

// A bad index quietly yields the zero vector, which WorldPosition still transforms for a
// local-space line.
vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

vec3 LineRenderer::WorldPosition(int index) const {
    vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform().position(), vec3(0.0f));
    Bounds b(WorldPosition(0), vec3(0.0f));
    // Fetched once for the loop, not per point.
    mat4 m = transform().localToWorldMatrix();
    for (const vec3& p : positions_)
        b.Encapsulate(useWorldSpace ? p : vec3(m * vec4(p, 1.0f)));
    // WidthAt stays between the two end widths, so the larger one covers the whole strip.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

}  // namespace eng
