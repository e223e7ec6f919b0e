#pragma once
// One result of a ray or sphere cast. The pointers are valid for the current frame.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// World point where the ray (or the cast sphere) touched the collider.
    Vector3 point{0.f};
    /// Unit surface normal at that point, facing the caster.
    Vector3 normal{0.f};
    /// Distance travelled from the origin to the hit (for a sphere cast, by its centre).
    float distance = 0.f;
    /// The collider hit.
    Collider* collider = nullptr;
    /// The body of that collider, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The transform of the collider hit (its own, not its body's).
    Transform* transform = nullptr;
};

}  // namespace engine
