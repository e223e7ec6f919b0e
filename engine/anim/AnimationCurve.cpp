/*
 * Evaluates keyframed curves by cubic Hermite interpolation and builds them from keys, points or
 * JSON. Each way of building sorts the keys by time, and AddKey inserts in order, because Evaluate
 * finds its segment by binary search. Outside the keys the curve holds its first or last value.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonRead.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return FromPoints({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Flat tangents at both ends give a smooth start and stop: a quarter of the way along, the
    // value has covered only 0.15625 of the change.
    return AnimationCurve({Keyframe(t0, v0, 0.f, 0.f), Keyframe(t1, v1, 0.f, 0.f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

// Each segment's slope becomes the tangent at both of its ends, which makes the cubic a straight
// line. Points (0,0), (1,2), (3,2) give slopes 2 and 0, so the middle key arrives with 2 and
// leaves with 0. Points sharing a time get slope 0 instead of a division by zero.
AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (auto [t, v] : points) keys.emplace_back(t, v);
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        float dt = keys[i + 1].time - keys[i].time;
        float slope = dt > 0.f ? (keys[i + 1].value - keys[i].value) / dt : 0.f;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    AnimationCurve c;
    c.keys_ = std::move(keys);
    return c;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two returns above ensure that the key found is neither the first nor past the last, so
    // `it - 1` exists. Where inner keys share a time, the last of them starts the segment, so the
    // value jumps there.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    // A tangent that is not finite on either side holds the earlier value until the next key, and
    // must be caught before it enters the sum below.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;  // stepped key
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `dt`.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// Returns the index of the new key, which goes after those of equal time; later keys move up by
// one. The neighbours' tangents are not recomputed.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(keys_.insert(it, key) - keys_.begin());
}

float AnimationCurve::duration() const { return keys_.size() < 2 ? 0.f : keys_.back().time - keys_.front().time; }

bool JsonRead(const Json& j, AnimationCurve& curve) {
    if (!j.is_array()) return false;
    // The first element decides the form for the whole array, and an element of the other form
    // fails the read. An empty array takes the second path and gives a curve without keys, which
    // evaluates to 0.
    if (!j.empty() && j.front().is_array()) {
        std::vector<std::pair<float, float>> points;
        for (const Json& k : j) {
            float t = 0.f, v = 0.f;
            if (!k.is_array() || k.size() != 2 || !JsonRead(k[0], t) || !JsonRead(k[1], v)) return false;
            points.emplace_back(t, v);
        }
        curve = AnimationCurve::FromPoints(points);
        return true;
    }
    std::vector<Keyframe> keys;
    for (const Json& k : j) {
        if (!k.is_object()) return false;
        Keyframe key;
        auto read = [&k](const char* name, float& out) {
            auto it = k.find(name);
            // An absent member keeps the Keyframe's default; one that is present but unreadable
            // fails the whole curve, leaving `curve` unchanged.
            return it == k.end() || JsonRead(*it, out);
        };
        if (!read("time", key.time) || !read("value", key.value) || !read("inTangent", key.inTangent) ||
            !read("outTangent", key.outTangent))
            return false;
        keys.push_back(key);
    }
    curve = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace engine
