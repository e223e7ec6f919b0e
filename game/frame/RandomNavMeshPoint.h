#pragma once
// Random points on the scene's navigation mesh, uniform over the surface: a triangle is
// picked with probability proportional to its area, then a point inside it. The state is
// static (one copy for the program); a component computes it at creation.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geom/Mesh.h"
#include "engine/nav/NavTypes.h"

namespace Frame {

class RandomNavMeshPoint : public engine::Component {
public:
    /// The last triangulation of the navigation mesh.
    static inline engine::NavMeshTriangulation nav;
    /// A mesh built from `nav`: its corners and its index list.
    static inline engine::Mesh mesh;
    /// Sum of the areas of all triangles, computed at creation.
    static inline float totalArea = 0.f;

    /// Most draws that one search for a point meeting a condition makes.
    static constexpr int kMaxSearchDraws = 30;

    /// A point of a triangle of area `areaType`; the zero vector when no triangle has it.
    static engine::Vector3 GetRandomPointOnNavMesh(int areaType);
    /// A uniform point inside triangle `idx` of `mesh`.
    static engine::Vector3 GetRandomPointOnTriangle(int idx);
    /// Area of triangle `idx` of `mesh`.
    static float GetTriangleArea(int idx);
    /// An area-weighted triangle over all of `mesh`.
    static int GetRandomTriangleOnNavMesh();
    /// An area-weighted triangle among those a complete path from `p` reaches.
    static int GetRandomConnectedTriangleOnNavMesh(const engine::Vector3& p);
    /// A point of a triangle reachable from `startingPoint`.
    static engine::Vector3 GetConnectedPointOnNavMesh(const engine::Vector3& startingPoint);

    /// Draws points of `areaType` until one passes `accept`, at most kMaxSearchDraws times; when
    /// none passes, returns the draw with the highest `score`.
    static engine::Vector3 SearchRandomPointOnNavMesh(int areaType,
                                                      const std::function<bool(const engine::Vector3&)>& accept,
                                                      const std::function<float(const engine::Vector3&)>& score);

    /// Replaces the source of uniform floats in [min, max] (both ends included); empty restores
    /// the global generator. For tests.
    static void SetRandomSource(std::function<float(float min, float max)> source);

    void Awake() override;

private:
    static void Rebuild();
    static float Range(float min, float max);
};

}  // namespace Frame
