#pragma once
// The runtime navigation data of one surface: its Detour mesh (tiles of polygons and the
// off-mesh links that start in them), a query object, the crowd that moves its agents, and
// the mapping from our 32 area bits onto Detour's 16 polygon flag bits.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

/// A link as baked into the mesh, in world space: its id, its ends (put on the mesh), the
/// radius its ends connect within, its direction and area.
struct NavLinkBake {
    std::uint32_t id = 0;
    Vector3 start{0.f};
    Vector3 end{0.f};
    float radius = 0.5f;
    bool bidirectional = true;
    int area = NavAreas::Walkable;

    bool operator==(const NavLinkBake&) const = default;
};

class NavMeshData {
public:
    using PolyRef = std::uint32_t;

    /// Capacity of the crowd; more agents on one surface are refused with an error.
    static constexpr int kMaxAgents = 128;
    /// Largest agent radius the crowd plans for.
    static constexpr float kMaxAgentRadius = 1.f;

    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    /// Makes the Detour mesh from built tiles; false with `error` set on failure.
    bool Init(NavTiledMesh mesh, std::string& error);

    /// Replaces the set of links. Only tiles whose links changed are rebuilt, keeping the
    /// references of their ground polygons. Returns true when any tile was rebuilt.
    bool SetLinks(const std::vector<NavLinkBake>& links);
    /// Switches a baked link on or off (a flag change, no rebuild).
    void SetLinkActive(std::uint32_t id, bool active);
    /// True when the link is baked into this mesh with at least its start on a polygon tile.
    bool HasLink(std::uint32_t id) const { return linkRefs_.count(id) != 0; }
    /// True when some tile of this mesh holds the point (x and z) within its height range.
    bool TileHolds(const Vector3& p) const;

    /// Detour include flags that pass exactly the areas of `areaMask` present here.
    std::uint16_t IncludeFlags(std::uint32_t areaMask) const;
    /// Sets `filter` to pass the areas of `areaMask`.
    void FillFilter(std::uint32_t areaMask, dtQueryFilter& filter) const;
    /// The crowd's filter slot for `areaMask` (made on first use; slot 0 passes all areas).
    int CrowdFilterIndex(std::uint32_t areaMask);

    /// Nearest point of a polygon of `areaMask` to `p` inside the box `p` ± `halfExtents`, by
    /// true 3D distance. False when none.
    bool Nearest(const Vector3& p, const Vector3& halfExtents, std::uint32_t areaMask, PolyRef& ref, Vector3& point,
                 float& distance) const;
    /// True when `ref` is one of this mesh's link polygons.
    bool IsLinkPoly(PolyRef ref) const;
    /// Area index of a polygon.
    int AreaOf(PolyRef ref) const;

    /// Appends this mesh's ground polygons as upward-facing triangles.
    void AppendTriangulation(NavMeshTriangulation& out) const;

    /// The Detour mesh.
    dtNavMesh* nav() const { return nav_; }
    /// A query object for this mesh (main thread only).
    dtNavMeshQuery* query() const { return query_; }
    /// The crowd that moves this surface's agents.
    dtCrowd* crowd() const { return crowd_; }
    /// Takes an agent out of the crowd. One crossing a link is parked until the crossing ends:
    /// Detour keeps a crossing with its slot, and the next agent given the slot would finish it.
    void ReleaseAgent(int idx);
    /// Removes the parked agents whose crossing has ended; run after each crowd update.
    void RemoveFinishedCrossings();
    /// The step height the surface was built for.
    float walkableClimb() const { return mesh_.walkableClimb; }
    /// The agent height the surface was built for.
    float walkableHeight() const { return mesh_.walkableHeight; }
    /// The agent radius the surface was built for.
    float agentRadius() const { return mesh_.walkableRadius; }
    /// Ground polygons over all tiles.
    int polygonCount() const;
    /// Tiles that hold polygons.
    int tileCount() const { return static_cast<int>(mesh_.tiles.size()); }

private:
    void AssignSlots();
    void RefreshCrowdFilters();
    bool RebuildTile(std::size_t tileIndex);
    std::uint16_t FlagsForArea(int area) const;

    NavTiledMesh mesh_;
    float boundsMin_[3] = {0, 0, 0};
    float boundsMax_[3] = {0, 0, 0};
    dtNavMesh* nav_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<int> parked_;  // released agents still crossing a link
    std::vector<std::uint32_t> tileRefs_;  // per tile of mesh_
    std::map<std::pair<int, int>, std::size_t> tileAt_;
    std::vector<std::vector<NavLinkBake>> tileLinks_;  // links starting in each tile, by id
    std::vector<std::vector<std::uint32_t>> tileBakedIds_;  // links baked into each tile
    std::map<std::uint32_t, PolyRef> linkRefs_;
    std::map<std::uint32_t, bool> linkActive_;
    std::array<int, NavAreas::Count> slotOfArea_{};
    int slotCount_ = 0;
    std::vector<std::uint32_t> crowdMasks_;  // by crowd filter slot
    bool warnedSlots_ = false;
    bool warnedFilters_ = false;
};

}  // namespace engine
