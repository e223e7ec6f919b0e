#pragma once
// An agent that walks its object over a navigation surface, with path finding, local
// avoidance among agents of the same surface, braking before the stopping distance and
// automatic traversal of links. It moves during the navigation step, after Update and before
// LateUpdate. While enabled it sits on the surface nearest to its object (snapped there when
// enabled, warped or given a next position); moving its transform from outside also moves
// the agent (a short move keeps the path, a long one is a warp).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshData;
class NavMeshSystem;

class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Movement settings (changes take effect at once).
    /// Top speed in metres per second.
    float speed() const { return speed_; }
    void SetSpeed(float v);
    /// Largest change of velocity per second.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    /// Turning speed in degrees per second (when updateRotation is on).
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float v) { angularSpeed_ = v; }
    /// The agent stops once the remaining distance is at most this.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v < 0.f ? 0.f : v; }
    /// Avoidance radius; 0 makes others barely avoid it.
    float radius() const { return radius_; }
    void SetRadius(float v);
    /// Height used when deciding which agents are neighbours.
    float height() const { return height_; }
    void SetHeight(float v);
    /// Areas the agent may walk (bit i for area i; NavMesh::AllAreas for all).
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask);
    /// 0 most important ... 99 least. An agent with no neighbour at least as important as
    /// itself ignores the others; they still give way to it.
    int avoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int p);

    // Control.
    /// A stopped agent keeps its destination but does not move.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    /// Whether the simulation writes its position to the transform.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on);
    /// Whether the simulation turns the transform towards its motion.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }
    /// The simulated position. Setting it moves the agent there at once (snapped to the
    /// mesh, no path walked) and keeps its destination.
    Vector3 nextPosition() const;
    void SetNextPosition(const Vector3& p);

    /// Asks for a path to the mesh point nearest `target`. False (with an error logged) when
    /// the agent is not on a mesh, false when no mesh point is near the target.
    bool SetDestination(const Vector3& target);
    /// The point the agent walks to (the end of a partial path); its position when it has none.
    Vector3 destination() const;
    /// Drops the destination; the agent slows to a stop.
    void ResetPath();
    /// Moves the agent to the mesh point nearest `position` at once and drops its path.
    /// False when no mesh is near (the agent is not moved).
    bool Warp(const Vector3& position);

    // State.
    Vector3 velocity() const;
    /// Velocity the agent steers for, avoidance included.
    Vector3 desiredVelocity() const;
    /// Length of the path still to walk; 0 without a path.
    float remainingDistance() const;
    /// True while the path to a new destination is being computed.
    bool pathPending() const;
    /// True with a destination whose path has been found.
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const { return hasDestination_ ? status_ : NavMeshPathStatus::PathInvalid; }
    /// True while the agent is placed on a mesh.
    bool isOnNavMesh() const;
    /// True while it crosses a link.
    bool isOnOffMeshLink() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    // Driven by NavMeshSystem.
    void PreStep();
    void PostStep(float dt);
    bool IssueQueuedRequest();
    void OnSurfaceGone();
    void OnLinksRebuilt();

    bool placed() const { return data_ != nullptr && idx_ >= 0; }
    bool TryPlace(const Vector3& p, bool logFailure);
    void Detach();
    bool Teleport(const Vector3& p);
    void MoveSimulationTo(const Vector3& p);
    void QueueRequest();
    void Hold();
    void ApplyParams();
    /// Drops the destination, any queued request and the path state (the crowd is not told).
    void ForgetPath();
    /// Sets a size or rate setting, never below zero, and hands it to the crowd.
    void SetNonNegativeParam(float& field, float v);
    void SetIgnoresOthers(bool ignore);
    float avoidanceRange() const;
    void Arrive(float remaining);
    void WriteTransform(float dt);
    float CornerDistance(bool& reachesEnd) const;
    NavMeshSystem& system() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float angularSpeed_ = 120.f;
    float stoppingDistance_ = 0.f;
    float radius_ = 0.5f;
    float height_ = 2.f;
    int areaMask_ = -1;
    int avoidancePriority_ = 50;
    bool isStopped_ = false;
    bool updatePosition_ = true;
    bool updateRotation_ = true;

    NavMeshData* data_ = nullptr;
    int idx_ = -1;
    bool hasDestination_ = false;
    Vector3 target_{0.f};   // snapped destination
    Vector3 pathEnd_{0.f};  // where the current path ends (short of target_ when partial)
    std::uint32_t targetRef_ = 0;
    bool requestQueued_ = false;
    bool arrived_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    float remaining_ = 0.f;
    float brakeSpeed_ = -1.f;  // speed cap while braking, < 0 when none
    Vector3 lastWritten_{0.f};
    bool hasLastWritten_ = false;
    Vector3 prevPos_{0.f};
    Vector3 offMeshVelocity_{0.f};
    float placeRetry_ = 0.f;
    bool warnedOffMesh_ = false;
    Vector3 stuckAnchor_{0.f};
    float stuckTime_ = 0.f;
    bool ignoresOthers_ = false;
};

}  // namespace engine
