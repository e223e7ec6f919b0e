/*
 * Builds Bullet's sphere and its triangle form from one local radius. Both scale it by the largest
 * axis, so they agree in size, and the setters announce each change through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/detail/Tessellate.h"

namespace engine {

namespace {
float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; a zero radius or scale still gives 1e-4.
    return std::make_unique<btSphereShape>(std::max(radius_ * MaxAbs(scale), 1e-4f));
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    Vector3 pos;
    Quaternion rot;
    ShapePose(pos, rot);
    detail::AppendCapsule(pos, rot, radius_ * MaxAbs(transform().lossyScale()), 0.f, verts, indices);
}

}  // namespace engine
