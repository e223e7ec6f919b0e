#pragma once
// What OnCollisionEnter/Stay/Exit receive. Valid during the call only: copy what you keep.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch.
struct ContactPoint {
    /// World position of the contact, on the surface of the other collider.
    Vector3 point{0.f};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vector3 normal{0.f, 1.f, 0.f};
    /// Distance between the surfaces at the point (negative when they overlap).
    float separation = 0.f;
    /// The receiving collider.
    Collider* thisCollider = nullptr;
    /// The collider touched.
    Collider* otherCollider = nullptr;
};

/// A contact between the receiver's collider and another one.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other collider's own object and transform (not its body's).
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Velocity of the other body relative to the receiver's, before the step resolved the contact.
    Vector3 relativeVelocity{0.f};
    /// Contact points, the first one first; empty for an exit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// The i-th contact (the first when i is out of range; a zero contact when there is none).
    ContactPoint GetContact(int i) const {
        if (contacts.empty()) return {};
        if (i < 0 || i >= contactCount()) i = 0;
        return contacts[static_cast<std::size_t>(i)];
    }
};

}  // namespace engine
