/*
 * Implements the colour, vector and quaternion helpers that need more than a line, with degrees at
 * the interface and radians inside. Degenerate input gets a defined answer instead of NaN:
 * zero-length vectors give a zero angle or the identity rotation, and cosines are clamped before
 * acos or asin. Quat::Angle also drives RotateTowards, so its threshold decides when a turn counts
 * as finished.
 */
#include "engine/core/Math.h"

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// Nothing is clamped here: t = 1.5 between 0 and 1 gives 1.5, outside the usual colour range.
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // The cross product gives the sign: from forward to right around up is +90, and from right to
    // forward is -90. A zero here, as for parallel vectors, keeps the angle positive.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.f ? -a : a;
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (glm::dot(n, n) == 0.f) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 Quat::EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; row/column picks follow from that product.
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees (from about 89.2), yaw and roll turn about the same axis and
    // can't be told apart, so roll is set to 0 and yaw takes the whole turn.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    // Brings angles into [0, 360): -30 becomes 330, and values within 0.0001 of 360 become 0, so
    // rounding noise around zero doesn't show up as a full turn.
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0) r += 360.f;
        if (r >= 360.f - 1e-4f) r = 0.f;
        return r;
    };
    return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Vec3::Normalized(forwardIn);
    if (glm::dot(f, f) == 0.f) return identity;
    Vector3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::right, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    // The columns are where +X, +Y and +Z end up, so their order, and that of the cross products
    // above, must stay right-handed.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (glm::dot(a, a) == 0.f || glm::dot(b, b) == 0.f) return identity;
    return glm::rotation(a, b);
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter way round.
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(a * (1.f - t) + bb * t);
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, so 90
    // degrees. Differences below roughly 0.16 degrees are reported as 0.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target. Otherwise the step is a fraction of
    // the arc: 30 degrees of a 90-degree gap gives t = 1/3.
    if (angle == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace engine
