#pragma once
// A box collider: `size` (full lengths) around `center`, in the object's local space.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    /// Centre of the box in local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    /// Full size along each local axis (before the transform's scale).
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0.f};
    Vector3 size_{1.f};
};

}  // namespace engine
