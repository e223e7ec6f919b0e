/*
 * Turns the object tree under a surface into a navigation mesh and hands it to the navigation
 * system. CollectFrom walks the active hierarchy depth first, carrying the current area downwards,
 * and appends world-space triangles to one NavBuildGeometry, which BuildNavMesh passes to
 * BuildNavTiles before wrapping the tiles in a NavMeshData. Replacing the old mesh is bracketed by
 * BeforeSurfaceRebuild and AfterSurfaceRebuild, so agents let go of it before it is freed.
 * Enabling and disabling only register or unregister the surface; the mesh stays in data_.
 */
#include "engine/nav/NavMeshSurface.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geom/MeshFilter.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// The system later turns an area into a bit of a 32-bit mask, so the index must fit: 31 passes,
// while -1 and 32 warn and fall back.
int CheckedArea(int area, const std::string& where) {
    if (area >= 0 && area < NavAreas::Count) return area;
    Debug::LogWarning("Navigation area " + std::to_string(area) + " on '" + where +
                      "' is outside 0-31; it is built as walkable");
    return NavAreas::Walkable;
}

// Convex colliders enclose solid volume; a triangle mesh collider is a bare surface.
bool IsSolid(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c) || dynamic_cast<const SphereCollider*>(&c) ||
        dynamic_cast<const CapsuleCollider*>(&c))
        return true;
    const auto* mesh = dynamic_cast<const MeshCollider*>(&c);
    return mesh && mesh->convex();
}

void CollectFrom(const GameObject& go, int area, const NavMeshSurface& surface, NavBuildGeometry& out,
                 std::vector<Vector3>& verts, std::vector<std::uint32_t>& tris) {
    // Returning here also skips the child loop at the end, so an inactive object takes its whole
    // subtree out of the build.
    if (!go.activeInHierarchy()) return;
    if (const auto* mod = go.GetComponent<NavMeshModifier>(); mod && mod->enabled()) {
        if (mod->ignoreFromBuild) return;
        // `area` is passed by value: the override reaches the descendants, where a nearer modifier
        // can replace it, but not the siblings.
        if (mod->overrideArea) area = CheckedArea(mod->area, go.name());
    }
    // The layer filters this object's own geometry only; its children are still visited. The range
    // test comes first because shifting by a negative count or by 32 is undefined.
    const bool layerCounts = go.layer() >= 0 && go.layer() < 32 && ((surface.layerMask >> go.layer()) & 1);
    if (layerCounts && surface.useGeometry == NavMeshCollectGeometry::PhysicsColliders) {
        for (const Collider* c : go.GetComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger()) continue;
            verts.clear();
            tris.clear();
            c->AppendWorldTriangles(verts, tris);
            out.Append(verts, tris, area, IsSolid(*c));
        }
    } else if (layerCounts) {
        if (const auto* mf = go.GetComponent<MeshFilter>(); mf && mf->sharedMesh()) {
            const Mesh& mesh = *mf->sharedMesh();
            const Matrix4x4 m = go.transform().localToWorldMatrix();
            verts.clear();
            for (const Vector3& v : mesh.vertices()) verts.push_back(Vector3(m * Vector4(v, 1.f)));
            // The indices are copied into the scratch buffer, so the swap below turns (0, 1, 2)
            // into (0, 2, 1) without touching the shared mesh.
            tris = mesh.triangles();
            // A mirroring transform turns the faces inside out; turn them back.
            if (glm::determinant(Matrix4x4(m)) < 0.f)
                for (std::size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
            out.Append(verts, tris, area);
        }
    }
    for (const Transform* child : go.transform().children())
        CollectFrom(child->gameObject(), area, surface, out, verts, tris);
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::CollectGeometry(NavBuildGeometry& out) const {
    std::vector<Vector3> verts;
    std::vector<std::uint32_t> tris;
    CollectFrom(gameObject(), CheckedArea(defaultArea, name()), *this, out, verts, tris);
}

bool NavMeshSurface::BuildNavMesh() {
    // Set before the outcome is known, so a surface with nothing to build is not tried again by
    // each refresh of the system.
    buildAttempted_ = true;
    NavBuildGeometry geometry;
    CollectGeometry(geometry);
    NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.voxelSize = voxelSize;
    settings.minRegionArea = minRegionArea;

    std::unique_ptr<NavMeshData> built;
    NavTiledMesh tiles;
    std::string error;
    if (BuildNavTiles(geometry, settings, tiles, error)) {
        built = std::make_unique<NavMeshData>();
        // A failed Init leaves `built` null just as failed tiles do, so one warning serves both.
        if (!built->Init(std::move(tiles), error)) built.reset();
    }
    if (!built) Debug::LogWarning("NavMeshSurface '" + name() + "' built no navigation mesh: " + error);

    NavMeshSystem* system = World::Current().FindSystem<NavMeshSystem>();
    const bool live = isActiveAndEnabled();
    // Has to run while data_ still holds the old mesh: agents are matched by that pointer, and the
    // next assignment frees it. A failed build replaces the old mesh with null too.
    if (system && live) system->BeforeSurfaceRebuild(*this);
    data_ = std::move(built);
    if (live) World::Current().GetSystem<NavMeshSystem>().AfterSurfaceRebuild(*this);
    return data_ != nullptr;
}

void NavMeshSurface::Start() {
    if (!buildAttempted_) BuildNavMesh();
}

void NavMeshSurface::OnEnable() { World::Current().GetSystem<NavMeshSystem>().AddSurface(*this); }

void NavMeshSurface::OnDisable() {
    if (auto* system = World::Current().FindSystem<NavMeshSystem>()) system->RemoveSurface(*this);
}

}  // namespace engine
