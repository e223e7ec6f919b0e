/*
 * Turns a triangle soup into a tiled navigation mesh with Recast. NavBuildGeometry::Append gathers
 * the meshes, and BuildNavTiles answers from a process-wide list of earlier bakes or hands over to
 * BakeNavTiles. That derives the voxel settings, sorts the triangles into the tiles they touch and
 * runs BuildTile on each, which copies Recast's result into plain vectors. Failures come back as
 * false with a text in error; inside BuildTile, false without a text only means an empty tile. The
 * list of kept bakes is the only state shared between calls and is guarded by a mutex, which is
 * not held while baking.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/nav/NavTypes.h"

namespace engine {
namespace {

// Recast objects must go back through Recast's own free functions. These deleters let unique_ptr
// do that on the many early returns below.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast's area 0 means "nothing to walk on", so our index i travels as i + 1.
unsigned char ToRecastArea(int area) {
    // Tested before the range check, so a blocked area stays blocked, while an unknown index falls
    // back to walkable ground.
    if (area == NavAreas::NotWalkable) return RC_NULL_AREA;
    if (area < 0 || area >= NavAreas::Count) area = NavAreas::Walkable;
    // Index 19 travels as 20, and BuildTile subtracts the 1 again. Recast stores a span's area in
    // 6 bits, so NavAreas::Count must not grow beyond 63.
    return static_cast<unsigned char>(area + 1);
}

constexpr int kMaxTiles = 1 << 14;  // more is a scene error (geometry far apart under one surface)

}  // namespace

// Adds one mesh to the shared buffers. Indices are shifted by the vertices already present: after
// 100 vertices, a local index 2 becomes 102. Each kept triangle adds one entry to areas and one to
// solids, and those two must stay in step with the index triples because the baker looks them up
// by triangle number.
void NavBuildGeometry::Append(const std::vector<Vector3>& verts, const std::vector<std::uint32_t>& tris, int area,
                              bool solid) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Each solid gets a group number of its own so that FillSolids can tell neighbouring solids
    // apart; -1 marks an open surface.
    const int group = solid ? solidCount++ : -1;
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    const std::size_t n = tris.size() / 3;
    for (std::size_t t = 0; t < n; ++t) {
        const std::uint32_t a = tris[3 * t], b = tris[3 * t + 1], c = tris[3 * t + 2];
        // Checked before the shift, since a bad local index could otherwise land on a vertex of
        // another mesh. The triangle is skipped as a whole.
        if (a >= verts.size() || b >= verts.size() || c >= verts.size()) continue;
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
        areas.push_back(area);
        solids.push_back(group);
    }
}

namespace {

// Mixes units: cs and ch are world sizes of a voxel, slope is in degrees, walkableHeight and
// walkableClimb count cells of ch, the tile size, border and radius count cells of cs, and the
// region limits count cells by area.
struct TileConfig {
    float cs, ch;
    int tileSize, border;
    int walkableHeight, walkableClimb, walkableRadius;
    int minRegion, mergeRegion;
    float slope;
};

// Builds one tile from the triangles that touch it (border included). False with an empty
// error means the tile simply holds nothing walkable.
// Fills every column a solid covers from its lowest to its highest point. Merging keeps the
// walkable flag of the solid's top face, and swallows whatever lies inside.
bool FillSolids(rcContext& ctx, rcHeightfield& solid, const TileConfig& cfg, const float* hbmin, const float* hbmax,
                const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<int>& groups) {
    // Reduces the per-triangle group list to the distinct solids in this tile, so each is filled
    // once.
    std::vector<int> ids(groups);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const int nverts = static_cast<int>(verts.size() / 3);
    std::vector<int> groupTris;
    for (int id : ids) {
        if (id < 0) continue;
        groupTris.clear();
        for (std::size_t t = 0; t < groups.size(); ++t)
            if (groups[t] == id) groupTris.insert(groupTris.end(), tris.begin() + static_cast<long>(3 * t),
                                                  tris.begin() + static_cast<long>(3 * t + 3));
        const int n = static_cast<int>(groupTris.size() / 3);
        std::vector<unsigned char> marks(static_cast<std::size_t>(n), 1);
        // The solid is voxelised alone into a field with the same grid and bounds as the target,
        // so column (x, y) means the same place in both. Only the span heights are read back, so
        // the marks on its triangles do not matter.
        std::unique_ptr<rcHeightfield, HeightfieldDeleter> shell(rcAllocHeightfield());
        if (!shell || !rcCreateHeightfield(&ctx, *shell, solid.width, solid.height, hbmin, hbmax, cfg.cs, cfg.ch))
            return false;
        if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, groupTris.data(), marks.data(), n, *shell, 0))
            return false;
        for (int y = 0; y < shell->height; ++y)
            for (int x = 0; x < shell->width; ++x) {
                const rcSpan* s = shell->spans[x + y * shell->width];
                if (!s) continue;
                // A box may leave a bottom span 0-1 and a top span 9-10 in a column; the loop
                // widens them to a single range 0-10.
                unsigned int lo = s->smin, hi = s->smax;
                for (; s; s = s->next) {
                    lo = std::min<unsigned int>(lo, s->smin);
                    hi = std::max<unsigned int>(hi, s->smax);
                }
                // The filler itself is unwalkable. Where its top meets a walkable span within
                // walkableClimb cells, the merge keeps that span's area, so the top of a solid can
                // still be walked on.
                if (!rcAddSpan(&ctx, solid, x, y, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi),
                               RC_NULL_AREA, cfg.walkableClimb))
                    return false;
            }
    }
    return true;
}

// Runs the Recast stages in their fixed order, each reading what the one before produced. The
// areas array is changed on the way, so the caller has to refill it for every tile.
bool BuildTile(const TileConfig& cfg, const float* tbmin, const float* tbmax, const std::vector<float>& verts,
               const std::vector<int>& tris, std::vector<unsigned char>& areas, const std::vector<int>& groups,
               NavPolyMesh& out, std::string& error) {
    // Recast's own logging and timers are off; the error text is all that a caller learns.
    rcContext ctx(false);
    const int ntris = static_cast<int>(tris.size() / 3);
    const int nverts = static_cast<int>(verts.size() / 3);
    // The field is wider than the tile by the border on all four sides but not in height. With 64
    // cells and a border of 5 it measures 74 by 74.
    float hbmin[3] = {tbmin[0] - cfg.border * cfg.cs, tbmin[1], tbmin[2] - cfg.border * cfg.cs};
    float hbmax[3] = {tbmax[0] + cfg.border * cfg.cs, tbmax[1], tbmax[2] + cfg.border * cfg.cs};
    const int size = cfg.tileSize + 2 * cfg.border;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, hbmin, hbmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the heightfield";
        return false;
    }
    // Steep triangles lose their area but are still rasterised below, so they remain as obstacles.
    rcClearUnwalkableTriangles(&ctx, cfg.slope, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "rasterisation failed";
        return false;
    }
    // Must follow the rasterising, whose walkable top faces it merges with, and come before the
    // filters, which would otherwise find headroom inside hollow solids.
    if (!FillSolids(ctx, *solid, cfg, hbmin, hbmax, verts, tris, groups)) {
        error = "solid fill failed";
        return false;
    }
    // The first filter can make spans walkable, such as a kerb low enough to climb, while the
    // other two only take walkability away. Run last, it could bring back spans that the ledge
    // filter had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "compaction failed";
        return false;
    }
    // The compact field holds all that the later stages need, so the larger heightfield is
    // released early.
    solid.reset();
    // Shrinks the walkable ground by the agent's radius, so that later a path can treat the agent
    // as a point.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "erosion failed";
        return false;
    }
    // Regions grow from the distance field, so it comes first. Passing the border keeps the
    // surrounding cells out of the tile's polygons.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, cfg.border, cfg.minRegion, cfg.mergeRegion)) {
        error = "region build failed";
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    // The longest allowed edge is 12 world units, given in cells: 48 for a voxel size of 0.25.
    if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.f / cfg.cs), *cset,
                                  RC_CONTOUR_TESS_WALL_EDGES)) {
        error = "contour build failed";
        return false;
    }
    // Leaves error empty on purpose, as does the polygon check below: the caller then skips this
    // tile and goes on.
    if (cset->nconts == 0) return false;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    // out.nvp is an input here, the largest vertex count per polygon, so the tile passed in must
    // already carry a usable value.
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, out.nvp, *pmesh)) {
        error = "polygon build failed";
        return false;
    }
    if (pmesh->npolys == 0) return false;
    // Polygons refer to vertices by 16-bit index, and 0xffff is the mark for no vertex.
    if (pmesh->nverts >= 0xffff) {
        error = "too many vertices in one tile";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.cs * 6.f, cfg.ch, *dmesh)) {
        error = "detail build failed";
        return false;
    }

    out.nvp = pmesh->nvp;
    out.nverts = pmesh->nverts;
    out.verts.assign(pmesh->verts, pmesh->verts + 3 * pmesh->nverts);
    out.npolys = pmesh->npolys;
    // Each polygon takes 2 * nvp values, first its vertices and then its neighbours; with nvp = 6,
    // ten polygons fill 120.
    out.polys.assign(pmesh->polys, pmesh->polys + 2 * pmesh->nvp * pmesh->npolys);
    out.areas.resize(static_cast<std::size_t>(pmesh->npolys));
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Undoes the shift of ToRecastArea, with the same fallback for values out of range.
        const int a = static_cast<int>(pmesh->areas[i]) - 1;
        out.areas[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(a >= 0 && a < NavAreas::Count ? a : NavAreas::Walkable);
    }
    out.detailMeshes.assign(dmesh->meshes, dmesh->meshes + 4 * dmesh->nmeshes);
    out.ndetailVerts = dmesh->nverts;
    out.detailVerts.assign(dmesh->verts, dmesh->verts + 3 * dmesh->nverts);
    out.ndetailTris = dmesh->ntris;
    out.detailTris.assign(dmesh->tris, dmesh->tris + 4 * dmesh->ntris);
    for (int k = 0; k < 3; ++k) {
        // These bounds are those of the tile without its border, because Recast takes the border
        // off again when it builds the contours.
        out.bmin[k] = pmesh->bmin[k];
        out.bmax[k] = pmesh->bmax[k];
    }
    return true;
}

}  // namespace

static bool BakeNavTiles(const NavBuildGeometry& geometry, const NavBuildSettings& settings, NavTiledMesh& out,
                  std::string& error) {
    out = NavTiledMesh{};
    const int ntris = geometry.triangleCount();
    if (ntris == 0 || geometry.vertices.empty()) {
        error = "no geometry";
        return false;
    }

    const float radius = std::max(0.f, settings.agentRadius);
    TileConfig cfg{};
    // Without an explicit voxel size, a third of the radius is used but no less than 0.05: radius
    // 0.3 gives 0.1, radius 0.1 gives 0.05.
    cfg.cs = settings.voxelSize > 0.f ? settings.voxelSize : std::max(radius / 3.f, 0.05f);
    cfg.ch = cfg.cs * 0.5f;
    // Recast needs at least three cells of headroom, so very low agents are raised to that.
    const float height = std::max(settings.agentHeight, cfg.ch * 3.f);
    const float climb = std::max(0.f, settings.agentClimb);
    cfg.tileSize = std::clamp(settings.tileSize, 16, 1024);
    // Height and radius round up and climb rounds down, so voxels never let an agent through where
    // its real size would not fit. With a voxel of 0.25, height 2, climb 0.4 and radius 0.5 become
    // 16, 3 and 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cfg.cs));
    // Erosion also eats inward from the outer edge of the field, by the radius. The border absorbs
    // that and leaves 3 cells to spare, so neighbouring tiles agree along their seam.
    cfg.border = cfg.walkableRadius + 3;
    cfg.minRegion = static_cast<int>(std::max(0.f, settings.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegion = 400;
    cfg.slope = settings.agentSlope;

    std::vector<float> verts(geometry.vertices.size() * 3);
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        verts[3 * i] = geometry.vertices[i].x;
        verts[3 * i + 1] = geometry.vertices[i].y;
        verts[3 * i + 2] = geometry.vertices[i].z;
    }

    // Bounds of the used vertices. The height range is padded so that a link end a little above
    // a flat floor still lies inside its tile (Detour drops links that start outside).
    float bmin[3] = {INFINITY, INFINITY, INFINITY};
    float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    // Goes through the indices, so vertices that no triangle uses cannot stretch the grid.
    for (std::uint32_t idx : geometry.indices)
        for (std::size_t k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], verts[3 * idx + k]);
            bmax[k] = std::max(bmax[k], verts[3 * idx + k]);
        }
    bmin[1] -= climb + cfg.ch;
    bmax[1] += height;

    const float tw = static_cast<float>(cfg.tileSize) * cfg.cs;
    // The extra 1 covers the remainder: tiles 16 wide over a width of 40 give 3.
    const int ntx = static_cast<int>(std::floor((bmax[0] - bmin[0]) / tw)) + 1;
    const int nty = static_cast<int>(std::floor((bmax[2] - bmin[2]) / tw)) + 1;

    // Bin the triangles into the tiles they touch, border included.
    const float reach = static_cast<float>(cfg.border) * cfg.cs;
    // Only touched tiles get an entry, so gaps cost nothing, and the ordered keys fix the order of
    // the output tiles.
    std::map<std::pair<int, int>, std::vector<int>> bins;
    for (int t = 0; t < ntris; ++t) {
        float tmin[2] = {INFINITY, INFINITY}, tmax[2] = {-INFINITY, -INFINITY};
        for (int c = 0; c < 3; ++c) {
            const Vector3& v = geometry.vertices[geometry.indices[static_cast<std::size_t>(3 * t + c)]];
            tmin[0] = std::min(tmin[0], v.x);
            tmax[0] = std::max(tmax[0], v.x);
            tmin[1] = std::min(tmin[1], v.z);
            tmax[1] = std::max(tmax[1], v.z);
        }
        // Widening by the reach puts a triangle near a seam into both tiles. With tiles of 16 and
        // a reach of 1.25, one spanning 14 to 15 goes into tiles 0 and 1.
        const int x0 = std::max(0, static_cast<int>(std::floor((tmin[0] - reach - bmin[0]) / tw)));
        const int x1 = std::min(ntx - 1, static_cast<int>(std::floor((tmax[0] + reach - bmin[0]) / tw)));
        const int y0 = std::max(0, static_cast<int>(std::floor((tmin[1] - reach - bmin[2]) / tw)));
        const int y1 = std::min(nty - 1, static_cast<int>(std::floor((tmax[1] + reach - bmin[2]) / tw)));
        // Checked before the bins are filled, so one huge triangle cannot use up memory first.
        // Tiles that already have a bin count again, which makes the sum an upper bound, and long
        // long keeps the product from overflowing.
        if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) + static_cast<long long>(bins.size()) > kMaxTiles) {
            error = "surface too large for its voxel size";
            return false;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) bins[{x, y}].push_back(t);
    }

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<int> groups;
    for (auto& [key, list] : bins) {
        tris.clear();
        areas.clear();
        groups.clear();
        for (int t : list) {
            const auto ut = static_cast<std::size_t>(t);
            // Geometry without a solids entry for a triangle is treated as open surface.
            groups.push_back(ut < geometry.solids.size() ? geometry.solids[ut] : -1);
            for (int c = 0; c < 3; ++c)
                tris.push_back(static_cast<int>(geometry.indices[static_cast<std::size_t>(3 * t + c)]));
            areas.push_back(ToRecastArea(geometry.areas[static_cast<std::size_t>(t)]));
        }
        // Tiles share the same height range and differ only in x and z, measured from the common
        // origin.
        const float tbmin[3] = {bmin[0] + key.first * tw, bmin[1], bmin[2] + key.second * tw};
        const float tbmax[3] = {tbmin[0] + tw, bmax[1], tbmin[2] + tw};
        NavPolyMesh tile;
        tile.tileX = key.first;
        tile.tileY = key.second;
        std::string tileError;
        if (!BuildTile(cfg, tbmin, tbmax, verts, tris, areas, groups, tile, tileError)) {
            if (!tileError.empty()) {
                error = tileError;
                return false;
            }
            continue;
        }
        out.maxTilePolys = std::max(out.maxTilePolys, tile.npolys);
        out.tiles.push_back(std::move(tile));
    }
    if (out.tiles.empty()) {
        error = "nothing walkable";
        return false;
    }
    for (int k = 0; k < 3; ++k) out.orig[k] = bmin[k];
    out.tileWidth = tw;
    out.cs = cfg.cs;
    out.ch = cfg.ch;
    // Stored in world units, with the corrections from above, and not as cell counts.
    out.walkableHeight = height;
    out.walkableRadius = radius;
    out.walkableClimb = climb;
    return true;
}

namespace {

// The bakes of this process, by their inputs: a scene loaded again (the next shift, the
// night after the day) takes its navigation from here instead of voxelising it anew.
struct BakeEntry {
    NavBuildGeometry geometry;
    NavBuildSettings settings;
    bool ok = false;
    NavTiledMesh mesh;
    std::string error;
};
constexpr std::size_t kKeptBakes = 16;

// Compares the full inputs and no hash, so two different surfaces cannot be confused. Cheap
// settings are tested before the long vectors. A new input that affects the bake must be added
// here, or an old mesh would be returned for changed settings.
bool SameInputs(const BakeEntry& e, const NavBuildGeometry& g, const NavBuildSettings& s) {
    const NavBuildSettings& k = e.settings;
    return k.agentRadius == s.agentRadius && k.agentHeight == s.agentHeight && k.agentClimb == s.agentClimb &&
           k.agentSlope == s.agentSlope && k.voxelSize == s.voxelSize && k.minRegionArea == s.minRegionArea &&
           k.tileSize == s.tileSize && e.geometry.solidCount == g.solidCount && e.geometry.vertices == g.vertices &&
           e.geometry.indices == g.indices && e.geometry.areas == g.areas && e.geometry.solids == g.solids;
}

}  // namespace

bool BuildNavTiles(const NavBuildGeometry& geometry, const NavBuildSettings& settings, NavTiledMesh& out,
                   std::string& error) {
    static std::mutex mutex;
    static std::list<BakeEntry> kept;  // most recent first
    {
        std::lock_guard lock(mutex);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (SameInputs(*it, geometry, settings)) {
                // Moves the hit to the front without copying it, which keeps the back of the list
                // for the least recently used bake.
                kept.splice(kept.begin(), kept, it);
                out = kept.front().mesh;
                // error is written only on failure; after a success the caller's string keeps its
                // old content.
                if (!kept.front().ok) error = kept.front().error;
                return kept.front().ok;
            }
    }
    // Works on a private entry with the lock released, so a long bake does not hold up other
    // threads. Two threads asking for the same new inputs at once will each bake them.
    BakeEntry e{geometry, settings, false, {}, {}};
    e.ok = BakeNavTiles(geometry, settings, e.mesh, e.error);
    out = e.mesh;
    if (!e.ok) error = e.error;
    // Read before the entry is moved into the list.
    const bool ok = e.ok;
    std::lock_guard lock(mutex);
    kept.push_front(std::move(e));
    // Each call adds at most one entry, so dropping one restores the limit of 16.
    if (kept.size() > kKeptBakes) kept.pop_back();
    return ok;
}

}  // namespace engine
