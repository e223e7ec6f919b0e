#pragma once
// Base of the joints: ties this object's Rigidbody to `connectedBody`, or to a fixed point of the
// world when there is none. The joint's rest pose (zero angle) is the bodies' relative pose when
// the joint first takes effect; limits are measured in the connected body's frame. With
// `enableCollision` off (the default) the two bodies pass through each other.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    /// The other body, or null for the world. While it is disabled the joint waits; once it is
    /// destroyed the joint holds nothing (it does not fall back to the world).
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    /// The joint's point in this object's local space.
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    /// The main axis in this object's local space (the twist axis of a character joint).
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    /// The joint's point in the connected body's local space, or in world space without one.
    /// Set at run time on a joint to the world, it drags the body to a moving point.
    Vector3 connectedAnchor() const;
    void SetConnectedAnchor(const Vector3& p);
    /// When on, the connected anchor is taken from where `anchor` lies as the joint starts.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    /// Whether the two joined bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Second axis in local space (swing axis, or secondary axis); made orthogonal to `axis`.
    virtual Vector3 secondAxis() const = 0;
    /// Makes the Bullet constraint between `a` (the connected side, or the fixed world body) and
    /// `b` (this body), with frames in their centre-of-mass spaces.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const = 0;
    /// Limits changed: rebuilt from the kept rest pose before the next step.
    void LimitsChanged();
    /// Anchors or axes changed: the rest pose is taken again before the next step.
    void FramesChanged();

private:
    friend class PhysicsSystem;

    Ref<Rigidbody> connectedBody_;
    bool hasConnected_ = false;  // a body was given (it may be gone since)
    Vector3 anchor_{0.f};
    Vector3 axis_{1.f, 0.f, 0.f};
    Vector3 connectedAnchor_{0.f};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;

    // Simulation state, driven by PhysicsSystem.
    bool registered_ = false;
    bool dirty_ = false;     // in the system's dirty list
    bool captured_ = false;  // rest pose taken
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtBody_ = nullptr;  // bodies the constraint was made for
    Rigidbody* builtConnected_ = nullptr;
    bool builtWithWorld_ = false;
    bool builtIgnore_ = false;  // the built joint kept its two bodies apart
    // Rest pose: this joint's frame in this body's transform space, and the matching frame in the
    // connected body's transform space (or in world space).
    Vector3 ownFramePos_{0.f};
    Quaternion ownFrameRot_{1.f, 0.f, 0.f, 0.f};
    Vector3 connectedFramePos_{0.f};
    Quaternion connectedFrameRot_{1.f, 0.f, 0.f, 0.f};
    int slot_ = -1;
};

}  // namespace engine
