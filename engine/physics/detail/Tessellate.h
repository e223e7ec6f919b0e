#pragma once
// Coarse triangle meshes of the primitive shapes, for Collider::AppendWorldTriangles.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::detail {

/// Appends the triangles of a box of half-size `h` centred at the origin, mapped by `m`.
void AppendBox(const Matrix4x4& m, const Vector3& h, std::vector<Vector3>& verts, std::vector<std::uint32_t>& idx);
/// Appends a capsule along local Y (`halfSegment` from the centre to each cap's centre; 0 gives a
/// sphere), mapped by the rigid pose (`pos`, `rot`).
void AppendCapsule(const Vector3& pos, const Quaternion& rot, float radius, float halfSegment,
                   std::vector<Vector3>& verts, std::vector<std::uint32_t>& idx);
/// Appends triangles given in local space, mapped by `m` (winding kept under mirroring scales).
void AppendMapped(const Matrix4x4& m, const std::vector<Vector3>& local, const std::vector<std::uint32_t>& localIdx,
                  std::vector<Vector3>& verts, std::vector<std::uint32_t>& idx);

}  // namespace engine::detail
