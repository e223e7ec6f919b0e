#pragma once
// What the parts of PhysicsSystem (set-up, building, the step, queries) share: the tags on
// Bullet objects and the tolerances of the pose and contact checks.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_internal {

constexpr int kOwnObject = 1;   // user index of a collider's own Bullet object
constexpr int kBodyObject = 2;  // user index of a Rigidbody's Bullet body
// Solid contacts count from this gap on (as the usual contact offset); triggers need overlap.
constexpr float kContactOffset = 0.01f;
// A transform move faster than this is taken for a teleport and not swept for triggers.
constexpr float kMaxSweepSpeed = 100.f;
constexpr float kMinSweepDistance = 1e-3f;
constexpr float kMinScale = 1e-5f;
constexpr float kMaxRayLength = 1e5f;
// Bullet multiplies the two frictions of a contact: this gives the usual 0.6 for two defaults.
constexpr float kFriction = 0.7746f;
// A little resistance to rolling and spinning, so that balls and capsule ragdolls come to rest.
constexpr float kRollingFriction = 0.01f;

// What kind of side a Bullet object is, in its second user index, for the quick pair test.
constexpr int kKindStatic = 1;   // a collider with no body and no controller
constexpr int kKindDynamic = 2;  // moved by the solver
constexpr int kKindTrigger = 4;
constexpr int kKindNone = 8;  // pairs with nothing (a body without solids)

/// The two rules of the pair filter that the kinds decide alone: not two static sides, and
/// a trigger or a dynamic side in every pair.
inline bool KindsMayPair(int a, int b) {
    if ((a | b) & kKindNone) return false;
    if (a & b & kKindStatic) return false;
    return ((a | b) & (kKindDynamic | kKindTrigger)) != 0;
}

inline std::uint64_t Mix(std::uint64_t h, const void* p) {
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

inline bool SameScale(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.f, std::fabs(a[i]))) return false;
    return true;
}

inline bool Degenerate(const Vector3& s) {
    return std::fabs(s.x) < kMinScale || std::fabs(s.y) < kMinScale || std::fabs(s.z) < kMinScale;
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-7f;
}

// Volume of a shape from its box (enough to share mass among the colliders of one body).
inline float ShapeVolume(const btCollisionShape& s) {
    btVector3 mn, mx;
    btTransform id;
    id.setIdentity();
    s.getAabb(id, mn, mx);
    btVector3 d = mx - mn;
    return std::max(d.x(), 0.f) * std::max(d.y(), 0.f) * std::max(d.z(), 0.f);
}

/// A body with every axis frozen is never moved by the solver: it pairs as a kinematic one
/// (only with dynamic bodies and triggers), so a seated rider costs no contacts with its seat.
inline bool FullyFrozen(const Rigidbody& rb) { return rb.constraints() == RigidbodyConstraints::FreezeAll; }

}  // namespace engine::physics_internal
