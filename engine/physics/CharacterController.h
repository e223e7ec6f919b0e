#pragma once
// An upright capsule moved by code: Move() sweeps it through the world, sliding along what it
// meets, stepping up ledges no higher than `stepOffset` and refusing slopes steeper than
// `slopeLimit`. It keeps `skinWidth` away from surfaces. Being a collider, it enters triggers and
// blocks dynamic bodies; nothing pushes it. The capsule ignores the object's rotation.

#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterController;

/// One surface the capsule met during a Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    /// The collider met.
    Collider* collider = nullptr;
    /// World point and surface normal of the contact.
    Vector3 point{0.f};
    Vector3 normal{0.f};
    /// Direction and length of the part of the move that ran into it.
    Vector3 moveDirection{0.f};
    float moveLength = 0.f;
    /// The object of the collider met.
    GameObject& gameObject() const;
};

class CharacterController final : public Collider {
public:
    /// Moves by `motion` (world units, this call), sliding along colliders. Returns which sides touched.
    CollisionFlags Move(const Vector3& motion);

    /// Touched the ground during the last Move.
    bool isGrounded() const { return Any(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    /// Speed of the last Move (distance moved divided by the frame time).
    const Vector3& velocity() const { return velocity_; }

    /// Capsule centre in local space (unrotated, scaled).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Whole height, caps included.
    float height() const { return height_; }
    void SetHeight(float h);
    /// Highest ledge climbed without a jump.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float s) { stepOffset_ = s < 0.f ? 0.f : s; }
    /// Steepest walkable slope in degrees.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = Mathf::Clamp(degrees, 0.f, 180.f); }
    /// Gap kept between the capsule and every surface.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float s) { skinWidth_ = s < 0.0001f ? 0.0001f : s; }
    /// Moves shorter than this are skipped.
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float d) { minMoveDistance_ = d < 0.f ? 0.f : d; }

    /// Whether `other` stops this controller (solid, in the simulation, on a layer that collides).
    bool CollidesWith(const Collider& other) const;

    /// Raised once per surface met, after the move (the collision-contact notice).
    Event<const ControllerColliderHit&> colliderHit;

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

    CharacterController();

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }
    void ShapePose(Vector3& position, Quaternion& rotation) const override;

private:
    struct Sweep;
    bool Cast(const Vector3& from, const Vector3& motion, Sweep& out) const;
    bool Walkable(const Sweep& hit, const Vector3& center) const;
    CollisionFlags SlideMove(Vector3& pos, const Vector3& motion, bool sideways, float& progress);
    void Depenetrate(Vector3& pos);
    float worldRadius() const;
    float worldHalfSegment() const;
    Vector3 worldCenterOffset() const;

    Vector3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_{0.f};
    std::vector<ControllerColliderHit> hits_;
};

}  // namespace engine
