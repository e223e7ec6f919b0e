#pragma once
// A capsule collider: `height` is the whole length along `direction` (0 = X, 1 = Y, 2 = Z),
// caps included; a height below twice the radius gives a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    /// Centre of the capsule in local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    /// Radius before scale; the larger of the two cross axes' scales applies.
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Whole length before scale, caps included.
    float height() const { return height_; }
    void SetHeight(float h);
    /// Local axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    friend class CharacterController;
    Vector3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
