/*
 * Records where a moving object has been and turns the age of each point into width and colour.
 * LateUpdate first drops expired points, then refreshes the head and may record it as a new point.
 * The readers combine the recorded points with the head, which counts separately only while it
 * differs from the last recorded one.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {

double TrailRenderer::Now() const {
    return engine().time().time;
}

bool TrailRenderer::HasHead() const {
    return emitting && headValid_;
}

void TrailRenderer::Awake() {
    points_.reserve(256);
}

void TrailRenderer::Clear() {
    points_.clear();
    headValid_ = false;
}

void TrailRenderer::LateUpdate() {
    double now = Now();
    // Oldest first, so the expired ones are a prefix.
    std::size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].born > static_cast<double>(time))
        ++expired;
    if (expired)
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));

    // Expiry has already run above, so a trail that stopped emitting still fades out point by
    // point.
    if (!emitting) {
        headValid_ = false;
        return;
    }
    vec3 p = transform().position();
    head_ = p;
    headValid_ = true;
    // The distance is measured from the last recorded point, not the last frame, so slow movement
    // adds up until it counts.
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

int TrailRenderer::positionCount() const {
    int n = static_cast<int>(points_.size());
    // The head sits on the last recorded point right after it was recorded.
    if (HasHead() && (points_.empty() || !Equal(points_.back().position, head_))) ++n;
    return n;
}

void TrailRenderer::GetPoints(std::vector<TrailPoint>& out) const {
    out.clear();
    double now = Now();
    for (const Recorded& r : points_)
        out.push_back({r.position, static_cast<float>(now - r.born)});
    // Must stay the same test as in positionCount, or the count and the filled list would
    // disagree.
    if (HasHead() && (points_.empty() || !Equal(points_.back().position, head_)))
        out.push_back({head_, 0.0f});
}

vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0) return vec3(0.0f);
    auto i = static_cast<std::size_t>(index);
    if (i < points_.size()) return points_[i].position;
    // Just past the recorded points lies the head, if positionCount includes it; other indices
    // give zero.
    return index < positionCount() ? head_ : vec3(0.0f);
}

float TrailRenderer::GetAge(int index) const {
    if (index < 0) return 0.0f;
    auto i = static_cast<std::size_t>(index);
    return i < points_.size() ? static_cast<float>(Now() - points_[i].born) : 0.0f;
}

float TrailRenderer::WidthForAge(float age) const {
    // With time 5 and widths 0.2 to 0, age 2.5 gives 0.1. A time of zero or less gives the end
    // width and avoids the division.
    float t = time > 0.0f ? Clamp01(age / time) : 1.0f;
    return startWidth + (endWidth - startWidth) * t;
}

vec4 TrailRenderer::ColorForAge(float age) const {
    float t = time > 0.0f ? Clamp01(age / time) : 1.0f;
    return Lerp(startColor, endColor, t);
}

Bounds TrailRenderer::bounds() const {
    // Starts from a point of the trail, since a box started at the origin would stretch to there.
    Bounds b(
        points_.empty() ? (headValid_ ? head_ : transform().position()) : points_.front().position,
        vec3(0.0f));
    for (const Recorded& r : points_)
        b.Encapsulate(r.position);
    if (HasHead()) b.Encapsulate(head_);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

}  // namespace eng
