#pragma once
// The physics world of one engine::World: a Bullet dynamics world, the colliders, bodies and
// joints in it, and the trigger and contact pairs seen in the last step. Each fixed step it
// (1) pushes transform and component changes into Bullet (kinematic and static colliders
// teleport, dynamic bodies under a moved parent follow it), (2) steps Bullet once, (3) writes
// the poses of moving dynamic bodies back to their transforms, parents first, and (4) compares
// this step's touching pairs with the last step's and calls OnTrigger*/OnCollision* (all trigger
// notices of a step before its collision notices). Bullet is never changed inside its own
// callbacks; game code runs only in step (4) or outside the step.
//
// Components reach it through World::Current().GetSystem<PhysicsSystem>(); game code uses the
// Physics facade instead.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btTransform;

namespace engine {

class Component;
class Collider;
class Rigidbody;
class Joint;
class Transform;
class GameObject;

class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    SystemSlot slot() const override { return SystemSlot::Physics; }
    void OnFixedStep(float dt) override;
    /// Outlines of the colliders in the simulation, triggers in their own colour.
    void OnDebugDraw(DebugDraw& draw) override;

    // ---- settings ----
    const Vector3& gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    /// A scene that changed the gravity does not hand it to the next one.
    void OnSceneUnloaded() override;
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// Cause of the exit being reported (Separated outside an exit notice).
    TriggerExitCause exitCause() const { return exitCause_; }

    // ---- queries (see Physics) ----
    /// Applies pending component changes and, when some transform moved, the new poses.
    void Prepare();
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, RaycastHit* hit);
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction q, std::vector<RaycastHit>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction q, RaycastHit* hit);
    /// Colliders overlapping the sphere; with `out` null, stops at the first.
    int OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                      std::vector<Collider*>* out);

    // ---- used by the components ----
    void Register(Collider& c);
    void Unregister(Collider& c, TriggerExitCause cause);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb, TriggerExitCause cause);
    void Register(Joint& j);
    void Unregister(Joint& j);
    /// A collider's shape, trigger flag or mode changed.
    void MarkDirty(Collider& c);
    /// A body's mass, type or flags changed (its colliders follow when `withColliders`).
    void MarkDirty(Rigidbody& rb, bool withColliders);
    void MarkDirty(Joint& j);
    /// Ends every pair of `c` now, reporting exits with `cause`.
    void EndPairs(Collider& c, TriggerExitCause cause);
    /// Ends the pairs of every collider of `rb`.
    void EndPairs(Rigidbody& rb, TriggerExitCause cause);
    /// Pairs of `rb` must be found again (joint collision, detect-collisions switch).
    void RefilterBody(Rigidbody& rb);
    /// Cause for a collider leaving the simulation from its OnDisable.
    static TriggerExitCause DisableCause(const Component& c);

    // ---- used by the character controller and Bullet callbacks ----
    btDiscreteDynamicsWorld& world() { return *world_; }
    /// The collider behind a Bullet object (and compound child index), or null.
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    /// Whether Bullet should pair the two objects (layers, body types, joints, switches).
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    /// Whether a query with `layerMask` and trigger choice `hitTriggers` may report `c`.
    bool QueryAccepts(const Collider& c, int layerMask, bool hitTriggers) const;
    bool ResolveTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    }

    /// Number of pairs touching after the last step (tests and benchmarks).
    int pairCount() const { return static_cast<int>(pairs_.size()); }

private:
    struct Pair {
        std::uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool reportedA = false, reportedB = false;  // enter delivered to that side
        bool removed = false;
        bool sweptOnly = false;  // met by a sweep this step but not touching at its end
        int firstPoint = 0, pointCount = 0;
    };
    struct Point {
        std::uint64_t idA, idB;
        Collider* a;
        Collider* b;
        int seq;
        Vector3 onA, onB;  // the contact on the surface of a and of b
        Vector3 normal;    // from b towards a
        float separation;
    };
    enum class EventKind : std::uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay,
        CollisionExit
    };
    struct PendingEvent {
        EventKind kind;
        int pair;  // index in pairs_, or -1 for an exit of a pair no longer held
        Ref<Collider> a, b;
        bool toA, toB;
        TriggerExitCause cause;
        int firstPoint, pointCount;
        Vector3 velA, velB;
        bool forced;  // ended by a switch-off or destruction, outside the step
    };
    struct SweepRequest {
        Collider* mover;
        Vector3 fromPos, toPos;
        Quaternion fromRot, toRot;
    };

    void Flush();
    void SyncPoses(bool step);
    void BuildCollider(Collider& c);
    void BuildBody(Rigidbody& rb);
    void BuildJoint(Joint& j);
    void RemoveOwnObject(Collider& c);
    void DetachFromBody(Collider& c);
    void RemoveConstraint(Joint& j);
    void RefreshObject(btCollisionObject* obj);
    /// The kind bits (second user index) and the layer group and mask of a Bullet object.
    int KindBits(const btCollisionObject& obj) const;
    void FilterBits(const btCollisionObject& obj, int& group, int& mask) const;
    void SetFilterBits(btCollisionObject& obj) const;
    Rigidbody* FindBody(const Transform& t, std::uint64_t* chainKey) const;
    Rigidbody* BodyOf(const Collider& c, std::uint64_t* chainKey) const;
    void PoseOwnObject(Collider& c, const Vector3& pos, const Quaternion& rot, bool move);
    void WriteBack();
    void RunSweeps();
    void GatherPairs();
    void Dispatch();
    void Deliver(const PendingEvent& e);
    void DeliverSide(EventKind kind, Collider& self, Collider& other, const PendingEvent& e, bool selfIsA, bool forced);
    Vector3 BodyVelocity(const Collider& c) const;
    void FillHit(RaycastHit& h, Collider* c) const;
    void CompactPairs();
    bool PairAllowedColliders(const Collider& a, const Collider& b) const;
    bool BodiesIgnored(const Rigidbody* a, const Rigidbody* b) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    struct Filter;
    std::unique_ptr<Filter> filter_;

    Vector3 gravity_{0.f, -9.81f, 0.f};
    bool queriesHitTriggers_ = true;
    std::uint32_t layerCollide_[kLayerCount];
    bool refilterAll_ = false;
    TriggerExitCause exitCause_ = TriggerExitCause::Separated;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::unordered_set<const Transform*> bodyTransforms_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Joint*> dirtyJoints_;
    std::vector<std::unique_ptr<btCollisionShape>> graveyard_;  // shapes kept until compounds drop them
    unsigned long syncedClock_ = ~0ul;
    bool flushing_ = false;

    std::vector<Pair> pairs_;
    std::vector<Pair> fresh_;
    std::vector<Point> points_;
    std::vector<std::pair<Collider*, Collider*>> swept_;
    std::vector<SweepRequest> sweeps_;
    std::vector<PendingEvent> events_;
    std::vector<int> eventGroups_;  // delivery group of each event, parallel to events_
    std::vector<Rigidbody*> writeList_;
    std::vector<std::unique_ptr<Collision>> collisionPool_;
    int dispatchDepth_ = 0;
};

}  // namespace engine
