/*
 * Derives six inward-facing planes in camera space, carries them into world space, and tests
 * points and boxes by their signed distance to those planes.
 */
#include "engine/camera/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::Perspective(const Vector3& position, const Quaternion& rotation, float fieldOfView, float aspect,
                             float nearClip, float farClip) {
    float th = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float tw = th * aspect;
    struct Local {
        Vector3 normal;
        Vector3 point;
    };
    // The four side planes pass through the eye, so their point is zero. At a field of view of 90
    // and aspect 1, tw is 1 and the left normal is (0.707, 0, 0.707); the point (-1, 0, 1) then
    // gives 0, right on the edge.
    const Local local[6] = {
        {Vec3::Normalized({1.f, 0.f, tw}), Vec3::zero},
        {Vec3::Normalized({-1.f, 0.f, tw}), Vec3::zero},
        {Vec3::Normalized({0.f, 1.f, th}), Vec3::zero},
        {Vec3::Normalized({0.f, -1.f, th}), Vec3::zero},
        {{0.f, 0.f, 1.f}, {0.f, 0.f, nearClip}},
        {{0.f, 0.f, -1.f}, {0.f, 0.f, farClip}},
    };
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        Vector3 n = rotation * local[i].normal;
        Vector3 p = position + rotation * local[i].point;
        f.planes[static_cast<std::size_t>(i)] = Vector4(n, -glm::dot(n, p));
    }
    return f;
}

bool Frustum::Contains(const Vector3& p) const {
    for (const Vector4& pl : planes)
        if (glm::dot(Vector3(pl), p) + pl.w < 0.f) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Vector4& pl : planes) {
        Vector3 n(pl);
        // The box's reach along the normal. Adding it rejects the box only when even its innermost
        // corner is outside this plane.
        float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + pl.w + r < 0.f) return false;
    }
    return true;
}

}  // namespace engine
