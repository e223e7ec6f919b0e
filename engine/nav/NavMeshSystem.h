#pragma once
// The navigation system of a world: the live surfaces, links and agents, the navigation
// step (after Update, before LateUpdate) and the queries behind NavMesh. Link edits are
// applied before every query and every step, so a change made in Update is seen at once.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshAgent;
class NavMeshLink;
class NavMeshSurface;

class NavMeshSystem final : public System {
public:
    /// How far from a mesh an agent's object may stand to be placed on it.
    static inline const Vector3 kPlacementExtents{1.f, 2.f, 1.f};
    /// How far from a mesh a destination may lie.
    static inline const Vector3 kDestinationExtents{5.f, 5.f, 5.f};
    /// How far from a mesh the ends of a computed path may lie.
    static inline const Vector3 kOnMeshExtents{1.f, 2.f, 1.f};
    /// New path requests started per surface and frame; the rest wait (pathPending).
    static constexpr int kPathRequestsPerFrame = 8;

    NavMeshSystem();
    ~NavMeshSystem() override;

    /// Among the systems run after Update.
    SystemSlot slot() const override { return SystemSlot::Navigation; }
    /// The navigation step: link edits, placements and external moves, queued path requests,
    /// each surface's crowd, then positions and rotations written to the agents' objects.
    void OnAfterUpdate() override;
    /// The triangulation of every surface, the links and the agents.
    void OnDebugDraw(DebugDraw& draw) override;

    // Registration by the components.
    /// A surface was enabled (it may not have built yet).
    void AddSurface(NavMeshSurface& s);
    /// A surface was disabled or destroyed: its agents leave it.
    void RemoveSurface(NavMeshSurface& s);
    /// Called before a surface replaces its mesh: agents and links leave the old one.
    void BeforeSurfaceRebuild(NavMeshSurface& s);
    /// Called after a surface replaced its mesh.
    void AfterSurfaceRebuild(NavMeshSurface& s);
    /// A link was enabled.
    void AddLink(NavMeshLink& l);
    /// A link was disabled or destroyed.
    void RemoveLink(NavMeshLink& l);
    /// An agent was enabled.
    void AddAgent(NavMeshAgent& a);
    /// An agent was disabled or destroyed.
    void RemoveAgent(NavMeshAgent& a);
    /// The agent wants a path; requests start in order, kPathRequestsPerFrame per surface.
    void QueuePathRequest(NavMeshAgent& a);

    /// Builds surfaces that have awoken but not yet tried to build (their Start is still to
    /// come), then applies link moves, switches, additions and removals.
    void Refresh();
    /// The first half of Refresh.
    void BuildPendingSurfaces();

    // Queries over every live surface (see NavMesh).
    /// NavMesh::SamplePosition.
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    /// NavMesh::CalculatePath.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    /// NavMesh::CalculateTriangulation.
    NavMeshTriangulation CalculateTriangulation();
    /// Changes whenever a surface is built, added or removed; never repeats within a run.
    std::uint64_t triangulationVersion() {
        BuildPendingSurfaces();
        return triVersion_;
    }

    /// A point found on a surface.
    struct Placement {
        NavMeshData* data = nullptr;
        std::uint32_t ref = 0;
        Vector3 point{0.f};
        float distance = 0.f;
    };
    /// Mesh point nearest `p` within `extents` over all surfaces (or only `only`).
    bool FindNearest(const Vector3& p, const Vector3& extents, std::uint32_t mask, Placement& out,
                     const NavMeshData* only = nullptr);

    /// Live surfaces with a mesh.
    int surfaceCount() const;
    /// Enabled agents.
    int agentCount() const;

private:
    struct SurfaceEntry {
        Ref<NavMeshSurface> surface;
        bool linksDirty = false;
    };
    struct LinkEntry {
        Ref<NavMeshLink> link;
        NavMeshLink* raw = nullptr;
        std::uint32_t id = 0;
        NavLinkBake bake;          // as baked: ends put on the mesh
        Vector3 rawStart{0.f};     // as the link gave them, to see changes
        Vector3 rawEnd{0.f};
        float width = 0.f;
        Ref<NavMeshSurface> surface;  // the surface it is baked into
        bool fresh = true;
    };
    SurfaceEntry* EntryOf(const NavMeshData* data);
    Ref<NavMeshSurface> SurfaceForLink(const NavLinkBake& bake);
    void DetachAgentsFrom(const NavMeshData* data);
    void ApplyPriorities(const std::vector<Ref<NavMeshAgent>>& agents);

    std::vector<SurfaceEntry> surfaces_;
    std::vector<LinkEntry> links_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::deque<Ref<NavMeshAgent>> requests_;
    std::uint64_t triVersion_;
    std::uint32_t nextLinkId_ = 1;
};

}  // namespace engine
