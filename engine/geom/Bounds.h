#pragma once
// Axis-aligned box given by its centre and half-size, as meshes, renderers and colliders report it.

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    /// Centre of the box.
    Vector3 center{0.f};
    /// Half the size along each axis (never negative for a valid box).
    Vector3 extents{0.f};

    Bounds() = default;
    /// Box of the given centre and full size.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    /// Box spanning from `mn` to `mx`.
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    /// Full size along each axis.
    Vector3 size() const { return extents * 2.f; }
    void SetSize(const Vector3& s) { extents = s * 0.5f; }
    /// Smallest corner.
    Vector3 min() const { return center - extents; }
    /// Largest corner.
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    /// Grows the box to hold `p`.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    /// Grows the box to hold `b`.
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    /// Grows the full size by `amount` on every axis.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    /// True when `p` lies inside or on the surface.
    bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& b) const {
        Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    /// The point of the box nearest to `p` (`p` itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }
    /// Squared distance from `p` to the box (0 inside).
    float SqrDistance(const Vector3& p) const {
        Vector3 d = p - ClosestPoint(p);
        return glm::dot(d, d);
    }
    /// Ray test (slab method); on a hit `distance` is the entry distance along the unit
    /// `direction` (0 when the origin is inside).
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float* distance = nullptr) const;

    /// The box holding this one after `m` (a 4x4 affine matrix) is applied to it.
    Bounds Transformed(const Matrix4x4& m) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
