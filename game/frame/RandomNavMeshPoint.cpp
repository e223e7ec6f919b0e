/*
 * Draws random points on the navigation mesh by picking a triangle with a chance proportional to
 * its area, then a uniform point inside it. Draws by area type first call Rebuild, which takes a
 * new triangulation only when the engine's version number has changed, and then read a cache of
 * triangle areas grouped by type. Draws over the whole mesh or over reachable triangles use the
 * mesh as it stands. The state is static, and random numbers pass through Range, so a test can
 * script them.
 */
#include "game/frame/RandomNavMeshPoint.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace Frame {

using namespace engine;

namespace {

// While this is empty, Range falls back to the global generator.
std::function<float(float, float)>& Source() {
    static std::function<float(float, float)> source;
    return source;
}

// The triangulation is the same until a surface changes, so it is kept per mesh version.
std::uint64_t& BuiltVersion() {
    static std::uint64_t version = 0;
    return version;
}

// The triangles' areas and, per area type, its triangles with their areas: computed once per
// mesh (every draw recomputed them all).
struct AreaCache {
    struct OfType {
        std::vector<int> candidates;
        std::vector<float> areas;
        float total = 0.f;
    };
    std::uint64_t meshVersion = ~0ull;
    // Address and length of nav.areas when the cache was filled. Together with the mesh version
    // they reveal that the triangulation was replaced.
    const int* areasData = nullptr;
    std::size_t areasSize = 0;
    std::vector<float> area;
    std::map<int, OfType> byType;
};

AreaCache& Areas() {
    static AreaCache cache;
    const auto& nav = RandomNavMeshPoint::nav;
    if (cache.meshVersion != RandomNavMeshPoint::mesh.version() || cache.areasData != nav.areas.data() ||
        cache.areasSize != nav.areas.size()) {
        cache.meshVersion = RandomNavMeshPoint::mesh.version();
        cache.areasData = nav.areas.data();
        cache.areasSize = nav.areas.size();
        // The per-type lists hold old indices and areas, so they are dropped here, and OfType
        // refills each on demand.
        cache.byType.clear();
        const int n = static_cast<int>(RandomNavMeshPoint::mesh.GetTriangles(0).size() / 3);
        cache.area.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) cache.area[static_cast<std::size_t>(i)] = RandomNavMeshPoint::GetTriangleArea(i);
    }
    return cache;
}

float CachedArea(int idx) {
    const AreaCache& c = Areas();
    // An index outside the cache counts as area 0 and so adds no weight to a draw.
    return idx >= 0 && static_cast<std::size_t>(idx) < c.area.size() ? c.area[static_cast<std::size_t>(idx)] : 0.f;
}

const AreaCache::OfType& OfType(int areaType) {
    AreaCache& c = Areas();
    auto it = c.byType.find(areaType);
    if (it != c.byType.end()) return it->second;
    AreaCache::OfType t;
    const auto& nav = RandomNavMeshPoint::nav;
    const int n = static_cast<int>(nav.areas.size());
    for (int i = 0; i < n; ++i) {
        if (nav.areas[static_cast<std::size_t>(i)] != areaType) continue;
        const float a = CachedArea(i);
        t.candidates.push_back(i);
        t.areas.push_back(a);
        t.total += a;
    }
    // A std::map keeps references to its elements valid while others are added, so the returned
    // reference holds until Areas clears the map.
    return c.byType.emplace(areaType, std::move(t)).first->second;
}

bool ValidTriangle(int idx) {
    const auto& tris = RandomNavMeshPoint::mesh.GetTriangles(0);
    // Tests the position of the third corner: with 6 indices, triangle 1 ends at 5 and passes,
    // while triangle 2 would end at 8 and fails.
    return idx >= 0 && static_cast<std::size_t>(idx) * 3 + 2 < tris.size();
}

}  // namespace

void RandomNavMeshPoint::SetRandomSource(std::function<float(float, float)> source) { Source() = std::move(source); }

float RandomNavMeshPoint::Range(float min, float max) {
    return Source() ? Source()(min, max) : Random::Range(min, max);
}

void RandomNavMeshPoint::Rebuild() {
    const std::uint64_t version = NavMesh::triangulationVersion();
    if (version == BuiltVersion()) return;
    nav = NavMesh::CalculateTriangulation();
    mesh.Clear();
    mesh.SetVertices(nav.vertices);
    mesh.SetTriangles(std::vector<std::uint32_t>(nav.indices.begin(), nav.indices.end()));
    BuiltVersion() = version;
}

void RandomNavMeshPoint::Awake() {
    // Forgets the last built version, so that Rebuild takes a fresh triangulation unless the
    // engine's own version is 0.
    BuiltVersion() = 0;
    Rebuild();
    totalArea = 0.f;
    const int n = static_cast<int>(mesh.GetTriangles(0).size() / 3);
    for (int i = 0; i < n; ++i) totalArea += GetTriangleArea(i);
}

float RandomNavMeshPoint::GetTriangleArea(int idx) {
    if (!ValidTriangle(idx)) return 0.f;
    const auto& tris = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    const Vector3& A = v[tris[3 * static_cast<std::size_t>(idx)]];
    const Vector3& B = v[tris[3 * static_cast<std::size_t>(idx) + 1]];
    const Vector3& C = v[tris[3 * static_cast<std::size_t>(idx) + 2]];
    const float a = glm::length(C - A), b = glm::length(C - B), c = glm::length(B - A);
    // Heron's formula needs only the side lengths: for sides 3, 4 and 5, s is 6 and the product 6
    // * 3 * 2 * 1 is 36, which gives an area of 6.
    const float s = (a + b + c) / 2.f;
    // Rounding can make the product of a sliver slightly negative; its area is then 0.
    const float q = s * (s - a) * (s - b) * (s - c);
    return q > 0.f ? std::sqrt(q) : 0.f;
}

