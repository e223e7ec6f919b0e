#pragma once
// A keyframed curve of one float over time (Hermite segments between keys), as data assets
// author fill and shrink easings and as clips animate transform values.

#include <vector>

#include "engine/core/Json.h"

namespace engine {

/// One key of a curve: a value at a time with the slopes on either side.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.f, float out = 0.f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Smooth S from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The same value everywhere.
    static AnimationCurve Constant(float t0, float t1, float value);
    /// Keys joined by straight segments (tangents set to the segment slopes).
    static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points);

    /// The value at `time`; before the first key and after the last the end values hold.
    /// An empty curve gives 0.
    float Evaluate(float time) const;

    /// Adds a key, kept in time order; returns its index.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Time of the last key minus time of the first (0 with fewer than two keys).
    float duration() const;

private:
    std::vector<Keyframe> keys_;
};

/// Reads [[t, v], ...] (straight segments) or [{"time", "value", "inTangent", "outTangent"}, ...]
/// (a part of a key left out is 0); false, and `curve` as it
/// was, when any key does not fit.
bool JsonRead(const Json& j, AnimationCurve& curve);

}  // namespace engine
