/*
 * Builds keyframe curves from code or JSON and samples them with cubic Hermite interpolation. The
 * building paths end in Sort, because Evaluate takes the first and last keys as the range and
 * binary-searches between them. Evaluate first folds a time outside the range back in by the wrap
 * mode, then blends the two surrounding keys.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {

// Giving both ends the line's own slope makes the Hermite blend come out straight. Equal times
// would divide by zero, so they get slope 0.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// Zero tangents leave the curve flat at both ends: a quarter of the way through, it has covered
// only 0.15625 of the change in value.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

static WrapMode ParseWrap(const nlohmann::json& j) {
    if (!j.is_string()) return WrapMode::Clamp;
    auto s = j.get<std::string>();
    if (s == "loop") return WrapMode::Loop;
    if (s == "pingpong") return WrapMode::PingPong;
    return WrapMode::Clamp;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& j) {
    const nlohmann::json* keys = &j;
    AnimationCurve c;
    if (j.is_object()) {
        if (j.contains("keys")) keys = &j.at("keys");
        if (j.contains("preWrap")) c.preWrapMode = ParseWrap(j.at("preWrap"));
        if (j.contains("postWrap")) c.postWrapMode = ParseWrap(j.at("postWrap"));
    }
    // Input without a key array yields an empty curve that still carries any wrap modes read
    // above.
    if (!keys->is_array()) return c;
    std::vector<Keyframe> ks;
    for (auto& k : *keys) {
        if (!k.is_array() || k.size() < 2) continue;
        Keyframe kf;
        kf.time = k[0].get<float>();
        kf.value = k[1].get<float>();
        // NaN marks a missing tangent for the pass below. A key with only an in tangent uses it on
        // both sides.
        kf.inTangent = k.size() > 2 ? k[2].get<float>() : NAN;
        kf.outTangent = k.size() > 3 ? k[3].get<float>() : kf.inTangent;
        ks.push_back(kf);
    }
    // Keys given without tangents get smooth (Catmull-Rom style) tangents.
    for (std::size_t i = 0; i < ks.size(); ++i) {
        if (!std::isnan(ks[i].inTangent)) continue;
        float slope = 0.0f;
        if (ks.size() > 1) {
            // The slope runs between the neighbours on either side, and an end key uses itself in
            // place of the missing one. For (0,0), (1,4), (2,2) the slopes are 4, 1 and -2.
            std::size_t a = i == 0 ? 0 : i - 1;
            std::size_t b = i + 1 < ks.size() ? i + 1 : i;
            float dt = ks[b].time - ks[a].time;
            slope = dt != 0.0f ? (ks[b].value - ks[a].value) / dt : 0.0f;
        }
        ks[i].inTangent = ks[i].outTangent = slope;
    }
    c.keys_ = std::move(ks);
    c.Sort();
    return c;
}

void AnimationCurve::AddKey(Keyframe k) {
    keys_.push_back(k);
    Sort();
}

void AnimationCurve::Sort() {
    // The sort is stable, so keys sharing a time keep their order and a key from AddKey lands
    // after existing ones at that time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_[0].value;
    float t0 = keys_.front().time, t1 = keys_.back().time;
    float len = t1 - t0;
    if (len > 0.0f) {
        if (time < t0) {
            // fmod keeps the sign of its input, hence the added length. With keys from 0 to 2,
            // time -0.5 gives -0.5, then 1.5.
            if (preWrapMode == WrapMode::Loop)
                time = t0 + std::fmod(std::fmod(time - t0, len) + len, len);
            else if (preWrapMode == WrapMode::PingPong) {
                float p = std::fmod(std::fabs(time - t0), 2 * len);
                time = t0 + (p > len ? 2 * len - p : p);
            }
        } else if (time > t1) {
            if (postWrapMode == WrapMode::Loop)
                time = t0 + std::fmod(time - t0, len);
            else if (postWrapMode == WrapMode::PingPong) {
                // One cycle is there and back, twice the length. With keys from 0 to 2, time 3
                // lies on the way back and becomes 1.
                float p = std::fmod(time - t0, 2 * len);
                time = t0 + (p > len ? 2 * len - p : p);
            }
        }
    }
    if (time <= t0) return keys_.front().value;
    if (time >= t1) return keys_.back().value;
    // Finds the first key strictly later than time. As time lies between the end keys here, that
    // key has a predecessor.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so dt converts them.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
