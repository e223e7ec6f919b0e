#pragma once
// A rigid body: the colliders on its object and below it (down to the next body) move with it.
// Dynamic bodies are simulated and write their pose to the transform after each physics step;
// kinematic bodies follow their transform (a teleport each step) or MovePosition/MoveRotation
// (a move that pushes what it meets). A dynamic body under a parent that moves keeps its pose
// relative to that parent. Forces added between steps accumulate until the next step.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class Joint;
class PhysicsSystem;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms (at least 1e-7).
    float mass() const { return mass_; }
    void SetMass(float m);
    /// Linear drag: without other forces the speed decays as exp(-drag × seconds).
    float drag() const { return drag_; }
    void SetDrag(float d);
    /// Angular drag, as `drag` for the turn rate (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    /// Kinematic bodies are moved by code, never by forces or contacts.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    /// Whether the global gravity pulls this body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// Off: the body's colliders touch nothing and enter no trigger (queries still see them).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    /// Frozen world axes of movement and rotation.
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    /// Kept for the game's switch; the pose is written once per physics step either way.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }

    /// Linear velocity in m/s (world). For a kinematic body, the speed of its last move.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// Angular velocity in rad/s (world axes).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    /// The body's position: its transform's world position as of the last step or teleport.
    Vector3 position() const;
    /// Teleports the body (and its transform) at once.
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    /// World position of the centre of mass.
    Vector3 worldCenterOfMass() const;

    /// Kinematic: moves to `p` during the next step, pushing dynamic bodies and dragging joints.
    /// Dynamic: teleports there at the next step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    /// Adds a world-space force (see ForceMode); ignored on kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// A push away from `position` that falls off linearly to zero at `radius` (measured to the
    /// centre of mass); `upwardsModifier` lowers the blast point by that much, lifting the body.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    /// Adds a world-space torque.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque given in the body's local axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    friend class Joint;

    void ApplyMassProps();
    void ApplyFlags();
    bool simulated() const { return body_ != nullptr; }

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;

    // Simulation state, driven by PhysicsSystem.
    bool registered_ = false;
    bool dirty_ = false;  // in the system's dirty list (compound or type)
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> children_;  // colliders in the compound, by child index
    std::vector<Joint*> joints_;       // joints that use this body
    Vector3 com_{0.f};                 // centre of mass in the transform's frame (scaled)
    Vector3 inertiaPerKg_{0.1f};       // principal inertia of one kilogram of this shape
    Vector3 velocity_{0.f};            // kept while there is no Bullet body
    Vector3 angularVelocity_{0.f};
    bool wasActive_ = false;
    unsigned long syncedVersion_ = ~0ul;
    std::uint32_t layerBits_ = 0;    // layers of the compound's colliders
    std::uint32_t collideMask_ = 0;  // layers those colliders collide with
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vector3 movePosition_{0.f};
    Quaternion moveRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 preStepVelocity_{0.f};
    int slot_ = -1;
    int depth_ = 0;
};

}  // namespace engine
