/*
 * Walks an object over a navigation mesh by holding one agent in a Detour crowd and copying the
 * result back to the transform. A destination is snapped to the mesh and queued with
 * NavMeshSystem, and IssueQueuedRequest later hands it to the crowd. PreStep carries outside moves
 * of the transform into the simulation; PostStep reads the crowd's state, updates path status,
 * distance and braking, and writes the transform. data_ and idx_ name the crowd slot and are set
 * and cleared together, so code that touches the crowd first needs placed() to be true. The
 * destination is kept apart from the slot and survives a change of surface.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/LibraryTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {
namespace {

// Within this of its target an agent with no stopping distance is put exactly on it.
constexpr float kSnapDistance = 0.02f;
// An agent that has arrived walks back once pushed this much past its stopping distance.
constexpr float kReturnSlack = 0.25f;
// External transform moves up to this keep the path (constrained along the mesh).
constexpr float kShortMove = 0.5f;
// Seconds between tries to place an agent that is off every mesh.
constexpr float kPlaceRetry = 0.25f;
// A walking agent that moves less than this in kStuckTime seconds re-plans.
constexpr float kStuckDistance = 0.05f;
constexpr float kStuckTime = 1.f;
constexpr float kMinCrowdSpeed = 0.01f;

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

const char* const kNotPlacedError =
    "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";

}  // namespace

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

NavMeshSystem& NavMeshAgent::system() const { return World::Current().GetSystem<NavMeshSystem>(); }

// ---- settings --------------------------------------------------------------------------

void NavMeshAgent::SetNonNegativeParam(float& field, float v) {
    // A NaN also ends as 0, because std::max returns its first argument when the comparison is
    // false.
    field = std::max(0.f, v);
    ApplyParams();
}
void NavMeshAgent::SetSpeed(float v) { SetNonNegativeParam(speed_, v); }
void NavMeshAgent::SetAcceleration(float v) { SetNonNegativeParam(acceleration_, v); }
void NavMeshAgent::SetRadius(float v) { SetNonNegativeParam(radius_, v); }
void NavMeshAgent::SetHeight(float v) { SetNonNegativeParam(height_, v); }
void NavMeshAgent::SetAvoidancePriority(int p) {
    avoidancePriority_ = std::clamp(p, 0, 99);
    ApplyParams();
}

// Twelve radii: 6 for the default radius of 0.5, and 1.2 at the least, for radii of 0.1 and below.
float NavMeshAgent::avoidanceRange() const { return std::max(radius_, 0.1f) * 12.f; }

void NavMeshAgent::SetIgnoresOthers(bool ignore) {
    if (ignore == ignoresOthers_) return;
    ignoresOthers_ = ignore;
    ApplyParams();
}

void NavMeshAgent::SetAreaMask(int mask) {
    if (mask == areaMask_) return;
    areaMask_ = mask;
    ApplyParams();
    // The current corridor was planned with the old mask, so the path is asked for again.
    if (hasDestination_ && !isStopped_) QueueRequest();
}

// Copies the settings into the crowd. Without a slot it does nothing; TryPlace calls it after
// joining, so settings changed in the meantime still arrive.
void NavMeshAgent::ApplyParams() {
    if (!placed()) return;
    dtCrowd* crowd = data_->crowd();
    dtCrowdAgentParams p = crowd->getAgent(idx_)->params;
    float maxSpeed = speed_;
    // Braking can only lower the top speed; a negative brakeSpeed_ means no cap.
    if (brakeSpeed_ >= 0.f) maxSpeed = std::min(maxSpeed, brakeSpeed_);
    // Detour divides by the speed when crossing links; a still agent is held by velocity instead.
    p.maxSpeed = std::max(maxSpeed, kMinCrowdSpeed);
    p.maxAcceleration = acceleration_;
    p.radius = radius_;
    p.height = height_;
    p.pathOptimizationRange = std::max(radius_, 0.1f) * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (ignoresOthers_) {
        // Nobody around matters to it: it sees no neighbours, so it neither steers round them
        // nor is pushed by them (they still steer round it and push themselves off it).
        p.collisionQueryRange = 0.f;
    } else {
        p.collisionQueryRange = avoidanceRange();
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    p.obstacleAvoidanceType = 0;
    // The crowd keeps this raw pointer, so the agent has to leave the crowd before it is
    // destroyed; OnDisable sees to that through Detach.
    p.userData = this;
    p.queryFilterType = static_cast<unsigned char>(data_->CrowdFilterIndex(static_cast<std::uint32_t>(areaMask_)));
    crowd->updateAgentParameters(idx_, &p);
}

// ---- control ---------------------------------------------------------------------------

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == isStopped_) return;
    isStopped_ = stopped;
    if (stopped) {
        requestQueued_ = false;
        if (placed()) Hold();
    } else if (hasDestination_) {
        QueueRequest();
    }
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    if (on == updatePosition_) return;
    updatePosition_ = on;
    // The transform now follows the simulation, wherever the object was left meanwhile.
    if (on) {
        // Taking the present position as the last written one keeps PreStep from reading the gap
        // as an outside move and dragging the agent to the object.
        lastWritten_ = transform().position();
        hasLastWritten_ = true;
    }
}

Vector3 NavMeshAgent::nextPosition() const {
    if (!placed()) return transform().position();
    return V(data_->crowd()->getAgent(idx_)->npos);
}

void NavMeshAgent::SetNextPosition(const Vector3& p) {
    if (!isActiveAndEnabled()) return;
    // TryPlace, called by Teleport, queues the kept destination again from the new point.
    if (!Teleport(p)) return;
    if (updatePosition_) {
        transform().SetPosition(nextPosition());
        // Records this write as our own, or PreStep would take it for an outside move.
        lastWritten_ = transform().position();
        hasLastWritten_ = true;
    }
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    if (!Teleport(position)) return false;
    // Has to follow Teleport, which queues the old destination again. Clearing the flags here
    // makes IssueQueuedRequest skip that request.
    ResetPath();
    if (updatePosition_) {
        transform().SetPosition(nextPosition());
        lastWritten_ = transform().position();
        hasLastWritten_ = true;
    }
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // An agent without a slot gets one immediate try at placement before the call is refused.
    if (!isActiveAndEnabled() || (!placed() && !TryPlace(transform().position(), false))) {
        Debug::LogError(kNotPlacedError);
        return false;
    }
    NavMeshSystem::Placement snap;
    // The search is limited to the agent's own surface, since the crowd can only walk to a polygon
    // of its own mesh.
    if (!system().FindNearest(target, NavMeshSystem::kDestinationExtents, static_cast<std::uint32_t>(areaMask_), snap,
                              data_))
        return false;
    // Squared distance, so targets less than 1 mm apart count as the same.
    const bool same = hasDestination_ && glm::dot(snap.point - target_, snap.point - target_) < 1e-6f;
    // Calling this every frame with one target therefore does not restart the path search. After a
    // failed path the status is invalid and nothing is pending, so the same target is tried again.
    if (same && (arrived_ || requestQueued_ || pathPending() || status_ != NavMeshPathStatus::PathInvalid)) return true;
    hasDestination_ = true;
    target_ = snap.point;
    targetRef_ = snap.ref;
    arrived_ = false;
    // A straight-line estimate, which remainingDistance returns until the crowd has a valid path.
    remaining_ = Vec3::Distance(nextPosition(), target_);
    if (!isStopped_) QueueRequest();
    return true;
}

Vector3 NavMeshAgent::destination() const {
    if (!hasDestination_) return nextPosition();
    // A partial path stops short of target_, so its own end is reported.
    return status_ == NavMeshPathStatus::PathPartial ? pathEnd_ : target_;
}

void NavMeshAgent::ForgetPath() {
    hasDestination_ = false;
    requestQueued_ = false;
    arrived_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    remaining_ = 0.f;
    brakeSpeed_ = -1.f;
}

// The crowd is told separately because ForgetPath clears only this object's fields. ApplyParams
// then lifts any braking cap the crowd still holds.
void NavMeshAgent::ResetPath() {
    ForgetPath();
    if (placed()) {
        data_->crowd()->resetMoveTarget(idx_);
        ApplyParams();
    }
}

// ---- state -----------------------------------------------------------------------------

Vector3 NavMeshAgent::velocity() const {
    if (!placed()) return Vector3(0.f);
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);
    // Detour moves an agent across a link by interpolating its position and leaves `vel` at zero,
    // so the speed measured by PostStep is used.
    if (ag->state == DT_CROWDAGENT_STATE_OFFMESH) return offMeshVelocity_;
    return V(ag->vel);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (!placed()) return Vector3(0.f);
    return V(data_->crowd()->getAgent(idx_)->nvel);
}

// Covers the whole wait: first in the system's queue, then in the crowd's own request states. A
// stopped agent is never pending.
bool NavMeshAgent::pathPending() const {
    if (!hasDestination_ || isStopped_) return false;
    if (requestQueued_) return true;
    if (!placed()) return false;
    const unsigned char s = data_->crowd()->getAgent(idx_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    // Stays true after arrival: Hold puts the crowd in its velocity state, which is not pending,
    // and status_ keeps the last result.
    return hasDestination_ && !pathPending() && status_ != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::isOnNavMesh() const {
    return placed() && data_->crowd()->getAgent(idx_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::isOnOffMeshLink() const {
    return placed() && data_->crowd()->getAgent(idx_)->state == DT_CROWDAGENT_STATE_OFFMESH;
}

// Adds up the straight pieces from the agent through the corners the crowd keeps: 3 to the first
// corner and 4 to the next give 7. `reachesEnd` tells whether that is the whole path or only its
// near part. The agent must be placed.
float NavMeshAgent::CornerDistance(bool& reachesEnd) const {
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);
    reachesEnd = false;
    // With no corner left, the straight line to the corridor's target is all that remains.
    if (ag->ncorners == 0) {
        reachesEnd = true;
        return dtVdist(ag->npos, ag->corridor.getTarget());
    }
    float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    reachesEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return d;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.f;
    // In these states the crowd has no live path to measure, so the last stored distance is
    // returned.
    if (!placed() || arrived_ || isStopped_) return remaining_;
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->state != DT_CROWDAGENT_STATE_WALKING) return remaining_;
    bool reachesEnd = false;
    const float d = CornerDistance(reachesEnd);
    if (reachesEnd) return d;
    // More corners than the crowd keeps: walk the whole corridor.
    static constexpr int kMax = 256;
    float straight[kMax * 3];
    int n = 0;
    dtStatus st;
    {
        LibraryTime::Scope lib(LibraryTime::Library::Detour);
        st = data_->query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                              ag->corridor.getPathCount(), straight, nullptr, nullptr, &n, kMax, 0);
    }
    // Falls back to the length up to the last known corner, which is shorter than the full path.
    if (dtStatusFailed(st) || n == 0) return d;
    float total = dtVdist(ag->npos, straight);
    for (int i = 1; i < n; ++i) total += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
    return total;
}

// ---- enable, placement -----------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    system().AddAgent(*this);
    // Forgets the position written before disabling, so TryPlace records where the object is now.
    hasLastWritten_ = false;
    // Fails silently; PreStep tries again and gives the warning.
    TryPlace(transform().position(), false);
}

void NavMeshAgent::OnDisable() {
    // A disabled agent forgets its path, as a fresh one would not have it.
    ForgetPath();
    Detach();
    // FindSystem may return null, so an agent can be disabled in a world without a navigation
    // system.
    if (auto* s = World::Current().FindSystem<NavMeshSystem>()) s->RemoveAgent(*this);
}

// Finds the nearest mesh point, leaves the current crowd and joins the one found there. It serves
// first placement, warps and recovery alike, and the destination is kept.
bool NavMeshAgent::TryPlace(const Vector3& p, bool logFailure) {
    // Comes first so that a surface still waiting to be built can be found by the search below.
    system().BuildPendingSurfaces();
    NavMeshSystem::Placement at;
    if (!system().FindNearest(p, NavMeshSystem::kPlacementExtents, static_cast<std::uint32_t>(areaMask_), at)) {
        if (logFailure && !warnedOffMesh_) {
            Debug::LogWarning("NavMeshAgent '" + name() + "' is not close enough to a navigation mesh");
            warnedOffMesh_ = true;
        }
        return false;
    }
    // Only done once a mesh point is found, so a failed search leaves the present placement as it
    // was.
    Detach();
    dtCrowd* crowd = at.data->crowd();
    dtCrowdAgentParams params{};
    params.radius = radius_;
    params.height = height_;
    params.maxSpeed = std::max(speed_, kMinCrowdSpeed);
    params.maxAcceleration = acceleration_;
    params.queryFilterType =
        static_cast<unsigned char>(at.data->CrowdFilterIndex(static_cast<std::uint32_t>(areaMask_)));
    const float pos[3] = {at.point.x, at.point.y, at.point.z};
    const int idx = crowd->addAgent(pos, &params);
    // addAgent returns -1 when the crowd has no free slot.
    if (idx < 0) {
        Debug::LogError("NavMeshAgent '" + name() + "': too many agents on one navigation surface");
        return false;
    }
    data_ = at.data;
    idx_ = idx;
    // Allows a new warning the next time the agent is off every mesh.
    warnedOffMesh_ = false;
    brakeSpeed_ = -1.f;
    // Needs data_ and idx_ set above. It adds what the short parameter set for addAgent lacks,
    // such as the update flags, the query range and userData.
    ApplyParams();
    prevPos_ = at.point;
    stuckAnchor_ = at.point;
    stuckTime_ = 0.f;
    if (!hasLastWritten_) {
        lastWritten_ = transform().position();
        hasLastWritten_ = true;
    }
    // A new slot has no target, so a kept destination has to be requested again.
    if (hasDestination_ && !isStopped_) QueueRequest();
    return true;
}

void NavMeshAgent::Detach() {
    if (placed()) data_->ReleaseAgent(idx_);
    data_ = nullptr;
    idx_ = -1;
}

// Has to be called while data_ still exists, because Detach releases the slot through it. The
// zeroed timer makes the next PreStep look for another surface at once.
void NavMeshAgent::OnSurfaceGone() {
    Detach();
    placeRetry_ = 0.f;
}

bool NavMeshAgent::Teleport(const Vector3& p) {
    // Warping means leaving the crowd and joining it again at the new point (Detour has no
    // teleport); the destination, if any, is asked for again from there.
    if (!TryPlace(p, true)) return false;
    arrived_ = false;
    return true;
}

void NavMeshAgent::MoveSimulationTo(const Vector3& p) {
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);
    const Vector3 now = V(ag->npos);
    const Vector3 d = p - now;
    // Only horizontal distance counts: a move of 0.3 in both x and z gives 0.18, within the limit
    // of 0.25, and keeps the path; 0.4 in both gives 0.32 and warps. An agent crossing a link
    // always warps.
    if (ag->state == DT_CROWDAGENT_STATE_WALKING && d.x * d.x + d.z * d.z <= kShortMove * kShortMove) {
        dtCrowdAgent* edit = data_->crowd()->getEditableAgent(idx_);
        const float target[3] = {p.x, p.y, p.z};
        LibraryTime::Scope lib(LibraryTime::Library::Detour);
        edit->corridor.movePosition(target, data_->query(), data_->crowd()->getFilter(edit->params.queryFilterType));
        // movePosition slides along the mesh and may stop short of `p`, so the position is taken
        // from the corridor to keep the two in agreement.
        dtVcopy(edit->npos, edit->corridor.getPos());
        return;
    }
    Teleport(p);
}

void NavMeshAgent::QueueRequest() {
    if (!hasDestination_) return;
    // This flag, not the entry in the system's queue, decides whether a request still stands;
    // clearing it cancels the request.
    requestQueued_ = true;
    arrived_ = false;
    system().QueuePathRequest(*this);
}

// Hands the queued destination to the crowd. True only when a request was actually made; one that
// was cancelled, unplaced or without a mesh point gives false.
bool NavMeshAgent::IssueQueuedRequest() {
    requestQueued_ = false;
    if (!hasDestination_ || isStopped_) return false;
    if (!placed()) {
        requestQueued_ = true;  // waits for placement, which queues it again
        return false;
    }
    // The destination may have been snapped on another surface or a mesh since rebuilt.
    NavMeshSystem::Placement snap;
    if (!system().FindNearest(target_, NavMeshSystem::kDestinationExtents, static_cast<std::uint32_t>(areaMask_), snap,
                              data_)) {
        status_ = NavMeshPathStatus::PathInvalid;
        // Replaces the old path's target, so the agent does not walk on towards it.
        Hold();
        return false;
    }
    target_ = snap.point;
    targetRef_ = snap.ref;
    pathEnd_ = target_;
    // Lifts the cap left from braking at the end of the previous path.
    brakeSpeed_ = -1.f;
    ApplyParams();
    const float pos[3] = {target_.x, target_.y, target_.z};
    {
        LibraryTime::Scope lib(LibraryTime::Library::Detour);
        data_->crowd()->requestMoveTarget(idx_, targetRef_, pos);
    }
    // The time without headway is counted afresh for the new path.
    stuckAnchor_ = nextPosition();
    stuckTime_ = 0.f;
    return true;
}

// Asks for zero velocity instead of clearing the target. That puts the crowd in its velocity
// state, where PostStep watches whether an arrived agent is pushed away. The agent must be placed.
void NavMeshAgent::Hold() {
    const float zero[3] = {0, 0, 0};
    data_->crowd()->requestMoveVelocity(idx_, zero);
    brakeSpeed_ = -1.f;
    ApplyParams();
}

void NavMeshAgent::OnLinksRebuilt() {
    // A corridor through a link of a rebuilt tile may name a link that moved; plan again.
    if (!placed() || !hasDestination_ || isStopped_ || arrived_) return;
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);
    // An agent already on a link finishes the crossing first.
    if (ag->state == DT_CROWDAGENT_STATE_OFFMESH) return;
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; i < ag->corridor.getPathCount(); ++i)
        if (data_->IsLinkPoly(path[i])) {
            QueueRequest();
            return;
        }
}

// ---- the step --------------------------------------------------------------------------

void NavMeshAgent::PreStep() {
    if (!placed()) {
        // Tries at most once per kPlaceRetry, about four times a second, rather than searching
        // every step.
        placeRetry_ -= Time::deltaTime;
        if (placeRetry_ > 0.f) return;
        placeRetry_ = kPlaceRetry;
        TryPlace(transform().position(), true);
        return;
    }
    if (updatePosition_ && hasLastWritten_) {
        const Vector3 p = transform().position();
        // The squared limit stands for 0.1 mm, so rounding does not count as a move.
        if (Vec3::SqrMagnitude(p - lastWritten_) > 1e-8f) {
            // Something else moved the object: the agent follows it.
            MoveSimulationTo(p);
            // Set even when no mesh was near `p`. The agent then stays where it was, and
            // WriteTransform brings the object back to it.
            lastWritten_ = p;
        }
    }
}

void NavMeshAgent::Arrive(float remaining) {
    arrived_ = true;
    remaining_ = remaining;
    // The last bit is closed only when no real stopping distance is set; otherwise the agent rests
    // where it stopped.
    if (remaining <= kSnapDistance && stoppingDistance_ < kSnapDistance) {
        dtCrowdAgent* edit = data_->crowd()->getEditableAgent(idx_);
        const float end[3] = {pathEnd_.x, pathEnd_.y, pathEnd_.z};
        {
            LibraryTime::Scope lib(LibraryTime::Library::Detour);
            edit->corridor.movePosition(end, data_->query(), data_->crowd()->getFilter(edit->params.queryFilterType));
        }
        dtVcopy(edit->npos, edit->corridor.getPos());
        // Without this the leftover speed would carry the agent past the point it was just put on.
        dtVset(edit->vel, 0, 0, 0);
        remaining_ = 0.f;
    }
    // Leaves arrived_ set, which the velocity case in PostStep relies on.
    Hold();
}

void NavMeshAgent::PostStep(float dt) {
    if (!placed()) return;
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);

    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // Pushed off the mesh or the mesh changed under it: put it back, or leave the mesh.
        if (!TryPlace(V(ag->npos), true)) {
            Detach();
            placeRetry_ = kPlaceRetry;
        }
        return;
    }

    const Vector3 pos = V(ag->npos);
    // Measured from the positions of two steps; a zero step would divide by zero.
    offMeshVelocity_ = dt > 0.f ? (pos - prevPos_) / dt : Vector3(0.f);
    prevPos_ = pos;

    // While a request is queued, the crowd's state still describes the previous path and must not
    // be read as the new one's.
    if (hasDestination_ && !isStopped_ && !requestQueued_) {
        switch (ag->targetState) {
            case DT_CROWDAGENT_TARGET_FAILED:
            case DT_CROWDAGENT_TARGET_NONE: {
                // The crowd lost the target: stand still rather than drift on.
                status_ = NavMeshPathStatus::PathInvalid;
                // The next step then finds the velocity state with arrived_ false and does
                // nothing, so the agent waits until a path is requested again.
                Hold();
                dtVset(data_->crowd()->getEditableAgent(idx_)->vel, 0, 0, 0);
                break;
            }
            case DT_CROWDAGENT_TARGET_VALID: {
                status_ = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
                pathEnd_ = V(ag->corridor.getTarget());
                // Distance, braking and the check for headway apply only to walking, not to
                // crossing a link.
                if (ag->state != DT_CROWDAGENT_STATE_WALKING) break;
                bool reachesEnd = false;
                const float d = CornerDistance(reachesEnd);
                remaining_ = d;
                // Inside the stopping distance, never just on it: callers test "below".
                const bool close = (stoppingDistance_ > 0.f && d < stoppingDistance_) ||
                                   (stoppingDistance_ < kSnapDistance && d <= kSnapDistance);
                if (reachesEnd && close) {
                    Arrive(d);
                    break;
                }
                // Brake so that the agent comes to rest at its stopping distance.
                const float cap = reachesEnd ? std::sqrt(2.f * std::max(acceleration_, 0.1f) *
                                                         std::max(0.f, d - stoppingDistance_))
                                             : -1.f;
                // The cap is v = sqrt(2 * a * s). With the default acceleration of 8 and no
                // stopping distance, 1 m left gives 4, above the top speed of 3.5, so there is no
                // braking; 0.5 m left gives about 2.83, which becomes the cap. The floor of 0.05
                // keeps the agent creeping until it counts as arrived.
                const float brake = cap >= 0.f && cap < speed_ ? std::max(cap, 0.05f) : -1.f;
                // Skips the parameter update when the cap has barely changed.
                if (std::fabs(brake - brakeSpeed_) > 1e-3f) {
                    brakeSpeed_ = brake;
                    ApplyParams();
                }
                // A walker that makes no headway re-plans.
                stuckTime_ += dt;
                if (stuckTime_ >= kStuckTime) {
                    if (Vec3::Distance(pos, stuckAnchor_) < kStuckDistance && speed_ > 0.1f) QueueRequest();
                    // Starts a new window each time, so headway is judged per second and not over
                    // the whole path.
                    stuckAnchor_ = pos;
                    stuckTime_ = 0.f;
                }
                break;
            }
            case DT_CROWDAGENT_TARGET_VELOCITY: {
                // An agent held because its path failed is left alone.
                if (!arrived_) break;
                remaining_ = Vec3::Distance(pos, destination());
                // The margin keeps small pushes from starting a new walk. With the default radius
                // of 0.5 and a stopping distance of 2, it walks back only beyond 2.5.
                if (remaining_ > stoppingDistance_ + std::max(radius_, kReturnSlack)) QueueRequest();
                break;
            }
            default:
                break;
        }
    }
    // Comes after the arrival handling, so a snap onto the end point shows in the same step.
    WriteTransform(dt);
}

void NavMeshAgent::WriteTransform(float dt) {
    const dtCrowdAgent* ag = data_->crowd()->getAgent(idx_);
    Transform& t = transform();
    if (updatePosition_) {
        const Vector3 p = V(ag->npos);
        // Leaves the transform untouched when the agent has not really moved.
        if (Vec3::SqrMagnitude(t.position() - p) > 1e-12f) t.SetPosition(p);
        lastWritten_ = t.position();
        hasLastWritten_ = true;
    }
    if (updateRotation_ && dt > 0.f) {
        const Vector3 v = velocity();
        // Height is dropped so that the object stays upright on slopes and links.
        const Vector3 flat(v.x, 0.f, v.z);
        // Below 0.1 m/s the direction is mostly noise, so the facing is kept.
        if (Vec3::SqrMagnitude(flat) > 0.01f) {
            const Quaternion want = Quat::LookRotation(flat, Vec3::up);
            // Turns by at most angularSpeed_ * dt degrees: 2 per step for the default 120 at 60
            // steps a second.
            t.SetRotation(Quat::RotateTowards(t.rotation(), want, angularSpeed_ * dt));
        }
    }
}

}  // namespace engine
