#pragma once
// A sphere collider of `radius` around `center`. Under a non-uniform scale the largest axis
// scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    /// Centre of the sphere in local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    /// Radius before the transform's scale.
    float radius() const { return radius_; }
    void SetRadius(float r);

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0.f};
    float radius_ = 0.5f;
};

}  // namespace engine
