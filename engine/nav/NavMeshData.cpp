/*
 * Keeps one surface's Detour mesh in step with its links, and answers point queries and hands out
 * crowd filters on it. Init must succeed before the rest is used: it gives areas their flag bits,
 * adds the tiles, then makes the query and the crowd on top of them. SetLinks sorts links into
 * tiles by start point and sends changed tiles through RebuildTile, which records the polygon each
 * link got; SetLinkActive uses that record to change flags in place. Polygon flags and filter
 * flags come from the same area-to-slot table, so a slot, once given, is never moved.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/LibraryTime.h"
#include "engine/core/Log.h"

// With 64-bit references in Detour, the values stored in PolyRef, tileRefs_ and linkRefs_ would be
// cut short.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "poly refs are carried as 32-bit values");

namespace engine {
namespace {

// Init adds this to the polygon limit and RebuildTile cuts a tile's links at it. Each baked link
// takes one polygon, so both must use the same number.
constexpr int kLinksPerTile = 64;  // polygon budget a tile keeps for links
// Node pool for path searches; a search that runs out ends with the best partial path it has.
constexpr int kQueryNodes = 2048;

// Smallest power of two not below v: 5 gives 8, 8 gives 8, and anything up to 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Bits needed to number v things, rounded up: 5 gives 3. Init passes powers of two, where it is
// exact.
int Log2(int v) {
    int b = 0;
    while ((1 << b) < v) ++b;
    return b;
}

// Finds the polygon nearest to a point by true distance (findNearestPoly ranks polygons under
// the point by height above them minus the climb, which is not what a distance limit needs).
class NearestQuery final : public dtPolyQuery {
public:
    // Copies neither argument, so the query and the centre array must outlive this object.
    NearestQuery(const dtNavMeshQuery& q, const float* center) : q_(q), center_(center) {}
    // Detour may call this several times for one search, in batches, so the best result is kept in
    // members across calls.
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            // Only ground counts; a point beside a link must not snap onto the link itself.
            if (polys[i]->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            float closest[3];
            bool over = false;
            if (dtStatusFailed(q_.closestPointOnPoly(refs[i], center_, closest, &over))) continue;
            const float d = dtVdistSqr(center_, closest);
            // Squared distances order the same as real ones, so the root is left to the caller. On
            // a tie the first polygon found stays.
            if (d < bestSqr) {
                bestSqr = d;
                best = refs[i];
                dtVcopy(point, closest);
            }
        }
    }
    dtPolyRef best = 0;
    float bestSqr = std::numeric_limits<float>::infinity();
    float point[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& q_;
    const float* center_;
};

}  // namespace

// Slot 0 is a real flag bit, so "no slot yet" has to be -1 and not the zero the array starts with.
NavMeshData::NavMeshData() { slotOfArea_.fill(-1); }

// The crowd and the query point into the mesh, so the mesh goes last. Any of the three can be null
// after a failed Init.
NavMeshData::~NavMeshData() {
    if (crowd_) dtFreeCrowd(crowd_);
    if (query_) dtFreeNavMeshQuery(query_);
    if (nav_) dtFreeNavMesh(nav_);
}

bool NavMeshData::Init(NavTiledMesh mesh, std::string& error) {
    mesh_ = std::move(mesh);
    const int ntiles = static_cast<int>(mesh_.tiles.size());
    if (ntiles == 0) {
        error = "no tiles";
        return false;
    }
    // Must come before the tiles are built: an area without a slot gets flags 0, and no filter
    // would pass its polygons.
    AssignSlots();

    dtNavMeshParams params{};
    for (int k = 0; k < 3; ++k) params.orig[k] = mesh_.orig[k];
    params.tileWidth = mesh_.tileWidth;
    params.tileHeight = mesh_.tileWidth;
    params.maxTiles = NextPow2(ntiles);
    params.maxPolys = NextPow2(mesh_.maxTilePolys + kLinksPerTile);
    // A 32-bit reference holds salt, tile and polygon bits, and Detour insists on at least 10 for
    // the salt, leaving 22. For example, 100 tiles round up to 128 (7 bits) and 200 + 64 polygons
    // to 512 (9 bits), 16 in all, which fits.
    if (Log2(params.maxTiles) + Log2(params.maxPolys) > 22) {
        error = "too many tiles or polygons for one surface";
        return false;
    }
    nav_ = dtAllocNavMesh();
    if (!nav_ || dtStatusFailed(nav_->init(&params))) {
        error = "navigation mesh init failed";
        return false;
    }
    // Starts inside out so the first tile sets both ends. Nearest clamps its search box to these
    // bounds.
    for (int k = 0; k < 3; ++k) {
        boundsMin_[k] = INFINITY;
        boundsMax_[k] = -INFINITY;
    }
    for (const NavPolyMesh& t : mesh_.tiles)
        for (int k = 0; k < 3; ++k) {
            boundsMin_[k] = std::min(boundsMin_[k], t.bmin[k]);
            boundsMax_[k] = std::max(boundsMax_[k], t.bmax[k]);
        }
    // Reference 0 means the tile is not in the mesh, so the first RebuildTile has nothing to
    // remove.
    tileRefs_.assign(static_cast<std::size_t>(ntiles), 0);
    tileLinks_.assign(static_cast<std::size_t>(ntiles), {});
    tileBakedIds_.assign(static_cast<std::size_t>(ntiles), {});
    // Tiles go in without links at first; SetLinks later finds them by grid position through
    // tileAt_.
    for (std::size_t i = 0; i < mesh_.tiles.size(); ++i) {
        tileAt_[{mesh_.tiles[i].tileX, mesh_.tiles[i].tileY}] = i;
        if (!RebuildTile(i)) {
            error = "tile data could not be made";
            return false;
        }
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(nav_, kQueryNodes))) {
        error = "query init failed";
        return false;
    }
    parked_.clear();
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, nav_)) {
        error = "crowd init failed";
        return false;
    }
    // Slot 0 is what CrowdFilterIndex falls back to when the filters run out, so its mask has to
    // stay all ones.
    crowdMasks_.assign(1, 0xffffffffu);
    RefreshCrowdFilters();
    return true;
}

// Gives a slot to each area used by a polygon or link that has none, in ascending order. Areas 0,
// 3 and 21 at first get slots 0, 1 and 2; a link of area 5 added later gets slot 3, and the flags
// already baked into other tiles stay right.
void NavMeshData::AssignSlots() {
    std::set<int> areas;
    for (const NavPolyMesh& t : mesh_.tiles)
        for (unsigned char a : t.areas) areas.insert(a);
    // Clamped just as in RebuildTile, so the area that gets the slot is the one that gets baked.
    for (const auto& list : tileLinks_)
        for (const NavLinkBake& l : list) areas.insert(std::clamp(l.area, 0, NavAreas::Count - 1));
    for (int a : areas) {
        if (slotOfArea_[static_cast<std::size_t>(a)] >= 0) continue;
        if (slotCount_ < 16) {
            slotOfArea_[static_cast<std::size_t>(a)] = slotCount_++;
        } else {
            // Detour has 16 flag bits; the areas past the sixteenth share the last one.
            slotOfArea_[static_cast<std::size_t>(a)] = 15;
            if (!warnedSlots_) {
                Debug::LogWarning("A navigation surface uses more than 16 areas; the extra areas share one mask bit");
                warnedSlots_ = true;
            }
        }
    }
}

// An area in slot 2 gives 4. Zero, for an area out of range or not used here, is a flag set that
// no filter passes.
std::uint16_t NavMeshData::FlagsForArea(int area) const {
    if (area < 0 || area >= NavAreas::Count) return 0;
    const int slot = slotOfArea_[static_cast<std::size_t>(area)];
    return slot < 0 ? 0 : static_cast<std::uint16_t>(1u << slot);
}

// With area 0 in slot 0 and area 21 in slot 2, a mask of both gives 1 | 4 = 5. Areas not used here
// add nothing, so the result can be 0. Areas that share the last bit are let through together.
std::uint16_t NavMeshData::IncludeFlags(std::uint32_t areaMask) const {
    std::uint16_t flags = 0;
    for (int a = 0; a < NavAreas::Count; ++a)
        if ((areaMask >> a) & 1u) flags = static_cast<std::uint16_t>(flags | FlagsForArea(a));
    return flags;
}

// Sets only the flags; area costs already in the filter are left alone.
void NavMeshData::FillFilter(std::uint32_t areaMask, dtQueryFilter& filter) const {
    filter.setIncludeFlags(IncludeFlags(areaMask));
    filter.setExcludeFlags(0);
}

// Filters store flags, not area masks, so one filled before an area had its slot lacks that bit
// and must be filled again from the mask.
void NavMeshData::RefreshCrowdFilters() {
    if (!crowd_) return;
    for (std::size_t i = 0; i < crowdMasks_.size(); ++i)
        FillFilter(crowdMasks_[i], *crowd_->getEditableFilter(static_cast<int>(i)));
}

// An index into crowdMasks_ is also the crowd's filter index. Entries are never removed, so an
// index handed to an agent stays good, and equal masks share one.
int NavMeshData::CrowdFilterIndex(std::uint32_t areaMask) {
    for (std::size_t i = 0; i < crowdMasks_.size(); ++i)
        if (crowdMasks_[i] == areaMask) return static_cast<int>(i);
    if (crowdMasks_.size() >= static_cast<std::size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
        if (!warnedFilters_) {
            Debug::LogWarning(
                "More than 16 different agent area masks on one navigation surface; the rest walk all areas");
            warnedFilters_ = true;
        }
        return 0;
    }
    crowdMasks_.push_back(areaMask);
    const int idx = static_cast<int>(crowdMasks_.size() - 1);
    FillFilter(areaMask, *crowd_->getEditableFilter(idx));
    return idx;
}

// Makes the new tile data from the baked polygons and the tile's current links, then swaps it in.
// The data is made before the old tile is removed, so if that step fails the old tile stays. Links
// past the budget are left out; as SetLinks sorts by id, those are the highest ids.
bool NavMeshData::RebuildTile(std::size_t tileIndex) {
    const NavPolyMesh& t = mesh_.tiles[tileIndex];
    const std::vector<NavLinkBake>& links = tileLinks_[tileIndex];
    const std::size_t nlinks = std::min<std::size_t>(links.size(), kLinksPerTile);

    std::vector<unsigned short> polyFlags(static_cast<std::size_t>(t.npolys));
    for (std::size_t i = 0; i < polyFlags.size(); ++i) polyFlags[i] = FlagsForArea(t.areas[i]);
    std::vector<float> conVerts(nlinks * 6), conRad(nlinks);
    std::vector<unsigned short> conFlags(nlinks);
    std::vector<unsigned char> conAreas(nlinks), conDir(nlinks);
    std::vector<unsigned int> conIds(nlinks);
    for (std::size_t i = 0; i < nlinks; ++i) {
        const NavLinkBake& l = links[i];
        const float v[6] = {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z};
        // Six floats per link, start then end: link 2 fills 12 to 17.
        std::copy(v, v + 6, conVerts.begin() + static_cast<long>(i * 6));
        conRad[i] = l.radius;
        const int area = std::clamp(l.area, 0, NavAreas::Count - 1);
        auto active = linkActive_.find(l.id);
        // A link with no recorded state counts as on. One that is off is still baked, with flags
        // 0, so SetLinkActive can open it without a rebuild.
        conFlags[i] = (active == linkActive_.end() || active->second) ? FlagsForArea(area) : 0;
        conAreas[i] = static_cast<unsigned char>(area);
        conDir[i] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        conIds[i] = l.id;
    }

    dtNavMeshCreateParams p{};
    p.verts = t.verts.data();
    p.vertCount = t.nverts;
    p.polys = t.polys.data();
    p.polyFlags = polyFlags.data();
    p.polyAreas = t.areas.data();
    p.polyCount = t.npolys;
    p.nvp = t.nvp;
    p.detailMeshes = t.detailMeshes.data();
    p.detailVerts = t.detailVerts.data();
    p.detailVertsCount = t.ndetailVerts;
    p.detailTris = t.detailTris.data();
    p.detailTriCount = t.ndetailTris;
    if (nlinks > 0) {
        p.offMeshConVerts = conVerts.data();
        p.offMeshConRad = conRad.data();
        p.offMeshConFlags = conFlags.data();
        p.offMeshConAreas = conAreas.data();
        p.offMeshConDir = conDir.data();
        p.offMeshConUserID = conIds.data();
        p.offMeshConCount = static_cast<int>(nlinks);
    }
    p.tileX = t.tileX;
    p.tileY = t.tileY;
    p.tileLayer = 0;
    for (int k = 0; k < 3; ++k) {
        p.bmin[k] = t.bmin[k];
        p.bmax[k] = t.bmax[k];
    }
    p.walkableHeight = mesh_.walkableHeight;
    p.walkableRadius = mesh_.walkableRadius;
    p.walkableClimb = mesh_.walkableClimb;
    p.cs = mesh_.cs;
    p.ch = mesh_.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;

    const dtTileRef last = tileRefs_[tileIndex];
    // The tile was added with DT_TILE_FREE_DATA, so Detour frees the old data itself.
    if (last) nav_->removeTile(last, nullptr, nullptr);
    dtTileRef ref = 0;
    // Re-adding at the old reference keeps the salt, so ground polygon references stay valid.
    if (dtStatusFailed(nav_->addTile(data, size, DT_TILE_FREE_DATA, last, &ref))) {
        // Detour takes over the data only when the add succeeds. The old tile is gone by now, so
        // the reference is cleared too.
        dtFree(data);
        tileRefs_[tileIndex] = 0;
        return false;
    }
    tileRefs_[tileIndex] = static_cast<std::uint32_t>(ref);
    const dtMeshTile* tile = nav_->getTileByRef(ref);
    const dtPolyRef base = nav_->getPolyRefBase(tile);
    tileBakedIds_[tileIndex].clear();
    // Reads the links back from the tile, since Detour leaves out those whose start is outside the
    // tile's bounds.
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
        const dtOffMeshConnection& con = tile->offMeshCons[i];
        // Link polygons come after the ground polygons: with 40 of those, the first link is
        // polygon 40. Ground indices therefore don't shift when links change.
        linkRefs_[con.userId] = base | static_cast<dtPolyRef>(con.poly);
        tileBakedIds_[tileIndex].push_back(con.userId);
    }
    if (links.size() > nlinks) Debug::LogWarning("Too many navigation links start in one tile; some are left out");
    return true;
}

// Sorts the links into tiles, compares each tile's list with the last one and rebuilds where they
// differ. The list is the full set: a link left out of it is removed.
bool NavMeshData::SetLinks(const std::vector<NavLinkBake>& links) {
    std::vector<std::vector<NavLinkBake>> next(mesh_.tiles.size());
    const float tw = mesh_.tileWidth;
    for (const NavLinkBake& l : links) {
        // Floor, because a plain cast rounds towards zero: with tiles 10 wide, a start 0.5 before
        // the origin belongs to tile -1, not 0.
        const int tx = static_cast<int>(std::floor((l.start.x - mesh_.orig[0]) / tw));
        const int ty = static_cast<int>(std::floor((l.start.z - mesh_.orig[2]) / tw));
        auto it = tileAt_.find({tx, ty});
        // A link that starts outside the grid is not baked, and HasLink stays false for it.
        if (it == tileAt_.end()) continue;
        next[it->second].push_back(l);
    }
    // In a fixed order, the same links passed in a different order don't count as a change.
    for (auto& list : next)
        std::sort(list.begin(), list.end(), [](const NavLinkBake& a, const NavLinkBake& b) { return a.id < b.id; });

    std::vector<std::vector<NavLinkBake>> previous = tileLinks_;
    // AssignSlots reads tileLinks_, and RebuildTile needs the slots, so the order is lists, slots,
    // tiles.
    tileLinks_ = next;
    const int slotsBefore = slotCount_;
    AssignSlots();
    const bool slotsChanged = slotCount_ != slotsBefore;

    // Forget the links of every changed tile first: a link that moved between tiles must not
    // lose its new reference to the old tile's clean-up.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < tileLinks_.size(); ++i) {
        // Compares exactly, so even a tiny move of an end rebuilds the tile.
        if (tileLinks_[i] == previous[i]) continue;
        changed.push_back(i);
        for (std::uint32_t id : tileBakedIds_[i]) linkRefs_.erase(id);
    }
    bool rebuilt = false;
    for (std::size_t i : changed) {
        if (!RebuildTile(i)) Debug::LogError("A navigation tile could not be rebuilt with its links");
        rebuilt = true;
    }
    if (slotsChanged) RefreshCrowdFilters();

    // Forget switch states of links that are gone.
    std::set<std::uint32_t> ids;
    for (const NavLinkBake& l : links) ids.insert(l.id);
    // Goes by the ids passed in, not by what was baked, so a link that is off stays off while its
    // start is away from the mesh. One that is dropped and later returns starts as on.
    std::erase_if(linkActive_, [&](const auto& kv) { return !ids.count(kv.first); });
    return rebuilt;
}

// The state is stored even when the link is not baked yet; RebuildTile applies it once it is.
void NavMeshData::SetLinkActive(std::uint32_t id, bool active) {
    auto known = linkActive_.find(id);
    if (known != linkActive_.end() && known->second == active) return;
    linkActive_[id] = active;
    auto it = linkRefs_.find(id);
    if (it == linkRefs_.end()) return;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(nav_->getTileAndPolyByRef(it->second, &tile, &poly))) return;
    // The polygon keeps its area while its flags are 0, so switching on can work the flags out
    // again.
    nav_->setPolyFlags(it->second, active ? FlagsForArea(poly->getArea()) : 0);
}

// Detour's second tile axis is world z, hence orig[2]. Both ends of the height range count as
// inside.
bool NavMeshData::TileHolds(const Vector3& p) const {
    const int tx = static_cast<int>(std::floor((p.x - mesh_.orig[0]) / mesh_.tileWidth));
    const int ty = static_cast<int>(std::floor((p.z - mesh_.orig[2]) / mesh_.tileWidth));
    auto it = tileAt_.find({tx, ty});
    if (it == tileAt_.end()) return false;
    const NavPolyMesh& t = mesh_.tiles[it->second];
    return p.y >= t.bmin[1] && p.y <= t.bmax[1];
}

bool NavMeshData::Nearest(const Vector3& p, const Vector3& halfExtents, std::uint32_t areaMask, PolyRef& ref,
                          Vector3& point, float& distance) const {
    dtQueryFilter filter;
    FillFilter(areaMask, filter);
    // None of the wanted areas is used here, so no polygon could match.
    if (filter.getIncludeFlags() == 0) return false;
    // Clamp the search box to the mesh: Detour walks every tile cell the box covers.
    float lo[3], hi[3], boxCenter[3], boxExt[3];
    const float center[3] = {p.x, p.y, p.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::max(center[k] - ext[k], boundsMin_[k]);
        hi[k] = std::min(center[k] + ext[k], boundsMax_[k]);
        // The box misses the mesh on this axis. Written as a negation so that a NaN position is
        // turned away too.
        if (!(lo[k] <= hi[k])) return false;
        // The clamped box need not be centred on p: p.x = 1 with extent 4 spans -3 to 5, and on a
        // mesh from 0 to 10 becomes 0 to 5, centre 2.5. Distances are still measured from p
        // itself.
        boxCenter[k] = 0.5f * (lo[k] + hi[k]);
        boxExt[k] = 0.5f * (hi[k] - lo[k]);
    }
    NearestQuery q(*query_, center);
    {
        LibraryTime::Scope lib(LibraryTime::Library::Detour);
        query_->queryPolygons(boxCenter, boxExt, &filter, &q);
    }
    if (!q.best) return false;
    ref = q.best;
    point = Vector3(q.point[0], q.point[1], q.point[2]);
    distance = std::sqrt(q.bestSqr);
    return true;
}

// A reference that is no longer valid gives false, not an error.
bool NavMeshData::IsLinkPoly(PolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(nav_->getTileAndPolyByRef(ref, &tile, &poly))) return false;
    return poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
}

// Gives -1 for a reference that is no longer valid.
int NavMeshData::AreaOf(PolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(nav_->getTileAndPolyByRef(ref, &tile, &poly))) return -1;
    return poly->getArea();
}

int NavMeshData::polygonCount() const {
    int n = 0;
    for (const NavPolyMesh& t : mesh_.tiles) n += t.npolys;
    return n;
}

// Uses the detail triangles, which follow the ground's height more closely than the polygons.
// Corner vertices are shared within a tile, detail vertices within a polygon, and nothing across
// tiles. Indices count from what `out` already holds, so several surfaces can be appended in turn.
void NavMeshData::AppendTriangulation(NavMeshTriangulation& out) const {
    for (std::uint32_t tref : tileRefs_) {
        if (!tref) continue;
        const dtMeshTile* tile = nav_->getTileByRef(tref);
        if (!tile || !tile->header) continue;
        std::vector<int> outIndexOfVert(static_cast<std::size_t>(tile->header->vertCount), -1);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            std::vector<int> detailIndex(pd.vertCount, -1);
            for (int j = 0; j < pd.triCount; ++j) {
                // Four bytes per triangle: three vertex numbers and one of edge flags, which is
                // not used here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned int>(j)) * 4];
                int idx[3];
                for (int k = 0; k < 3; ++k) {
                    const int v = t[k];
                    // Numbers below the corner count mean polygon corners, the rest detail
                    // vertices. With 4 corners, 2 is a corner and 5 is detail vertex 1.
                    if (v < poly.vertCount) {
                        const int tv = poly.verts[v];
                        int& o = outIndexOfVert[static_cast<std::size_t>(tv)];
                        if (o < 0) {
                            const float* f = &tile->verts[tv * 3];
                            o = static_cast<int>(out.vertices.size());
                            out.vertices.emplace_back(f[0], f[1], f[2]);
                        }
                        idx[k] = o;
                    } else {
                        const int dv = v - poly.vertCount;
                        int& o = detailIndex[static_cast<std::size_t>(dv)];
                        if (o < 0) {
                            const float* f = &tile->detailVerts[(pd.vertBase + static_cast<unsigned int>(dv)) * 3];
                            o = static_cast<int>(out.vertices.size());
                            out.vertices.emplace_back(f[0], f[1], f[2]);
                        }
                        idx[k] = o;
                    }
                }
                const Vector3& a = out.vertices[static_cast<std::size_t>(idx[0])];
                const Vector3& b = out.vertices[static_cast<std::size_t>(idx[1])];
                const Vector3& c = out.vertices[static_cast<std::size_t>(idx[2])];
                // A negative y means the triangle faces down, so two corners are swapped: (0,0,0),
                // (1,0,0), (0,0,1) gives y = -1 and is turned over.
                if (glm::cross(b - a, c - a).y < 0.f) std::swap(idx[1], idx[2]);
                out.indices.insert(out.indices.end(), {idx[0], idx[1], idx[2]});
                out.areas.push_back(poly.getArea());
            }
        }
    }
}

// Does nothing for a negative index or an agent that is already inactive, so releasing twice is
// harmless.
void NavMeshData::ReleaseAgent(int idx) {
    if (!crowd_ || idx < 0) return;
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    if (!ag || !ag->active) return;
    if (ag->state != DT_CROWDAGENT_STATE_OFFMESH) {
        crowd_->removeAgent(idx);
        return;
    }
    // Out of everyone's way while the crossing runs out.
    dtCrowdAgentParams params = ag->params;
    params.collisionQueryRange = 0.f;
    params.separationWeight = 0.f;
    params.updateFlags = 0;
    // The slot lives on for a while, so it must not lead back to the released owner.
    params.userData = nullptr;
    crowd_->updateAgentParameters(idx, &params);
    // Without a target it doesn't walk on after landing.
    crowd_->resetMoveTarget(idx);
    parked_.push_back(idx);
}

void NavMeshData::RemoveFinishedCrossings() {
    if (!crowd_) return;
    // The test also does the removing: an agent still crossing stays parked, one that has landed
    // leaves the crowd, and a slot already inactive is just forgotten.
    std::erase_if(parked_, [this](int idx) {
        const dtCrowdAgent* ag = crowd_->getAgent(idx);
        if (ag && ag->active && ag->state == DT_CROWDAGENT_STATE_OFFMESH) return false;
        if (ag && ag->active) crowd_->removeAgent(idx);
        return true;
    });
}

}  // namespace engine