Vector3 RandomNavMeshPoint::GetRandomPointOnTriangle(int idx) {
    if (!ValidTriangle(idx)) {
        Debug::LogError("RandomNavMeshPoint: no triangle " + std::to_string(idx) + " on the navigation mesh");
        return Vector3(0.f);
    }
    const auto& tris = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    const Vector3& A = v[tris[3 * static_cast<std::size_t>(idx)]];
    const Vector3& B = v[tris[3 * static_cast<std::size_t>(idx) + 1]];
    const Vector3& C = v[tris[3 * static_cast<std::size_t>(idx) + 2]];
    const float r1 = Range(0.f, 1.f);
    const float r2 = Range(0.f, 1.f);
    // P covers the parallelogram with corners A, B, C and A + C - B evenly. The triangle is the
    // half where r2 <= r1.
    const Vector3 P = A + r1 * (B - A) + r2 * (C - B);
    // Seen from above, in x and z, l1 and l2 are the weights of A and B, and the rest up to 1 is
    // the weight of C. P lies inside when none of the three is negative.
    const float d = (B.z - C.z) * (A.x - C.x) + (C.x - B.x) * (A.z - C.z);
    bool inside;
    if (d != 0.f) {
        const float l1 = ((B.z - C.z) * (P.x - C.x) + (C.x - B.x) * (P.z - C.z)) / d;
        const float l2 = ((C.z - A.z) * (P.x - C.x) + (A.x - C.x) * (P.z - C.z)) / d;
        inside = l1 >= 0.f && l2 >= 0.f && 1.f - l1 - l2 >= 0.f;
    } else {
        inside = r2 <= r1;  // a triangle seen edge-on from above: the same condition, without 0/0
    }
    // Reflecting through the middle of A-C maps the outer half onto the triangle and keeps the
    // density even. For r1 = 0.2 and r2 = 0.7, P is 0.8A - 0.5B + 0.7C, and the result is 0.2A +
    // 0.5B + 0.3C.
    return inside ? P : A + C - P;
}

Vector3 RandomNavMeshPoint::GetRandomPointOnNavMesh(int areaType) {
    Rebuild();
    const AreaCache::OfType& of = OfType(areaType);
    const std::vector<int>& candidates = of.candidates;
    const std::vector<float>& areas = of.areas;
    // Each candidate owns a stretch of this range as long as its area. With areas 2, 1 and 3, r =
    // 2.5 passes the first sum 2 and stops at the second, 3.
    const float r = Range(0.f, of.total);
    float partial = 0.f;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        partial += areas[k];
        if (r <= partial) return GetRandomPointOnTriangle(candidates[k]);
    }
    // Rounding left r past the last sum: it belongs to the last candidate.
    if (!candidates.empty()) return GetRandomPointOnTriangle(candidates.back());
    return Vector3(0.f);
}

int RandomNavMeshPoint::GetRandomTriangleOnNavMesh() {
    const auto& tris = mesh.GetTriangles(0);
    if (tris.size() < 3) return 0;
    float r = Range(0.f, totalArea);
    const int n = static_cast<int>(tris.size() / 3);
    for (int i = 0; i < n; ++i) {
        // Counting down makes the same choice as a running sum: with areas 2 and 4, r = 3 leaves 1
        // and then -3, so index 1 is returned.
        r -= CachedArea(i);
        if (r <= 0.f) return i;
    }
    return 0;
}

int RandomNavMeshPoint::GetRandomConnectedTriangleOnNavMesh(const Vector3& p) {
    const auto& tris = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    const int n = static_cast<int>(tris.size() / 3);
    std::vector<int> candidates;
    float sum = 0.f;
    NavMeshPath path;
    for (int i = 0; i < n; ++i) {
        path.ClearCorners();
        const Vector3& A = v[tris[3 * static_cast<std::size_t>(i)]];
        // A triangle counts as reachable when its first corner is; a partial path does not
        // qualify. This runs one path search per triangle, so the cost grows with the mesh.
        if (NavMesh::CalculatePath(p, A, NavMesh::AllAreas, path) &&
            path.status() == NavMeshPathStatus::PathComplete) {
            candidates.push_back(i);
            sum += CachedArea(i);
        }
    }
    float r = Range(0.f, sum);
    for (int i : candidates) {
        r -= CachedArea(i);
        if (r <= 0.f) return i;
    }
    return 0;
}

Vector3 RandomNavMeshPoint::GetConnectedPointOnNavMesh(const Vector3& startingPoint) {
    return GetRandomPointOnTriangle(GetRandomConnectedTriangleOnNavMesh(startingPoint));
}

Vector3 RandomNavMeshPoint::SearchRandomPointOnNavMesh(int areaType, const std::function<bool(const Vector3&)>& accept,
                                                      const std::function<float(const Vector3&)>& score) {
    Vector3 best(0.f);
    float bestScore = -Mathf::Infinity;
    for (int i = 0; i < kMaxSearchDraws; ++i) {
        // A draw takes three random numbers when the type has triangles, one for the triangle and
        // two for the point, so a search uses at most 90.
        const Vector3 p = GetRandomPointOnNavMesh(areaType);
        if (accept(p)) return p;
        const float s = score(p);
        // The first rejected draw is kept whatever its score, so the result is a drawn point even
        // if every score is minus infinity. On equal scores the earlier draw stays.
        if (i == 0 || s > bestScore) {
            best = p;
            bestScore = s;
        }
    }
    return best;
}

}  // namespace Frame
