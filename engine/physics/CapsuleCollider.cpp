/*
 * Turns a capsule's radius, whole height and axis into a Bullet shape or world triangles. Both
 * paths take their measurements from Dimensions, so the two forms agree on size under any scale,
 * and each setter ends in ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/detail/Tessellate.h"

namespace engine {

namespace {

// Radius and half straight length of a capsule along `axis` under `scale`.
void Dimensions(float radius, float height, int axis, const Vector3& scale, float& r, float& half) {
    Vector3 s = glm::abs(scale);
    float cross = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    r = std::max(radius * cross, 1e-4f);
    float h = height * s[axis];
    // Takes a cap off each end: radius 0.5 and height 2 at scale 1 leave 0.5, a straight part 1
    // long. Height 0.8 would go negative, so it is held at 0, a sphere.
    half = std::max(h * 0.5f - r, 0.f);
}

// Rotation that turns local Y into the capsule's axis.
Quaternion AxisTurn(int axis) {
    // Turning by -90 degrees about Z carries +Y to +X; the case below carries +Y to +Z.
    if (axis == 0) return Quat::AngleAxis(-90.f, Vec3::forward);
    if (axis == 2) return Quat::AngleAxis(90.f, Vec3::right);
    return Quat::identity;
}

}  // namespace

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::fabs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    float r, half;
    Dimensions(radius_, height_, direction_, scale, r, half);
    // Bullet's capsule height is the distance between the cap centres, so the caps are left out.
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, half * 2.f);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, half * 2.f);
    return std::make_unique<btCapsuleShape>(r, half * 2.f);
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    float r, half;
    Dimensions(radius_, height_, direction_, transform().lossyScale(), r, half);
    Vector3 pos;
    Quaternion rot;
    ShapePose(pos, rot);
    detail::AppendCapsule(pos, rot * AxisTurn(direction_), r, half, verts, indices);
}

}  // namespace engine
