#pragma once
// Hermite curve over keys with in/out tangents, with wrap modes before the first and after the
// last key. Authored in content/ as [[time, value, inTangent, outTangent], ...].
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

enum class WrapMode { Clamp, Loop, PingPong };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Reads [[t, v], ...] or [[t, v, in, out], ...] or {"keys": [...], "preWrap": "loop", ...}.
    static AnimationCurve FromJson(const nlohmann::json& j);

    float Evaluate(float time) const;
    void AddKey(Keyframe k);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 for an empty curve).
    float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    float FirstKeyTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace eng
