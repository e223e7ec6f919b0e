/*
 * Moves an upright capsule by sweeping it through the Bullet world. A move first pushes the
 * capsule out of overlaps, then slides the horizontal part of the motion, retries it as a step
 * when a wall blocks it, and finally slides the vertical part. This happens on a local copy of the
 * capsule centre, and the transform is written once at the end. Contacts gather in hits_ and reach
 * subscribers after velocity and flags are stored; the next move reads those flags to learn
 * whether it began on the ground.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/LibraryTime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Tessellate.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
constexpr int kMaxSlides = 5;
constexpr float kBackoff = 1e-3f;  // stop this short of a contact, so the next cast starts free
}  // namespace

GameObject& ControllerColliderHit::gameObject() const { return collider->gameObject(); }

struct CharacterController::Sweep {
    Collider* collider = nullptr;
    float fraction = 1.f;
    Vector3 point{0.f};
    Vector3 normal{0.f};
};

// The flag makes attachedRigidbody() return null, so a controller parented under a body does not
// attach to it.
CharacterController::CharacterController() { controller_ = true; }

void CharacterController::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void CharacterController::SetRadius(float r) {
    radius_ = std::fabs(r);
    ShapeChanged();
}
void CharacterController::SetHeight(float h) {
    height_ = std::fabs(h);
    ShapeChanged();
}

// Takes the larger horizontal scale because a capsule must stay round: radius 0.5 under scale (2,
// 1, 3) gives 1.5. The floor of 1e-3 covers a zero radius or scale.
float CharacterController::worldRadius() const {
    Vector3 s = glm::abs(transform().lossyScale());
    return std::max(radius_ * std::max(s.x, s.z), 1e-3f);
}

// Half the distance between the cap centres. Height 2 and radius 0.5 at scale 1 give 1 - 0.5 =
// 0.5; a height below the diameter gives 0, which leaves a sphere.
float CharacterController::worldHalfSegment() const {
    float h = height_ * std::fabs(transform().lossyScale().y);
    return std::max(h * 0.5f - worldRadius(), 0.f);
}

// Scaled but not rotated, so turning the object does not swing the capsule about its origin.
Vector3 CharacterController::worldCenterOffset() const { return center_ * transform().lossyScale(); }

void CharacterController::ShapePose(Vector3& position, Quaternion& rotation) const {
    position = transform().position() + worldCenterOffset();
    rotation = Quat::identity;  // always upright
}

// Ignores the scale argument, since the world helpers already apply it. Bullet's capsule height
// excludes the caps, hence twice the half segment.
std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vector3&) const {
    return std::make_unique<btCapsuleShape>(worldRadius(), worldHalfSegment() * 2.f);
}

void CharacterController::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    Vector3 pos;
    Quaternion rot;
    ShapePose(pos, rot);
    detail::AppendCapsule(pos, rot, worldRadius(), worldHalfSegment(), verts, indices);
}

// Filter shared by the sweep and the overlap test, so both agree on what is solid. Colliders on
// the controller's own object are rejected too, as are those whose body has detection off.
bool CharacterController::CollidesWith(const Collider& other) const {
    if (&other == this || other.isTrigger() || !other.inSimulation()) return false;
    if (&other.gameObject() == &gameObject()) return false;
    Rigidbody* rb = other.body_;
    if (rb && !rb->detectCollisions()) return false;
    auto* sys = World::Current().FindSystem<PhysicsSystem>();
    return sys && sys->LayersCollide(gameObject().layer(), other.gameObject().layer());
}

namespace {

// Keeps the nearest acceptable hit of a sweep. A compound body can mix colliders that block with
// ones that do not, so needsCollision lets it through and addSingleResult judges the child
// actually hit.
struct CapsuleCast final : btCollisionWorld::ConvexResultCallback {
    CapsuleCast(const PhysicsSystem& s, const CharacterController& cc, const btCollisionObject* self,
                const btVector3& dir)
        : sys(s), controller(cc), selfObj(self), motionDir(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == selfObj) return false;
        if (obj->getUserIndex() == 2) return true;  // a body: its colliders are checked one by one
        Collider* c = sys.ColliderOf(obj, -1);
        return c && controller.CollidesWith(*c);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound body this index names the child shape. On other shapes it may be a mesh
        // triangle, so the lookup below gets -1 instead.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        bool compound = r.m_hitCollisionObject->getUserIndex() == 2;
        Collider* c = sys.ColliderOf(r.m_hitCollisionObject, compound ? child : -1);
        if (!c || !controller.CollidesWith(*c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motionDir) >= -1e-4f) return m_closestHitFraction;  // moving along or away from it
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hit.collider = c;
            hit.fraction = r.m_hitFraction;
            hit.point = FromBt(r.m_hitPointLocal);
            hit.normal = FromBt(n.normalized());
        }
        return m_closestHitFraction;
    }
    struct Result {
        Collider* collider = nullptr;
        float fraction = 1.f;
        Vector3 point{0.f}, normal{0.f};
    } hit;
    const PhysicsSystem& sys;
    const CharacterController& controller;
    const btCollisionObject* selfObj;
    btVector3 motionDir;
};

// Finds the single deepest overlap of a probe capsule. Shallower contacts are dropped, as
// Depenetrate moves the probe and tests again.
struct CapsuleOverlap final : btCollisionWorld::ContactResultCallback {
    CapsuleOverlap(const PhysicsSystem& s, const CharacterController& cc, const btCollisionObject* probe,
                   const btCollisionObject* self)
        : sys(s), controller(cc), probeObj(probe), selfObj(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != selfObj && obj != probeObj;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the pair in either order; the child index and the sign of the normal
        // depend on it.
        bool probeIs0 = w0->getCollisionObject() == probeObj;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeIs0 ? index1 : index0;
        // A moving body is the solver's to push off the capsule; giving way to it here would let a
        // body driven into the capsule shove it through whatever stands behind.
        if (const btRigidBody* body = btRigidBody::upcast(other); body && !body->isStaticOrKinematicObject()) return 0;
        Collider* c = sys.ColliderOf(other, other->getUserIndex() == 2 ? index : -1);
        if (!c || !controller.CollidesWith(*c)) return 0;
        float depth = -cp.getDistance();
        if (depth <= 1e-4f) return 0;
        btVector3 n = probeIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;  // towards the probe
        if (depth > deepest) {
            deepest = depth;
            push = FromBt(n) * depth;
        }
        return 0;
    }
    const PhysicsSystem& sys;
    const CharacterController& controller;
    const btCollisionObject* probeObj;
    const btCollisionObject* selfObj;
    float deepest = 0.f;
    Vector3 push{0.f};
};

}  // namespace

// Sweeps the capsule centre from `from` by `motion`. On false, `out` is left untouched: either the
// motion is too short to give a direction, or nothing blocks the way.
bool CharacterController::Cast(const Vector3& from, const Vector3& motion, Sweep& out) const {
    auto& sys = World::Current().GetSystem<PhysicsSystem>();
    float len = glm::length(motion);
    if (len < 1e-7f) return false;
    // The swept capsule carries the skin, so the real one stops `skinWidth` short of surfaces.
    btCapsuleShape shape(worldRadius() + skinWidth_, worldHalfSegment() * 2.f);
    btTransform a = ToBt(from, Quat::identity), b = ToBt(from + motion, Quat::identity);
    CapsuleCast cb(sys, *this, object_.get(), ToBt(motion / len));
    {
        LibraryTime::Scope lib(LibraryTime::Library::Bullet);
        sys.world().convexSweepTest(&shape, a, b, cb, 0.f);
    }
    if (!cb.hit.collider) return false;
    out.collider = cb.hit.collider;
    out.fraction = cb.hit.fraction;
    out.point = cb.hit.point;
    out.normal = cb.hit.normal;
    return true;
}

// The probe carries half the skin, so a capsule resting a full skin away is not disturbed: with a
// skin of 0.08 it rests about 0.08 off and the probe reaches out 0.04. Four rounds are the limit,
// so an overlap between tight surfaces may remain.
void CharacterController::Depenetrate(Vector3& pos) {
    auto& sys = World::Current().GetSystem<PhysicsSystem>();
    btCapsuleShape shape(worldRadius() + skinWidth_ * 0.5f, worldHalfSegment() * 2.f);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(ToBt(pos, Quat::identity));
        CapsuleOverlap cb(sys, *this, &probe, object_.get());
        {
            LibraryTime::Scope lib(LibraryTime::Library::Bullet);
            sys.world().contactTest(&probe, cb);
        }
        if (cb.deepest <= 1e-4f) break;
        pos += cb.push;
    }
}

// Decides whether the capsule can stand on a hit. The normal's y is the cosine of the slope angle,
// so a 45 degree limit needs a y of at least about 0.707.
bool CharacterController::Walkable(const Sweep& hit, const Vector3& center) const {
    const float cosSlope = std::cos(slopeLimit_ * Mathf::Deg2Rad);
    if (hit.normal.y >= cosSlope) return true;
    if (hit.normal.y <= 1e-3f) return false;
    if (hit.point.y > center.y - worldHalfSegment()) return false;  // only the bottom cap stands
    // Resting on an edge the capsule's contact normal leans, though the surface there is flat:
    // look at the surface just beyond the contact point.
    Vector3 away(hit.point.x - center.x, 0.f, hit.point.z - center.z);
    if (glm::dot(away, away) < 1e-10f) return false;
    away = glm::normalize(away);
    auto& sys = World::Current().GetSystem<PhysicsSystem>();
    RaycastHit r;
    // Starts 1 cm past the contact and 5 cm above it, so the 10 cm ray reaches 5 cm below. Finding
    // a different collider or a steep face there refuses the footing.
    Vector3 from = hit.point + away * 0.01f + Vector3(0.f, 0.05f, 0.f);
    if (!sys.Raycast(from, Vec3::down, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore, &r)) return false;
    return r.collider == hit.collider && r.normal.y >= cosSlope;
}

// Casts, advances to the contact, then redirects the leftover motion along the surface and
// repeats. `progress` sums the path length travelled, which Move uses to compare a plain slide
// with a step.
CollisionFlags CharacterController::SlideMove(Vector3& pos, const Vector3& motion, bool sideways, float& progress) {
    CollisionFlags flags = CollisionFlags::None;
    progress = 0.f;
    const float cosSlope = std::cos(slopeLimit_ * Mathf::Deg2Rad);
    Vector3 remaining = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        Vector3 dir = remaining / len;
        Sweep hit;
        if (!Cast(pos, remaining, hit)) {
            pos += remaining;
            progress += len;
            break;
        }
        // With len 0.1 and a hit at fraction 0.5 this advances 0.049 and leaves 0.051 to redirect.
        // The clamp stops a contact closer than the backoff from moving the capsule backwards.
        float dist = std::max(hit.fraction * len - kBackoff, 0.f);
        pos += dir * dist;
        progress += dist;
        ControllerColliderHit h;
        h.controller = this;
        h.collider = hit.collider;
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = dir;
        h.moveLength = len;
        hits_.push_back(h);

        // A walkable slope met sideways keeps its full normal, so leftover motion turns uphill:
        // (1, 0, 0) against (-0.5, 0.866, 0) becomes (0.75, 0.433, 0).
        Vector3 n = hit.normal;
        if (sideways) {
            if (n.y < cosSlope) {
                // A wall or a slope too steep to walk: slide along it sideways only.
                flags |= CollisionFlags::Sides;
                n = Vector3(n.x, 0.f, n.z);
                if (glm::dot(n, n) < 1e-8f) break;
                n = glm::normalize(n);
            }
        } else if (motion.y < 0.f) {
            // Dropping the rest of the fall here keeps a standing capsule from creeping down a
            // walkable slope.
            if (Walkable(hit, pos)) {
                flags |= CollisionFlags::Below;
                break;  // standing on walkable ground
            }
            flags |= CollisionFlags::Sides;  // too steep: slide down it
        } else {
            flags |= CollisionFlags::Above;
        }
        Vector3 rest = dir * (len - dist);
        remaining = rest - n * glm::dot(rest, n);
        if (glm::dot(remaining, motion) <= 0.f) break;  // turned against the move: stop, don't jitter in corners
    }
    return flags;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled() || !registered_) return CollisionFlags::None;
    auto& sys = World::Current().GetSystem<PhysicsSystem>();
    sys.Prepare();
    hits_.clear();
    const Vector3 offset = worldCenterOffset();
    const Vector3 start = transform().position() + offset;
    Vector3 pos = start;
    // Runs even for a zero motion. The shift counts towards velocity_ because `start` was taken
    // before it.
    Depenetrate(pos);
    CollisionFlags flags = CollisionFlags::None;
    // A shorter motion skips both slides and leaves the flags at None, so isGrounded() then
    // returns false.
    if (glm::length(motion) >= minMoveDistance_) {
        const bool wasGrounded = isGrounded();
        Vector3 horizontal(motion.x, 0.f, motion.z);
        Vector3 vertical(0.f, motion.y, 0.f);
        float hLen = glm::length(horizontal);

        Vector3 sidePos = pos;
        float progress = 0.f;
        CollisionFlags side = SlideMove(sidePos, horizontal, true, progress);
        Vector3 chosen = sidePos;
        CollisionFlags chosenFlags = side;

        // Blocked by a wall: try to climb it as a step no higher than stepOffset.
        if (Any(side, CollisionFlags::Sides) && stepOffset_ > 0.f && hLen > 0.f && (wasGrounded || motion.y <= 0.f)) {
            // Contacts from a rejected step attempt are cut off again at this size, so subscribers
            // do not hear of them.
            std::size_t hitsBefore = hits_.size();
            Sweep up;
            float rise = stepOffset_;
            if (Cast(pos, Vector3(0.f, stepOffset_, 0.f), up))
                rise = std::max(up.fraction * stepOffset_ - kBackoff, 0.f);
            Vector3 stepPos = pos + Vector3(0.f, rise, 0.f);
            float stepProgress = 0.f;
            CollisionFlags stepSide = SlideMove(stepPos, horizontal, true, stepProgress);
            Sweep down;
            float drop = rise + skinWidth_;
            // It lands on something walkable, and no higher than a step above where it stood.
            float feet = pos.y - worldHalfSegment() - worldRadius();
            bool landed = Cast(stepPos, Vector3(0.f, -drop, 0.f), down) && Walkable(down, stepPos) &&
                          down.point.y <= feet + stepOffset_ + skinWidth_ + 1e-3f;
            if (rise > 0.f && landed && stepProgress > progress + 1e-3f) {
                // Sets the capsule down after the rise: a drop of 0.32 that hits at fraction 0.25
                // lowers it by 0.079.
                stepPos.y -= std::max(down.fraction * drop - kBackoff, 0.f);
                chosen = stepPos;
                chosenFlags = stepSide | CollisionFlags::Below;
            } else {
                hits_.resize(hitsBefore);
            }
        }
        pos = chosen;
        flags = chosenFlags;
        float vProgress = 0.f;
        // Starts from the chosen position, slide or step. A zero vertical motion casts nothing, so
        // it cannot set Below.
        flags |= SlideMove(pos, vertical, false, vProgress);
    }
    transform().SetPosition(pos - offset);
    float dt = Time::deltaTime;
    velocity_ = dt > 0.f ? (pos - start) / dt : Vector3(0.f);
    collisionFlags_ = flags;
    if (colliderHit.HasSubscribers()) {
        std::vector<ControllerColliderHit> hits;
        // Taking the list out first lets a subscriber call Move again, which clears hits_, without
        // disturbing this loop. Afterwards the buffer is handed back for reuse unless a nested
        // move has left its own hits.
        hits.swap(hits_);
        for (const auto& h : hits) colliderHit.Raise(h);
        if (hits_.empty()) hits_.swap(hits);
    }
    return flags;
}

}  // namespace engine
