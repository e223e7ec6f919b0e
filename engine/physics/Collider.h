#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody on its object or an
// ancestor (`attachedRigidbody`); without one it is static. Its shape follows the transform's
// world scale (a scale near zero takes it out of the simulation). Enabling and disabling the
// component (or its object) adds it to and removes it from the simulation.
//
// Notices. Two colliders form a pair when at least one is a trigger or belongs to a dynamic body,
// at least one is not static, they are on layers that collide, and they belong to different
// bodies (joined bodies only when their joint allows it). A pair is reported once however many
// points touch: OnTriggerEnter/Stay/Exit when either is a trigger, OnCollisionEnter/Stay/Exit
// otherwise, to every component (enabled or not) of each collider's object and of its body's
// object. Within a step all trigger notices come before collision notices. A pair ends when the
// two move apart or one leaves the simulation (at once when it is switched off or destroyed);
// OnTriggerExit then reads why from Physics::triggerExitCause() (Separated, ColliderDisabled,
// ObjectDeactivated, ObjectDestroyed).
// An object being destroyed or deactivated hears no exit of its own; the other side does. A
// scene being unloaded ends its pairs silently.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geom/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);

    /// The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// World-space box around the collider, from its shape at the current transform.
    Bounds bounds() const;

    /// True while the collider takes part in the simulation (enabled, active, not shrunk to nothing).
    bool inSimulation() const { return inWorld_; }

    /// Appends the collider's surface in world space as triangles: vertices to `verts`, three
    /// indices per triangle to `indices`, counted from the size `verts` had on entry. Curved shapes
    /// are tessellated coarsely. Winding as engine::Mesh: cross(b - a, c - a) points out of the shape.
    /// Works whether or not the collider is enabled; the caller decides which colliders count.
    virtual void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Builds the Bullet shape for a world scale (centre not included; it is applied as an offset).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    /// Centre of the shape in the collider's local space (unscaled).
    virtual Vector3 shapeCenter() const = 0;
    /// Solid colliders that can join a moving body's compound shape and be swept.
    virtual bool isConvex() const { return true; }
    /// A size, radius or mesh changed: the shape is rebuilt before the next query or step.
    void ShapeChanged();
    /// The collider's local-to-world matrix including its centre.
    Matrix4x4 ShapeToWorld() const;
    /// World position of the shape's centre and the world rotation (the Bullet pose of the shape).
    virtual void ShapePose(Vector3& position, Quaternion& rotation) const;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    friend class CharacterController;

    bool isTrigger_ = false;
    bool controller_ = false;  // a CharacterController: its own kinematic capsule
    // Simulation state, owned and driven by PhysicsSystem.
    bool registered_ = false;  // known to the system
    bool inWorld_ = false;     // has a shape in the Bullet world (own object or compound child)
    bool shapeDirty_ = true;
    bool stateDirty_ = false;  // in the system's dirty list (attachment, flags or mode changed)
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object (static, trigger, concave, controller)
    Rigidbody* body_ = nullptr;                  // attachment as last resolved
    int childIndex_ = -1;                        // index in the body's compound, or -1
    int layer_ = 0;
    Vector3 builtScale_{1.f};
    unsigned long syncedVersion_ = ~0ul;
    std::uint64_t chainKey_ = 0;  // parents up to the attached body, to see re-parenting
    Vector3 lastPosition_{0.f};   // world pose as last synchronised (for sweeps)
    Quaternion lastRotation_{1.f, 0.f, 0.f, 0.f};
    bool movedSinceStep_ = false;  // re-posed by a query's sync since the last step
    bool warnedConcave_ = false;
    int slot_ = -1;  // index in the system's collider list
};

}  // namespace engine
