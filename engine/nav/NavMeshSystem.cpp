/*
 * Keeps the registered surfaces, links and agents, advances the agents once a frame and answers
 * point and path queries over all live meshes. Registration and rebuilds mostly raise the flags
 * `fresh` (look up where a link belongs) and `linksDirty` (bake a surface's links again); Refresh
 * does that work later, at the start of each step, sample or path query. A step then runs PreStep,
 * the queued path requests, the priorities, Detour's crowds and PostStep, in that order. Agents
 * refer to a mesh by raw pointer, so they are detached before it is removed or replaced.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/DebugDraw.h"
#include "engine/core/LibraryTime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {
namespace {

// Bounds both the polygon corridor and the corner list. Detour cuts a longer corridor off after
// this many polygons; its last one is then not the target, and the path is reported as partial.
constexpr int kMaxPathPolys = 256;

// Versions are unique over the whole program, so a cache kept across worlds never matches a
// mesh it was not built from.
std::uint64_t NextVersion() {
    // The increment comes first, so the first version handed out is 1.
    static std::uint64_t version = 0;
    return ++version;
}

// The bits are kept as they are: -1 becomes 0xffffffff, which admits all 32 areas.
std::uint32_t MaskBits(int areaMask) { return static_cast<std::uint32_t>(areaMask); }

// Link ends closer than this are the same point (re-aiming a link at the same spot is free).
bool Near(const Vector3& a, const Vector3& b) { return glm::dot(a - b, a - b) < 1e-8f; }

}  // namespace

NavMeshSystem::NavMeshSystem() : triVersion_(NextVersion()) {}
NavMeshSystem::~NavMeshSystem() = default;

int NavMeshSystem::surfaceCount() const {
    int n = 0;
    // A registered surface that is not built yet, or whose build failed, has no data and is not
    // counted.
    for (const SurfaceEntry& e : surfaces_)
        if (e.surface && e.surface->data()) ++n;
    return n;
}

int NavMeshSystem::agentCount() const {
    int n = 0;
    for (const auto& a : agents_)
        if (a) ++n;
    return n;
}

// ---- registration ----------------------------------------------------------------------

void NavMeshSystem::AddSurface(NavMeshSurface& s) {
    // A surface can arrive twice, from OnEnable and again from AfterSurfaceRebuild; the second
    // call changes nothing.
    for (const SurfaceEntry& e : surfaces_)
        if (e.surface.get() == &s) return;
    surfaces_.push_back({Ref<NavMeshSurface>(&s), true});
    for (LinkEntry& l : links_) l.fresh = true;  // some may land on it
    triVersion_ = NextVersion();
}

void NavMeshSystem::RemoveSurface(NavMeshSurface& s) {
    // Agents keep a raw pointer to the mesh, so they let go of it before its surface leaves the
    // list.
    if (s.data()) DetachAgentsFrom(s.data());
    std::erase_if(surfaces_, [&](const SurfaceEntry& e) { return !e.surface || e.surface.get() == &s; });
    for (LinkEntry& l : links_)
        if (l.surface.get() == &s || !l.surface) {
            // Links that had no surface are marked as well, so the next Refresh looks for a home
            // for them among the remaining surfaces.
            l.surface.reset();
            l.fresh = true;
        }
    triVersion_ = NextVersion();
}

void NavMeshSystem::BeforeSurfaceRebuild(NavMeshSurface& s) {
    // The surface stays in the list and the version stays the same; AfterSurfaceRebuild completes
    // the change once the new mesh is in place.
    if (s.data()) DetachAgentsFrom(s.data());
    for (LinkEntry& l : links_)
        if (l.surface.get() == &s) {
            l.surface.reset();
            l.fresh = true;
        }
}

void NavMeshSystem::AfterSurfaceRebuild(NavMeshSurface& s) {
    // Registers a surface that is built before it was added. One already in the list returns early
    // there, so its links are marked dirty below: the new mesh holds none of them yet.
    AddSurface(s);
    for (SurfaceEntry& e : surfaces_)
        if (e.surface.get() == &s) e.linksDirty = true;
    for (LinkEntry& l : links_) l.fresh = true;  // may now land on the new mesh
    triVersion_ = NextVersion();
}

void NavMeshSystem::AddLink(NavMeshLink& l) {
    for (const LinkEntry& e : links_)
        if (e.raw == &l) return;
    LinkEntry e;
    e.link = Ref<NavMeshLink>(&l);
    e.raw = &l;
    // The id comes from a counter and not from the position in the list, so removing a link
    // doesn't change the ids by which the meshes know the others.
    e.id = nextLinkId_++;
    links_.push_back(e);
}

void NavMeshSystem::RemoveLink(NavMeshLink& l) {
    for (auto it = links_.begin(); it != links_.end(); ++it) {
        if (it->raw != &l) continue;
        // The mesh still contains the baked link, so its surface is marked for the next Refresh to
        // bake without it. This must come before the erase, which destroys the entry that names
        // the surface.
        if (SurfaceEntry* s = it->surface ? EntryOf(it->surface->data()) : nullptr) s->linksDirty = true;
        links_.erase(it);
        return;
    }
}

void NavMeshSystem::AddAgent(NavMeshAgent& a) {
    for (const auto& r : agents_)
        if (r.get() == &a) return;
    agents_.emplace_back(&a);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& a) {
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &a; });
    // The queue is emptied of the agent too, or a later step would still find its request there.
    std::erase_if(requests_, [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &a; });
}

void NavMeshSystem::QueuePathRequest(NavMeshAgent& a) {
    // An agent that asks again before its turn keeps its place in the queue and gets one entry
    // only.
    for (const auto& r : requests_)
        if (r.get() == &a) return;
    requests_.emplace_back(&a);
}

NavMeshSystem::SurfaceEntry* NavMeshSystem::EntryOf(const NavMeshData* data) {
    // Without this test a null would match the first surface that has no mesh. The returned
    // pointer lasts only until surfaces_ changes.
    if (!data) return nullptr;
    for (SurfaceEntry& e : surfaces_)
        if (e.surface && e.surface->data() == data) return &e;
    return nullptr;
}

void NavMeshSystem::DetachAgentsFrom(const NavMeshData* data) {
    for (auto& r : agents_)
        if (NavMeshAgent* a = r.get(); a && a->data_ == data) a->OnSurfaceGone();
}

// ---- links -----------------------------------------------------------------------------

Ref<NavMeshSurface> NavMeshSystem::SurfaceForLink(const NavLinkBake& bake) {
    // Considers only surfaces with a tile that holds the link's start, and takes the one whose
    // mesh is nearest to it. On equal distances the earlier surface stays.
    Ref<NavMeshSurface> best;
    float bestDistance = Mathf::Infinity;
    for (SurfaceEntry& e : surfaces_) {
        NavMeshData* d = e.surface ? e.surface->data() : nullptr;
        if (!d || !d->TileHolds(bake.start)) continue;
        NavMeshData::PolyRef ref = 0;
        Vector3 point;
        float distance = Mathf::Infinity;
        const Vector3 ext(bake.radius + 1.f, d->walkableClimb() + 1.f, bake.radius + 1.f);
        // A surface with no polygon in reach stays a candidate at a huge distance: it loses to one
        // with a real hit but is still better than none.
        if (!d->Nearest(bake.start, ext, 0xffffffffu, ref, point, distance)) distance = 1e6f;
        if (!best || distance < bestDistance) {
            best = e.surface;
            bestDistance = distance;
        }
    }
    return best;
}

void NavMeshSystem::BuildPendingSurfaces() {
    // BuildNavMesh calls back into this system through AfterSurfaceRebuild, so the surfaces are
    // gathered first and surfaces_ is not being walked during the builds.
    std::vector<Ref<NavMeshSurface>> pending;
    for (const SurfaceEntry& e : surfaces_)
        if (e.surface && e.surface->awoken() && !e.surface->buildAttempted()) pending.push_back(e.surface);
    for (auto& s : pending)
        if (s) s->BuildNavMesh();
}

void NavMeshSystem::Refresh() {
    // Dead surfaces go first, because the baking loop below uses `s.surface` without a test.
    // Pending builds come next, so the links find finished meshes to land on.
    std::erase_if(surfaces_, [](const SurfaceEntry& e) { return !e.surface; });
    BuildPendingSurfaces();
    for (auto it = links_.begin(); it != links_.end();) {
        if (!it->link) {
            if (SurfaceEntry* s = it->surface ? EntryOf(it->surface->data()) : nullptr) s->linksDirty = true;
            it = links_.erase(it);
        } else {
            ++it;
        }
    }

    for (LinkEntry& e : links_) {
        NavMeshLink& l = *e.link;
        const Vector3 start = l.worldStart(), end = l.worldEnd();
        // The ends are compared with the raw positions and not with the bake, whose ends may have
        // been moved onto the mesh; comparing with those would make such a link look changed each
        // time. Near compares squared distances, so its 1e-8 means 0.0001 units.
        const bool changed = e.fresh || !Near(start, e.rawStart) || !Near(end, e.rawEnd) || l.area != e.bake.area ||
                             l.bidirectional != e.bake.bidirectional || l.width != e.width;
        if (!changed) continue;
        // Where a link belongs is looked up again only when something about it changed.
        NavLinkBake bake;
        bake.id = e.id;
        bake.start = start;
        bake.end = end;
        bake.bidirectional = l.bidirectional;
        bake.area = l.area;
        bake.radius = l.width * 0.5f;
        Ref<NavMeshSurface> target = SurfaceForLink(bake);
        if (NavMeshData* d = target ? target->data() : nullptr) {
            // A link 0.4 wide has a radius of 0.2; on a mesh for agents of radius 0.5 it is raised
            // to 0.5. Without a target surface it keeps half its width.
            bake.radius = std::max(bake.radius, d->agentRadius());
            // Ends are put on the mesh below them (a door sill above the street), up to an
            // agent's height; Detour itself would only look a step up or down.
            const Vector3 reach(bake.radius, d->walkableHeight(), bake.radius);
            NavMeshData::PolyRef ref = 0;
            Vector3 onMesh;
            float distance = 0.f;
            // An end with no polygon in reach stays at its raw position.
            if (d->Nearest(start, reach, 0xffffffffu, ref, onMesh, distance)) bake.start = onMesh;
            if (d->Nearest(end, reach, 0xffffffffu, ref, onMesh, distance)) bake.end = onMesh;
        }
        // Both the old and the new surface are marked: a link that moves from one to the other
        // must vanish from the first as well as appear on the second.
        if (SurfaceEntry* s = e.surface ? EntryOf(e.surface->data()) : nullptr) s->linksDirty = true;
        if (SurfaceEntry* s = target ? EntryOf(target->data()) : nullptr) s->linksDirty = true;
        e.surface = target;
        e.bake = bake;
        e.rawStart = start;
        e.rawEnd = end;
        e.width = l.width;
        e.fresh = false;
    }

    for (SurfaceEntry& s : surfaces_) {
        if (!s.linksDirty) continue;
        // All changed links of a surface are baked in one go. The flag may be cleared even without
        // a mesh, since AfterSurfaceRebuild sets it again.
        s.linksDirty = false;
        NavMeshData* d = s.surface->data();
        if (!d) continue;
        std::vector<NavLinkBake> bakes;
        for (const LinkEntry& e : links_)
            if (e.surface.get() == s.surface.get()) bakes.push_back(e.bake);
        // When SetLinks reports a change, the agents on this mesh are told, so that they can react
        // before their next step.
        if (d->SetLinks(bakes))
            for (auto& r : agents_)
                if (NavMeshAgent* a = r.get(); a && a->data_ == d) a->OnLinksRebuilt();
    }
    // Whether a link is active is passed on at each refresh and is not part of `changed`, so
    // switching a link on or off needs no new bake.
    for (LinkEntry& e : links_)
        if (e.surface && e.surface->data()) e.surface->data()->SetLinkActive(e.id, e.link->activated);
}

// ---- the step ----------------------------------------------------------------------------

void NavMeshSystem::OnAfterUpdate() {
    Refresh();
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
    // PreStep, the priorities and PostStep all work from this copy, so the loops stay valid if an
    // agent's callback adds or removes agents. The refs are tested again before use.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const auto& r : agents)
        if (NavMeshAgent* a = r.get()) a->PreStep();

    // Start queued path requests, a few per surface and frame, in the order they were made.
    std::map<const NavMeshData*, int> started;
    for (auto it = requests_.begin(); it != requests_.end();) {
        NavMeshAgent* a = it->get();
        if (!a || !a->requestQueued_) {
            it = requests_.erase(it);
            continue;
        }
        // The count is kept per mesh, so a busy surface doesn't hold up requests on another.
        // Requests over the limit stay queued in their order for a later frame; agents without a
        // mesh are not limited.
        int& n = started[a->data_];
        if (a->data_ && n >= kPathRequestsPerFrame) {
            ++it;
            continue;
        }
        // A request that could not be issued leaves the queue without using up the surface's
        // share.
        if (a->IssueQueuedRequest()) ++n;
        it = requests_.erase(it);
    }

    ApplyPriorities(agents);

    const float dt = Time::deltaTime;
    // With time stopped the crowds stand still, but PostStep still runs with a dt of 0.
    if (dt > 0.f)
        for (SurfaceEntry& s : surfaces_)
            if (NavMeshData* d = s.surface ? s.surface->data() : nullptr) {
                {
                    LibraryTime::Scope lib(LibraryTime::Library::Detour);
                    d->crowd()->update(dt, nullptr);
                }
                d->RemoveFinishedCrossings();
            }

    for (const auto& r : agents)
        if (NavMeshAgent* a = r.get()) a->PostStep(dt);
}

void NavMeshSystem::ApplyPriorities(const std::vector<Ref<NavMeshAgent>>& agents) {
    // Detour's crowd has no priorities; an agent whose neighbours are all less important than
    // itself is simply made blind to them.
    std::vector<NavMeshAgent*> placed;
    for (const auto& r : agents)
        if (NavMeshAgent* a = r.get(); a && a->placed()) placed.push_back(a);
    for (NavMeshAgent* a : placed) {
        const Vector3 pa = a->nextPosition();
        const float range = a->avoidanceRange();
        // Stays true when no neighbour matters, which includes having no neighbours. A single one
        // that matters makes the agent see all of them again.
        bool ignore = true;
        for (NavMeshAgent* b : placed) {
            // A lower number is more important. With 20 and 50 side by side, the 20 skips the 50
            // and walks on blindly, while the 50 keeps sight of the 20. Equal numbers see each
            // other.
            if (b == a || b->data_ != a->data_ || b->avoidancePriority_ > a->avoidancePriority_) continue;
            const Vector3 d = b->nextPosition() - pa;
            if (d.x * d.x + d.z * d.z >= range * range) continue;
            // Range is measured on the ground plane, so height is tested apart: two agents 2 m
            // tall count as being on different floors once they are 2 m apart vertically.
            if (std::fabs(d.y) >= 0.5f * (a->height_ + b->height_)) continue;
            ignore = false;
            break;
        }
        a->SetIgnoresOthers(ignore);
    }
}

// ---- queries ---------------------------------------------------------------------------

bool NavMeshSystem::FindNearest(const Vector3& p, const Vector3& extents, std::uint32_t mask, Placement& out,
                                const NavMeshData* only) {
    // `out` is written only for a hit, and replaced only by a strictly nearer one, so on a tie the
    // surface registered first wins. `only` limits the search to one mesh.
    bool found = false;
    for (SurfaceEntry& s : surfaces_) {
        NavMeshData* d = s.surface ? s.surface->data() : nullptr;
        if (!d || (only && d != only)) continue;
        NavMeshData::PolyRef ref = 0;
        Vector3 point;
        float distance = 0.f;
        if (!d->Nearest(p, extents, mask, ref, point, distance)) continue;
        if (!found || distance < out.distance) {
            out = {d, ref, point, distance};
            found = true;
        }
    }
    return found;
}

bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    Refresh();
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.f)) return false;
    // The search box needs some size even for a distance of 0. Its corners reach beyond the
    // radius, about 1.73 m for a distance of 1, so the result is checked against maxDistance
    // itself.
    const float r = std::max(maxDistance, 1e-4f);
    Placement best;
    if (!FindNearest(source, Vector3(r), MaskBits(areaMask), best) || best.distance > maxDistance) return false;
    hit.position = best.point;
    hit.distance = best.distance;
    const int area = best.data->AreaOf(best.ref);
    // Area 3 gives mask 8. The shift is unsigned because area 31 uses the top bit; a negative area
    // gives an empty mask.
    hit.mask = area >= 0 ? static_cast<int>(1u << area) : 0;
    hit.hit = true;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    // Cleared before the first return, so a failed query leaves an invalid path and not the
    // caller's previous one.
    path.ClearCorners();
    Refresh();
    const std::uint32_t mask = MaskBits(areaMask);
    Placement start;
    if (!FindNearest(source, kOnMeshExtents, mask, start)) return false;
    NavMeshData& d = *start.data;

    Placement end;
    bool reachable = true;
    // A path stays on the mesh it starts on, so the target is looked for there first, even if
    // another surface is nearer to it.
    if (!FindNearest(target, kOnMeshExtents, mask, end, &d)) {
        // On another surface, or off every mesh.
        Placement elsewhere;
        if (!FindNearest(target, kOnMeshExtents, mask, elsewhere)) return false;
        reachable = false;
        // The target is on another surface, so the path leads to the point nearest to it on this
        // one and counts as partial. A target near no mesh at all has already failed above.
        if (!FindNearest(target, Vector3(1e4f), mask, end, &d)) return false;
    }

    dtQueryFilter filter;
    d.FillFilter(mask, filter);
    const float spos[3] = {start.point.x, start.point.y, start.point.z};
    float epos[3] = {end.point.x, end.point.y, end.point.z};
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st;
    {
        LibraryTime::Scope lib(LibraryTime::Library::Detour);
        st = d.query()->findPath(start.ref, end.ref, spos, epos, &filter, polys, &npolys, kMaxPathPolys);
    }
    if (dtStatusFailed(st) || npolys == 0) return false;
    // When the target can't be reached, Detour returns the corridor to the polygon it got nearest
    // with. The end is pulled onto that polygon, since the corners are then worked out within the
    // corridor.
    if (polys[npolys - 1] != end.ref) {
        reachable = false;
        float closest[3];
        if (dtStatusSucceed(d.query()->closestPointOnPoly(polys[npolys - 1], epos, closest, nullptr)))
            std::copy(closest, closest + 3, epos);
    }
    if (dtStatusDetail(st, DT_PARTIAL_RESULT)) reachable = false;

    float straight[kMaxPathPolys * 3];
    int nstraight = 0;
    dtStatus straightSt;
    {
        LibraryTime::Scope lib(LibraryTime::Library::Detour);
        straightSt = d.query()->findStraightPath(spos, epos, polys, npolys, straight, nullptr, nullptr, &nstraight,
                                                 kMaxPathPolys, 0);
    }
    if (dtStatusFailed(straightSt)) return false;
    for (int i = 0; i < nstraight; ++i)
        path.corners_.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    path.status_ = reachable ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

NavMeshTriangulation NavMeshSystem::CalculateTriangulation() {
    NavMeshTriangulation out;
    // There is no Refresh here, so surfaces still waiting for their first build are missing from
    // the result.
    for (SurfaceEntry& s : surfaces_)
        if (NavMeshData* d = s.surface ? s.surface->data() : nullptr) d->AppendTriangulation(out);
    return out;
}

void NavMeshSystem::OnDebugDraw(DebugDraw& draw) {
    // Lifted a little so the lines are not lost in the ground they lie on.
    const Vector3 lift(0.f, 0.05f, 0.f);
    NavMeshTriangulation tri = CalculateTriangulation();
    // Each triangle draws its edges 0-1, 1-2 and 2-0, so an edge shared by two triangles is drawn
    // twice.
    for (std::size_t i = 0; i + 2 < tri.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const Vector3& a = tri.vertices[static_cast<std::size_t>(tri.indices[i + e])];
            const Vector3& b = tri.vertices[static_cast<std::size_t>(tri.indices[i + (e + 1) % 3])];
            draw.AddLine(a + lift, b + lift, DebugDraw::kNavSurface);
        }
    for (const LinkEntry& e : links_) {
        // Dead links and agents are dropped only in the step or a refresh, so both loops here test
        // the ref first.
        NavMeshLink* l = e.link.get();
        if (!l || !l->isActiveAndEnabled()) continue;
        const Vector3 a = l->worldStart() + lift, b = l->worldEnd() + lift;
        const Color color = l->activated ? DebugDraw::kNavLink : DebugDraw::kNavLink * 0.5f;
        draw.AddLine(a, b, color);
        draw.AddCircle(a, Vec3::up, 0.15f, color);
        draw.AddCircle(b, Vec3::up, 0.15f, color);
    }
    for (const Ref<NavMeshAgent>& r : agents_) {
        NavMeshAgent* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        const Vector3 p = a->transform().position();
        draw.AddCircle(p + lift, Vec3::up, std::max(a->radius(), 0.05f), DebugDraw::kAgent);
        draw.AddLine(p, p + Vector3(0.f, a->height(), 0.f), DebugDraw::kAgent);
        // Points straight at the destination and doesn't follow the corners of the path.
        if (a->hasPath()) draw.AddLine(p + lift, a->destination() + lift, DebugDraw::kAgent * 0.7f);
    }
}

}  // namespace engine
