/*
 * Keeps a box as centre and non-negative size, and derives from them a Bullet shape for collision
 * and world triangles for other users; each setter reports the change through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Tessellate.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    // A flat box (a floor plate) keeps a sliver of thickness so that contacts stay defined.
    Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(5e-4f));
    auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
    float minHalf = std::min({half.x, half.y, half.z});
    // The margin shrinks with thin boxes: a thinnest half size of 0.1 gives 0.02, and from 0.2
    // upward it stays 0.04.
    shape->setMargin(std::min(0.04f, minHalf * 0.2f));
    return shape;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    detail::AppendBox(ShapeToWorld(), size_ * 0.5f, verts, indices);
}

}  // namespace engine
