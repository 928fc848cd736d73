#pragma once
// A polyline drawn as a camera-facing strip. Width and colour run from the start values at the
// first point to the end values at the last.
#include <vector>

#include "platform/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
    ENG_COMPONENT(LineRenderer)
public:
    // World positions when set, else positions in the object's local space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    vec4 startColor{1.0f};
    vec4 endColor{1.0f};

    RendererKind kind() const override { return RendererKind::Line; }
    Bounds bounds() const override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the first points; new ones are at the origin.
    void SetPositionCount(int n);
    // Copies into the line's own list (no allocation when it already has room).
    void SetPositions(const std::vector<vec3>& points);
    void SetPositions(const vec3* points, int count);
    void SetPosition(int index, vec3 p);
    vec3 GetPosition(int index) const;
    const std::vector<vec3>& positions() const { return positions_; }
    // Point i in world space, whichever space the line uses.
    vec3 WorldPosition(int index) const;
    // Width and colour at fraction t (0 = first point, 1 = last).
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * Clamp01(t); }
    vec4 ColorAt(float t) const { return Lerp(startColor, endColor, t); }
    void SetColors(vec4 start, vec4 end) {
        startColor = start;
        endColor = end;
    }
    void SetColor(vec4 c) { SetColors(c, c); }

private:
    std::vector<vec3> positions_;
};

}  // namespace eng
