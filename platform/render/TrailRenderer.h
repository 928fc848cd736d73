#pragma once
// A ribbon behind a moving object. In LateUpdate it records the object's world position
// (a new point once it has moved minVertexDistance from the last one) and drops points older
// than `time` seconds of game time. While emitting, the object's current position is the
// newest point (the head, age 0).
#include <vector>

#include "platform/render/Renderer.h"

namespace eng {

struct TrailPoint {
    vec3 position{0.0f};
    float age = 0.0f;  // seconds of game time since it was recorded
};

class TrailRenderer : public Renderer {
    ENG_COMPONENT(TrailRenderer)
public:
    float time = 5.0f;        // how long a point lives, in seconds
    float startWidth = 0.2f;  // at the head
    float endWidth = 0.0f;    // at the oldest point
    vec4 startColor{1.0f};
    vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;
    float minVertexDistance = 0.1f;

    RendererKind kind() const override { return RendererKind::Trail; }
    Bounds bounds() const override;

    // Forgets every point (for a trail that is teleported or reused).
    void Clear();
    // Recorded points plus the head, oldest first.
    int positionCount() const;
    // Fills `out` with the points to draw, oldest first, with their ages (the head last).
    void GetPoints(std::vector<TrailPoint>& out) const;
    vec3 GetPosition(int index) const;
    float GetAge(int index) const;
    // Width and colour for a point of the given age.
    float WidthForAge(float age) const;
    vec4 ColorForAge(float age) const;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Recorded {
        vec3 position;
        double born;  // game time
    };
    double Now() const;
    bool HasHead() const;
    std::vector<Recorded> points_;
    vec3 head_{0.0f};
    bool headValid_ = false;
};

}  // namespace eng
