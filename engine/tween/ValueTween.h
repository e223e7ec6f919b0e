#pragma once
// A tween of one value read and written through functions, so anything can be tweened:
// a transform's position, a colour, a slider, a volume. The start value is read when the
// tween starts (after its delay).

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Mix(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Mix(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector4 Mix(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
inline Color Mix(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
inline Quaternion Mix(const Quaternion& a, const Quaternion& b, float t) {
    // Slerp the short way; overshooting eases (back, elastic) extrapolate.
    return glm::slerp(a, glm::dot(a, b) < 0.f ? -b : b, t);
}

template <class T>
T Offset(const T& v, const T& from, const T& to, int loops) {
    return v + (to - from) * static_cast<float>(loops);
}
inline Quaternion Offset(const Quaternion& v, const Quaternion& from, const Quaternion& to, int loops) {
    Quaternion step = to * glm::inverse(from);
    Quaternion r = v;
    for (int i = 0; i < loops; ++i) r = step * r;
    return r;
}

template <class T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T from{};
    T to{};

protected:
    void OnStartValues() override { from = get(); }
    void Apply(float e, int loop) override {
        T v = e == 0.f ? from : (e == 1.f ? to : Mix(from, to, e));
        if (loopType == LoopType::Incremental && loop > 0) v = Offset(v, from, to, loop);
        set(v);
    }
};

/// A tween that changes nothing: delayed calls and intervals.
class EmptyTween final : public TweenCore {
protected:
    void Apply(float, int) override {}
};

}  // namespace detail

}  // namespace engine
