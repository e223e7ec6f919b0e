#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

constexpr int kOwnObject = 1;   // user index of a collider's own Bullet object
constexpr int kBodyObject = 2;  // user index of a Rigidbody's Bullet body
// Solid contacts count from this gap on (as the usual contact offset); triggers need overlap.
constexpr float kContactOffset = 0.01f;
// A transform move faster than this is taken for a teleport and not swept for triggers.
constexpr float kMaxSweepSpeed = 100.f;
constexpr float kMinSweepDistance = 1e-3f;
constexpr float kMinScale = 1e-5f;
constexpr float kMaxRayLength = 1e5f;
// Bullet multiplies the two frictions of a contact: this gives the usual 0.6 for two defaults.
constexpr float kFriction = 0.7746f;
// A little resistance to rolling and spinning, so that balls and capsule ragdolls come to rest.
constexpr float kRollingFriction = 0.01f;

std::uint64_t Mix(std::uint64_t h, const void* p) {
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

bool SameScale(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.f, std::fabs(a[i]))) return false;
    return true;
}

bool Degenerate(const Vector3& s) {
    return std::fabs(s.x) < kMinScale || std::fabs(s.y) < kMinScale || std::fabs(s.z) < kMinScale;
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-7f;
}

// Volume of a shape from its box (enough to share mass among the colliders of one body).
float ShapeVolume(const btCollisionShape& s) {
    btVector3 mn, mx;
    btTransform id;
    id.setIdentity();
    s.getAabb(id, mn, mx);
    btVector3 d = mx - mn;
    return std::max(d.x(), 0.f) * std::max(d.y(), 0.f) * std::max(d.z(), 0.f);
}

}  // namespace

// ---- Bullet's pair filter --------------------------------------------------------------------

struct PhysicsSystem::Filter final : btOverlapFilterCallback {
    explicit Filter(PhysicsSystem& s) : sys(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return sys.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    PhysicsSystem& sys;
};

namespace {

// What the pair rules need to know of one side.
struct Side {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    bool trigger = false;
    bool isStatic = false;
    bool dynamic = false;
    std::uint32_t bits = 0;
    std::uint32_t collide = 0;
};

}  // namespace

PhysicsSystem::PhysicsSystem() {
    for (auto& m : layerCollide_) m = ~0u;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    filter_ = std::make_unique<Filter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Room for a busy scene up front, so that steps do not allocate as it fills.
    pairs_.reserve(512);
    fresh_.reserve(512);
    points_.reserve(2048);
    events_.reserve(512);
    eventGroups_.reserve(512);
    swept_.reserve(64);
    sweeps_.reserve(64);
    writeList_.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
    // Components normally leave before the systems go; drop whatever is left in Bullet.
    for (Joint* j : joints_) RemoveConstraint(*j);
    for (Collider* c : colliders_) {
        RemoveOwnObject(*c);
        c->registered_ = false;
        c->inWorld_ = false;
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ && rb->body_->isInWorld()) world_->removeRigidBody(rb->body_.get());
        rb->registered_ = false;
        rb->children_.clear();
    }
}

// ---- settings --------------------------------------------------------------------------------

void PhysicsSystem::OnSceneUnloaded() { SetGravity(Vector3(0.f, -9.81f, 0.f)); }

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet only updates awake bodies; set the rest too, so they fall once woken.
    for (Rigidbody* rb : bodies_)
        if (rb->body_ && rb->useGravity_ && !rb->isKinematic_) rb->body_->setGravity(ToBt(g));
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Debug::LogError("Layer numbers must be between 0 and 31");
        return;
    }
    auto set = [&](int x, int y) {
        if (collide) layerCollide_[x] |= 1u << y;
        else layerCollide_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    refilterAll_ = true;
    for (Rigidbody* rb : bodies_) MarkDirty(*rb, false);  // compound layer masks
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (layerCollide_[a] >> b & 1u) != 0;
}

TriggerExitCause PhysicsSystem::DisableCause(const Component& c) {
    if (c.destroyRequested() || c.gameObject().destroyRequested()) return TriggerExitCause::ObjectDestroyed;
    if (!c.gameObject().activeInHierarchy()) return TriggerExitCause::ObjectDeactivated;
    return TriggerExitCause::ColliderDisabled;
}

// ---- pair rules ------------------------------------------------------------------------------

namespace {

Side SideOfCollider(const Collider& c, const std::uint32_t* layerCollide, Rigidbody* body, bool trigger,
                    bool controller, int layer, bool kinematic) {
    Side s;
    s.collider = const_cast<Collider*>(&c);
    s.body = body;
    s.trigger = trigger;
    s.isStatic = !body && !controller;
    s.dynamic = body && !kinematic && !trigger;
    s.bits = 1u << layer;
    s.collide = layerCollide[layer];
    return s;
}

}  // namespace

bool PhysicsSystem::BodiesIgnored(const Rigidbody* a, const Rigidbody* b) const {
    for (const Joint* j : a->joints_) {
        if (!j->constraint_ || !j->builtIgnore_) continue;
        if ((j->builtBody_ == a && j->builtConnected_ == b) || (j->builtBody_ == b && j->builtConnected_ == a))
            return true;
    }
    return false;
}

static bool Allowed(const Side& a, const Side& b) {
    if (a.body && a.body == b.body) return false;
    if ((a.body && !a.body->detectCollisions()) || (b.body && !b.body->detectCollisions())) return false;
    if (a.isStatic && b.isStatic) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    if (!(a.collide & b.bits) || !(b.collide & a.bits)) return false;
    return true;
}

bool PhysicsSystem::PairAllowed(const btCollisionObject* oa, const btCollisionObject* ob) const {
    Side s[2];
    const btCollisionObject* objs[2] = {oa, ob};
    for (int i = 0; i < 2; ++i) {
        const btCollisionObject* o = objs[i];
        if (o->getUserIndex() == kOwnObject) {
            auto* c = static_cast<Collider*>(o->getUserPointer());
            s[i] = SideOfCollider(*c, layerCollide_, c->body_, c->isTrigger_, c->controller_, c->layer_,
                                  c->body_ && c->body_->isKinematic_);
        } else if (o->getUserIndex() == kBodyObject) {
            auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
            if (rb->children_.empty()) return false;
            s[i].body = rb;
            s[i].dynamic = !rb->isKinematic_;
            s[i].bits = rb->layerBits_;
            s[i].collide = rb->collideMask_;
        } else {
            return false;
        }
    }
    if (!Allowed(s[0], s[1])) return false;
    if (s[0].body && s[1].body && BodiesIgnored(s[0].body, s[1].body)) return false;
    return true;
}

bool PhysicsSystem::PairAllowedColliders(const Collider& a, const Collider& b) const {
    if (!a.inWorld_ || !b.inWorld_ || !a.registered_ || !b.registered_) return false;
    Side sa = SideOfCollider(a, layerCollide_, a.body_, a.isTrigger_, a.controller_, a.layer_,
                             a.body_ && a.body_->isKinematic_);
    Side sb = SideOfCollider(b, layerCollide_, b.body_, b.isTrigger_, b.controller_, b.layer_,
                             b.body_ && b.body_->isKinematic_);
    if (!Allowed(sa, sb)) return false;
    if (sa.body && sb.body && BodiesIgnored(sa.body, sb.body)) return false;
    return true;
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kOwnObject) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() == kBodyObject) {
        auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(rb->children_.size()))
            return rb->children_[static_cast<std::size_t>(childIndex)];
        if (rb->children_.size() == 1) return rb->children_[0];
    }
    return nullptr;
}

bool PhysicsSystem::QueryAccepts(const Collider& c, int layerMask, bool hitTriggers) const {
    if (!c.inWorld_ || !c.registered_) return false;
    if (c.isTrigger_ && !hitTriggers) return false;
    int layer = c.gameObject().layer();
    return layer >= 0 && layer < kLayerCount && (static_cast<std::uint32_t>(layerMask) >> layer & 1u) != 0;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.stateDirty_ = false;
    c.layer_ = c.gameObject().layer();
    MarkDirty(c);
}

void PhysicsSystem::Unregister(Collider& c, TriggerExitCause cause) {
    if (!c.registered_) return;
    // Out of Bullet first, so a notice handler that turns it back on finds a clean slate.
    RemoveOwnObject(c);
    DetachFromBody(c);
    c.body_ = nullptr;
    c.inWorld_ = false;
    c.registered_ = false;
    if (c.shape_) graveyard_.push_back(std::move(c.shape_));
    c.shapeDirty_ = true;
    std::erase(dirtyColliders_, &c);
    c.stateDirty_ = false;
    auto slot = static_cast<std::size_t>(c.slot_);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = c.slot_;
    colliders_.pop_back();
    c.slot_ = -1;
    EndPairs(c, cause);
}

void PhysicsSystem::Register(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    rb.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    bodyTransforms_.insert(&rb.transform());
    BuildBody(rb);  // at once, so velocities and forces set right after have a body
    // Colliders below may now belong to it.
    for (Collider* c : colliders_)
        if (c->transform().IsChildOf(rb.transform())) MarkDirty(*c);
    for (Joint* j : joints_) MarkDirty(*j);
}

void PhysicsSystem::Unregister(Rigidbody& rb, TriggerExitCause cause) {
    if (!rb.registered_) return;
    rb.registered_ = false;
    bodyTransforms_.erase(&rb.transform());
    for (Joint* j : joints_)
        if (j->builtBody_ == &rb || j->builtConnected_ == &rb) {
            RemoveConstraint(*j);
            MarkDirty(*j);
        }
    rb.joints_.clear();
    std::vector<Ref<Collider>> attached;
    for (Collider* c : colliders_)
        if (c->body_ == &rb) {
            attached.emplace_back(c);
            RemoveOwnObject(*c);
            c->body_ = nullptr;
            c->childIndex_ = -1;
            c->inWorld_ = false;
            MarkDirty(*c);
        }
    rb.children_.clear();
    if (rb.body_) {
        if (rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());
        rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
        rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
        rb.body_.reset();
    }
    if (rb.compound_) graveyard_.emplace_back(std::move(rb.compound_));
    std::erase(dirtyBodies_, &rb);
    rb.dirty_ = false;
    auto slot = static_cast<std::size_t>(rb.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.slot_ = -1;
    for (auto& r : attached)
        if (Collider* c = r.get()) EndPairs(*c, cause);
}

void PhysicsSystem::Register(Joint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    j.slot_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
    MarkDirty(j);
}

void PhysicsSystem::Unregister(Joint& j) {
    if (!j.registered_) return;
    Rigidbody* a = j.builtBody_;
    Rigidbody* b = j.builtConnected_;
    bool refilter = j.constraint_ && j.builtIgnore_ && a && b;
    RemoveConstraint(j);
    j.registered_ = false;
    std::erase(dirtyJoints_, &j);
    j.dirty_ = false;
    auto slot = static_cast<std::size_t>(j.slot_);
    joints_[slot] = joints_.back();
    joints_[slot]->slot_ = j.slot_;
    joints_.pop_back();
    j.slot_ = -1;
    if (refilter) {
        RefilterBody(*a);
        RefilterBody(*b);
    }
}

// A dirty flag is set exactly while the item is in its dirty list.
void PhysicsSystem::MarkDirty(Collider& c) {
    if (!c.registered_ || c.stateDirty_) return;
    c.stateDirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsSystem::MarkDirty(Rigidbody& rb, bool withColliders) {
    if (!rb.registered_) return;
    if (!rb.dirty_) {
        rb.dirty_ = true;
        dirtyBodies_.push_back(&rb);
    }
    if (withColliders)
        for (Collider* c : colliders_)
            if (c->body_ == &rb) MarkDirty(*c);
}

void PhysicsSystem::MarkDirty(Joint& j) {
    if (!j.registered_ || j.dirty_) return;
    j.dirty_ = true;
    dirtyJoints_.push_back(&j);
}

void PhysicsSystem::RefreshObject(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle()) world_->refreshBroadphaseProxy(obj);
}

void PhysicsSystem::RefilterBody(Rigidbody& rb) {
    if (!rb.registered_) return;
    if (rb.body_) RefreshObject(rb.body_.get());
    for (Collider* c : colliders_)
        if (c->body_ == &rb && c->object_) RefreshObject(c->object_.get());
}

// ---- building --------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::FindBody(const Transform& t, std::uint64_t* chainKey) const {
    std::uint64_t key = 0xcbf29ce484222325ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        key = Mix(key, p);
        if (bodyTransforms_.count(p)) {
            for (auto& comp : p->gameObject().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->registered_) {
                    if (chainKey) *chainKey = key;
                    return rb;
                }
        }
    }
    if (chainKey) *chainKey = key;
    return nullptr;
}

Rigidbody* PhysicsSystem::BodyOf(const Collider& c, std::uint64_t* chainKey) const {
    // A character controller is a body of its own, never part of one above it (the bus).
    if (c.controller_) {
        if (chainKey) *chainKey = 0;
        return nullptr;
    }
    return FindBody(c.transform(), chainKey);
}

void PhysicsSystem::RemoveOwnObject(Collider& c) {
    if (c.object_) {
        if (c.object_->getBroadphaseHandle()) world_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
}

void PhysicsSystem::DetachFromBody(Collider& c) {
    if (!c.body_) return;
    auto& kids = c.body_->children_;
    auto it = std::find(kids.begin(), kids.end(), &c);
    if (it != kids.end()) {
        kids.erase(it);
        MarkDirty(*c.body_, false);
    }
    c.childIndex_ = -1;
}

void PhysicsSystem::PoseOwnObject(Collider& c, const Vector3& pos, const Quaternion& rot, bool move) {
    btTransform t = ToBt(pos, rot);
    c.object_->setWorldTransform(t);
    // A move keeps the last pose, from which Bullet derives the speed; a teleport has none.
    if (!move) c.object_->setInterpolationWorldTransform(t);
    if (c.object_->getBroadphaseHandle()) world_->updateSingleAabb(c.object_.get());
}

void PhysicsSystem::BuildCollider(Collider& c) {
    c.stateDirty_ = false;
    if (!c.registered_) return;
    std::uint64_t key = 0;
    Rigidbody* rb = BodyOf(c, &key);
    c.chainKey_ = key;
    if (rb != c.body_) {
        DetachFromBody(c);
        RemoveOwnObject(c);
        c.body_ = rb;
    }
    c.layer_ = c.gameObject().layer();
    Vector3 scale = c.transform().lossyScale();
    bool degenerate = Degenerate(scale);
    if (!degenerate && (c.shapeDirty_ || !c.shape_ || !SameScale(scale, c.builtScale_))) {
        if (c.shape_) graveyard_.push_back(std::move(c.shape_));
        c.shape_ = c.CreateShape(scale);
        c.builtScale_ = scale;
        c.shapeDirty_ = false;
        if (c.childIndex_ >= 0 && c.body_) MarkDirty(*c.body_, false);  // its compound holds the old shape
    }
    bool dynamicBody = rb && !rb->isKinematic_;
    bool concaveOnDynamic = dynamicBody && !c.isConvex() && !c.isTrigger_ && !c.controller_;
    if (concaveOnDynamic && !c.warnedConcave_) {
        c.warnedConcave_ = true;
        Debug::LogError("MeshCollider on '" + c.gameObject().name() +
                        "': a concave mesh cannot move with a dynamic body; make it convex or the body kinematic");
    }
    bool simulate = !degenerate && c.shape_ && !concaveOnDynamic;
    if (!simulate) {
        RemoveOwnObject(c);
        DetachFromBody(c);
        c.inWorld_ = false;  // its pairs end at the next step with a "disabled" cause
        c.syncedVersion_ = c.transform().version();
        return;
    }
    bool child = dynamicBody && !c.isTrigger_ && !c.controller_;
    Vector3 pos;
    Quaternion rot;
    c.ShapePose(pos, rot);
    if (child) {
        RemoveOwnObject(c);
        auto& kids = rb->children_;
        if (std::find(kids.begin(), kids.end(), &c) == kids.end()) kids.push_back(&c);
        MarkDirty(*rb, false);
    } else {
        DetachFromBody(c);
        // Solids of a kinematic body are kinematic Bullet bodies, so that the solver sees the
        // speed of a move; everything else is a plain collision object.
        bool wantBody = rb && !c.isTrigger_;
        bool isBody = c.object_ && btRigidBody::upcast(c.object_.get()) != nullptr;
        if (c.object_ && isBody != wantBody) RemoveOwnObject(c);
        if (!c.object_) {
            if (wantBody) {
                btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, c.shape_.get());
                c.object_ = std::make_unique<btRigidBody>(info);
            } else {
                c.object_ = std::make_unique<btCollisionObject>();
            }
        } else if (c.object_->getBroadphaseHandle()) {
            world_->removeCollisionObject(c.object_.get());
        }
        btCollisionObject& o = *c.object_;
        o.setCollisionShape(c.shape_.get());
        // Bullet sees every own object as kinematic: solids wake what they touch while they move
        // and sleep otherwise (see SyncPoses); triggers stay awake so that sleeping bodies inside
        // them are still seen. Which pairs exist at all is our filter's choice, not these flags'.
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserPointer(&c);
        o.setUserIndex(kOwnObject);
        o.setFriction(kFriction);
        btTransform t = ToBt(pos, rot);
        o.setWorldTransform(t);
        o.setInterpolationWorldTransform(t);
        if (auto* body = btRigidBody::upcast(&o)) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            world_->addRigidBody(body, -1, -1);
        } else {
            world_->addCollisionObject(&o, -1, -1);
        }
        o.forceActivationState(c.isTrigger_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    c.inWorld_ = true;
    c.lastPosition_ = pos;
    c.lastRotation_ = rot;
    c.movedSinceStep_ = true;  // awake for its first step, so what it was put against reacts
    c.syncedVersion_ = c.transform().version();
}

void PhysicsSystem::BuildBody(Rigidbody& rb) {
    rb.dirty_ = false;
    if (!rb.registered_) return;
    if (rb.body_ && rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());

    auto& kids = rb.children_;
    std::erase_if(kids, [&](Collider* c) { return c->body_ != &rb || !c->registered_ || !c->shape_; });
    std::sort(kids.begin(), kids.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });

    Transform& tr = rb.transform();
    const Vector3 P = tr.position();
    const Quaternion R = tr.rotation();
    const Quaternion invR = glm::inverse(R);

    // Centre of mass: the colliders' centres weighted by their volumes.
    float totalVolume = 0.f;
    Vector3 com(0.f);
    std::vector<Vector3> localPos(kids.size());
    std::vector<Quaternion> localRot(kids.size());
    std::vector<float> volume(kids.size());
    std::uint32_t bits = 0, collide = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Vector3 p;
        Quaternion q;
        kids[i]->ShapePose(p, q);
        localPos[i] = invR * (p - P);
        localRot[i] = glm::normalize(invR * q);
        volume[i] = std::max(ShapeVolume(*kids[i]->shape_), 1e-9f);
        totalVolume += volume[i];
        com += localPos[i] * volume[i];
        int layer = kids[i]->gameObject().layer();
        kids[i]->layer_ = layer;
        bits |= 1u << layer;
        collide |= layerCollide_[layer];
    }
    if (totalVolume > 0.f) com /= totalVolume;
    rb.layerBits_ = bits;
    rb.collideMask_ = collide;

    btCollisionShape* shape = nullptr;
    Vector3 inertia(0.f);
    if (kids.empty()) {
        if (!rb.empty_) rb.empty_ = std::make_unique<btEmptyShape>();
        shape = rb.empty_.get();
        com = Vector3(0.f);
        inertia = Vector3(0.1f);
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Vector3 d = localPos[i] - com;
            compound->addChildShape(ToBt(d, localRot[i]), kids[i]->shape_.get());
            kids[i]->childIndex_ = static_cast<int>(i);
            // Inertia of one kilogram spread by volume: each child's own, turned into the body's
            // axes (diagonal kept), plus its offset from the centre of mass.
            float m = volume[i] / totalVolume;
            btVector3 li;
            kids[i]->shape_->calculateLocalInertia(m, li);
            glm::mat3 Rm = glm::mat3_cast(localRot[i]);
            glm::mat3 I = Rm * glm::mat3(glm::vec3(li.x(), 0, 0), glm::vec3(0, li.y(), 0), glm::vec3(0, 0, li.z())) *
                          glm::transpose(Rm);
            inertia += Vector3(I[0][0], I[1][1], I[2][2]);
            inertia += m * Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        }
        inertia = glm::max(inertia, Vector3(1e-6f));
        if (rb.compound_) graveyard_.emplace_back(std::move(rb.compound_));
        rb.compound_ = std::move(compound);
        shape = rb.compound_.get();
    }
    rb.com_ = com;
    rb.inertiaPerKg_ = inertia;

    if (!rb.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape, ToBt(inertia * rb.mass_));
        info.m_friction = kFriction;
        info.m_rollingFriction = kRollingFriction;
        info.m_spinningFriction = kRollingFriction;
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kBodyObject);
        rb.body_->setLinearVelocity(ToBt(rb.velocity_));
        rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
    } else {
        rb.body_->setCollisionShape(shape);
    }
    btTransform t = ToBt(P + R * com, R);
    rb.body_->setWorldTransform(t);
    rb.body_->setInterpolationWorldTransform(t);
    rb.ApplyFlags();
    world_->addRigidBody(rb.body_.get(), -1, -1);
    rb.ApplyFlags();  // adding resets the gravity of bodies that use the world's
    rb.syncedVersion_ = tr.version();
    for (Collider* c : kids) c->syncedVersion_ = c->transform().version();
    for (Joint* j : joints_)
        if (j->builtBody_ == &rb || j->builtConnected_ == &rb || !j->constraint_) MarkDirty(*j);
}

void PhysicsSystem::RemoveConstraint(Joint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    for (Rigidbody* rb : {j.builtBody_, j.builtConnected_})
        if (rb) std::erase(rb->joints_, &j);
    j.builtBody_ = nullptr;
    j.builtConnected_ = nullptr;
}

void PhysicsSystem::BuildJoint(Joint& j) {
    j.dirty_ = false;
    Rigidbody* oldA = j.builtBody_;
    Rigidbody* oldB = j.builtConnected_;
    bool hadIgnore = j.constraint_ && j.builtIgnore_;
    RemoveConstraint(j);
    j.builtIgnore_ = false;
    auto refilterOld = [&] {
        if (hadIgnore)
            for (Rigidbody* rb : {oldA, oldB})
                if (rb) RefilterBody(*rb);
    };
    if (!j.registered_) return refilterOld();
    Rigidbody* own = j.GetComponent<Rigidbody>();
    Rigidbody* con = j.connectedBody_.get();
    if (!own || !own->registered_ || !own->body_ || own == con) return refilterOld();
    if (con && (!con->registered_ || !con->body_)) return refilterOld();
    if (!con && j.hasConnected_) return refilterOld();  // its body is gone

    Transform& ot = own->transform();
    if (!j.captured_) {
        // The rest pose: where the joint's frame lies now, seen from both sides.
        Vector3 x = Vec3::Normalized(j.axis_);
        if (glm::dot(x, x) < 0.5f) x = Vec3::right;
        Vector3 y = j.secondAxis();
        y = y - x * glm::dot(x, y);
        if (glm::dot(y, y) < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vec3::up : Vec3::forward, y = y - x * glm::dot(x, y);
        y = Vec3::Normalized(y);
        Vector3 z = glm::cross(x, y);
        j.ownFramePos_ = j.anchor_ * ot.lossyScale();
        j.ownFrameRot_ = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
        Vector3 wp = ot.position() + ot.rotation() * j.ownFramePos_;
        Quaternion wr = glm::normalize(ot.rotation() * j.ownFrameRot_);
        if (con) {
            Transform& ct = con->transform();
            Quaternion invC = glm::inverse(ct.rotation());
            if (j.autoConfigure_) {
                j.connectedFramePos_ = invC * (wp - ct.position());
                j.connectedAnchor_ = ct.InverseTransformPoint(wp);
            } else {
                j.connectedFramePos_ = j.connectedAnchor_ * ct.lossyScale();
            }
            j.connectedFrameRot_ = glm::normalize(invC * wr);
        } else {
            if (j.autoConfigure_) j.connectedAnchor_ = wp;
            j.connectedFramePos_ = j.autoConfigure_ ? wp : j.connectedAnchor_;
            j.connectedFrameRot_ = wr;
        }
        j.captured_ = true;
    } else if (!con) {
        j.connectedFramePos_ = j.connectedAnchor_;
    } else if (!j.autoConfigure_) {
        j.connectedFramePos_ = j.connectedAnchor_ * con->transform().lossyScale();
    }
    btTransform frameB = ToBt(j.ownFramePos_ - own->com_, j.ownFrameRot_);
    btTransform frameA = con ? ToBt(j.connectedFramePos_ - con->com_, j.connectedFrameRot_)
                             : ToBt(j.connectedFramePos_, j.connectedFrameRot_);
    btRigidBody& a = con ? *con->body_ : btTypedConstraint::getFixedBody();
    j.constraint_ = j.CreateConstraint(a, *own->body_, frameA, frameB);
    if (!j.constraint_) return refilterOld();
    world_->addConstraint(j.constraint_.get(), false);  // our pair filter keeps joined bodies apart
    j.builtBody_ = own;
    j.builtConnected_ = con;
    j.builtWithWorld_ = !con;
    own->joints_.push_back(&j);
    if (con) con->joints_.push_back(&j);
    own->body_->activate();
    if (con) con->body_->activate();
    j.builtIgnore_ = !j.enableCollision_ && con;
    if (j.builtIgnore_ != hadIgnore || (hadIgnore && (oldA != own || oldB != con))) {
        for (Rigidbody* rb : {oldA, oldB, own, con})
            if (rb) RefilterBody(*rb);
    }
}

void PhysicsSystem::Flush() {
    if (flushing_) return;
    flushing_ = true;
    for (int guard = 0; guard < 8; ++guard) {
        if (dirtyColliders_.empty() && dirtyBodies_.empty() && dirtyJoints_.empty()) break;
        while (!dirtyColliders_.empty()) {
            Collider* c = dirtyColliders_.back();
            dirtyColliders_.pop_back();
            if (c->stateDirty_) BuildCollider(*c);
        }
        while (!dirtyBodies_.empty()) {
            Rigidbody* rb = dirtyBodies_.back();
            dirtyBodies_.pop_back();
            if (rb->dirty_) BuildBody(*rb);
        }
        while (!dirtyJoints_.empty()) {
            Joint* j = dirtyJoints_.back();
            dirtyJoints_.pop_back();
            if (j->dirty_) BuildJoint(*j);
        }
    }
    if (refilterAll_) {
        refilterAll_ = false;
        for (Collider* c : colliders_)
            if (c->object_) RefreshObject(c->object_.get());
        for (Rigidbody* rb : bodies_)
            if (rb->body_) RefreshObject(rb->body_.get());
    }
    graveyard_.clear();
    flushing_ = false;
}

// ---- poses -----------------------------------------------------------------------------------

void PhysicsSystem::Prepare() {
    if (flushing_) return;
    if (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty() || refilterAll_ ||
        Transform::changeClock() != syncedClock_)
        SyncPoses(false);
}

void PhysicsSystem::SyncPoses(bool step) {
    // Structural changes first: layers, re-parenting, scale.
    for (Collider* c : colliders_) {
        int layer = c->gameObject().layer();
        if (layer != c->layer_) {
            c->layer_ = layer;
            if (c->object_) RefreshObject(c->object_.get());
            if (c->childIndex_ >= 0 && c->body_) MarkDirty(*c->body_, false);
        }
        unsigned long v = c->transform().version();
        if (v == c->syncedVersion_ || c->stateDirty_) continue;
        std::uint64_t key = 0;
        Rigidbody* rb = BodyOf(*c, &key);
        if (!c->inWorld_ || rb != c->body_ || key != c->chainKey_ ||
            !SameScale(c->transform().lossyScale(), c->builtScale_))
            MarkDirty(*c);
    }
    Flush();

    // Bodies: teleports follow their transforms; kinematic move targets become moves.
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        Transform& tr = rb->transform();
        unsigned long v = tr.version();
        bool target = step && (rb->hasMoveTarget_ || rb->hasRotateTarget_);
        if (!target && v == rb->syncedVersion_) continue;
        Vector3 P = tr.position();
        Quaternion R = tr.rotation();
        if (target) {
            if (rb->hasMoveTarget_) P = rb->movePosition_;
            if (rb->hasRotateTarget_) R = rb->moveRotation_;
        }
        btTransform t = ToBt(P + R * rb->com_, R);
        if (!SamePose(t, rb->body_->getWorldTransform()) || !target) {
            rb->body_->setWorldTransform(t);
            // A kinematic move keeps the previous pose, so Bullet derives the body's speed from it.
            if (!(target && rb->isKinematic_)) rb->body_->setInterpolationWorldTransform(t);
            if (!rb->children_.empty()) world_->updateSingleAabb(rb->body_.get());
        }
        rb->syncedVersion_ = v;
    }

    // Colliders with their own objects follow their transforms; compound children their bodies.
    const float frameDt = std::max(Time::unscaledDeltaTime * Time::timeScale, Time::fixedDeltaTime);
    for (Collider* c : colliders_) {
        if (!c->inWorld_) continue;
        Transform& tr = c->transform();
        unsigned long v = tr.version();
        Rigidbody* rb = c->body_;
        bool target = step && rb && rb->isKinematic_ && (rb->hasMoveTarget_ || rb->hasRotateTarget_);
        if (c->object_) {
            if (v != c->syncedVersion_ || target) {
                Vector3 pos;
                Quaternion rot;
                c->ShapePose(pos, rot);
                if (target) {
                    // Carried by the body's move: the same change of pose as the body's.
                    Transform& bt = rb->transform();
                    Quaternion invR = glm::inverse(bt.rotation());
                    Vector3 toP = rb->hasMoveTarget_ ? rb->movePosition_ : bt.position();
                    Quaternion toR = rb->hasRotateTarget_ ? rb->moveRotation_ : bt.rotation();
                    pos = toP + toR * (invR * (pos - bt.position()));
                    rot = glm::normalize(toR * (invR * rot));
                }
                PoseOwnObject(*c, pos, rot, target);
                c->syncedVersion_ = v;
            }
            if (step) {
                // Compare with the pose of the last step: a fast move is swept for triggers, and
                // a solid that moved wakes what it touches.
                const btTransform& wt = c->object_->getWorldTransform();
                Vector3 pos = FromBt(wt.getOrigin());
                Quaternion rot = FromBt(wt.getRotation());
                float dist = glm::length(pos - c->lastPosition_);
                bool moved = dist > 0.f || std::fabs(std::fabs(glm::dot(rot, c->lastRotation_)) - 1.f) > 1e-7f;
                if (dist > kMinSweepDistance && dist / frameDt <= kMaxSweepSpeed && c->shape_->isConvex()) {
                    // Only a move longer than half the collider's own length along it can jump
                    // over something; shorter ones overlap whatever they pass at one end or the other.
                    btVector3 mn, mx;
                    c->object_->getCollisionShape()->getAabb(wt, mn, mx);
                    Vector3 dir = (pos - c->lastPosition_) / dist;
                    float length = glm::dot(glm::abs(dir), FromBt(mx - mn));
                    if (dist > 0.5f * length) sweeps_.push_back({c, c->lastPosition_, pos, c->lastRotation_, rot});
                }
                if (!c->isTrigger_) {
                    int want = moved || c->movedSinceStep_ ? ACTIVE_TAG : ISLAND_SLEEPING;
                    if (c->object_->getActivationState() != want) c->object_->forceActivationState(want);
                    if (want == ISLAND_SLEEPING)
                        if (auto* body = btRigidBody::upcast(c->object_.get())) {
                            // Standing still: no speed left over from an earlier move.
                            body->setLinearVelocity(btVector3(0, 0, 0));
                            body->setAngularVelocity(btVector3(0, 0, 0));
                            body->setInterpolationWorldTransform(body->getWorldTransform());
                        }
                }
                c->lastPosition_ = pos;
                c->lastRotation_ = rot;
                c->movedSinceStep_ = false;
            }
        } else if (c->childIndex_ >= 0 && rb && rb->compound_ && v != c->syncedVersion_) {
            // Moved within its body: update the child's offset.
            Transform& bt = rb->transform();
            Quaternion invR = glm::inverse(bt.rotation());
            Vector3 pos;
            Quaternion rot;
            c->ShapePose(pos, rot);
            btTransform local = ToBt(invR * (pos - bt.position()) - rb->com_, glm::normalize(invR * rot));
            if (!SamePose(local, rb->compound_->getChildTransform(c->childIndex_))) {
                rb->compound_->updateChildTransform(c->childIndex_, local, true);
                world_->updateSingleAabb(rb->body_.get());
            }
            c->syncedVersion_ = v;
        }
    }
    syncedClock_ = Transform::changeClock();
}

void PhysicsSystem::WriteBack() {
    writeList_.clear();
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        bool target = rb->isKinematic_ && (rb->hasMoveTarget_ || rb->hasRotateTarget_);
        bool moving = !rb->isKinematic_ && (rb->wasActive_ || rb->body_->isActive());
        if (!target && !moving) continue;
        int depth = 0;
        for (const Transform* p = rb->transform().parent(); p; p = p->parent()) ++depth;
        rb->depth_ = depth;
        writeList_.push_back(rb);
    }
    // Parents first, so a child's local pose is taken against its parent's new pose.
    std::sort(writeList_.begin(), writeList_.end(), [](const Rigidbody* a, const Rigidbody* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->slot_ < b->slot_;
    });
    for (Rigidbody* rb : writeList_) {
        Transform& tr = rb->transform();
        if (rb->isKinematic_) {
            if (rb->hasMoveTarget_) tr.SetPosition(rb->movePosition_);
            if (rb->hasRotateTarget_) tr.SetRotation(rb->moveRotation_);
        } else {
            const btTransform& t = rb->body_->getWorldTransform();
            Quaternion R = glm::normalize(FromBt(t.getRotation()));
            tr.SetPositionAndRotation(FromBt(t.getOrigin()) - R * rb->com_, R);
        }
    }
    for (Rigidbody* rb : writeList_) {
        rb->syncedVersion_ = rb->transform().version();
        for (Collider* c : rb->children_) c->syncedVersion_ = c->transform().version();
    }
    for (Rigidbody* rb : bodies_) rb->hasMoveTarget_ = rb->hasRotateTarget_ = false;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(float dt) {
    if (dt <= 0.f) return;
    SyncPoses(true);
    RunSweeps();
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->wasActive_ = rb->body_->isActive();
    }
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    syncedClock_ = Transform::changeClock();
    GatherPairs();
    Dispatch();
}

namespace {

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsSystem& s, Collider& m, const btCollisionObject* self,
                  std::vector<std::pair<Collider*, Collider*>>& out)
        : sys(s), mover(m), selfObj(self), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != selfObj && sys.PairAllowed(selfObj, obj);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (Collider* other = sys.ColliderOf(r.m_hitCollisionObject, child)) hits.emplace_back(&mover, other);
        return m_closestHitFraction;  // stays 1: every collider along the way is reported
    }
    const PhysicsSystem& sys;
    Collider& mover;
    const btCollisionObject* selfObj;
    std::vector<std::pair<Collider*, Collider*>>& hits;
};

}  // namespace

void PhysicsSystem::RunSweeps() {
    swept_.clear();
    for (const SweepRequest& r : sweeps_) {
        Collider& m = *r.mover;
        if (!m.inWorld_ || !m.object_ || !m.shape_ || !m.shape_->isConvex()) continue;
        std::size_t before = swept_.size();
        SweepCallback cb(*this, m, m.object_.get(), swept_);
        world_->convexSweepTest(static_cast<const btConvexShape*>(m.shape_.get()), ToBt(r.fromPos, r.fromRot),
                                ToBt(r.toPos, r.toRot), cb, 0.f);
        // Only pairs that involve a trigger and that the rules allow count.
        auto keep = std::remove_if(swept_.begin() + static_cast<std::ptrdiff_t>(before), swept_.end(),
                                   [&](const std::pair<Collider*, Collider*>& p) {
                                       return p.second == &m || !(p.first->isTrigger_ || p.second->isTrigger_) ||
                                              !PairAllowedColliders(*p.first, *p.second);
                                   });
        swept_.erase(keep, swept_.end());
    }
    sweeps_.clear();
}

void PhysicsSystem::GatherPairs() {
    points_.clear();
    fresh_.clear();
    int seq = 0;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->inWorld_ || !c1->inWorld_) continue;
            bool trig = c0->isTrigger_ || c1->isTrigger_;
            if (pt.getDistance() > (trig ? 0.f : kContactOffset)) continue;
            if (!LayersCollide(c0->layer_, c1->layer_)) continue;
            Point p;
            Vector3 nB = FromBt(pt.m_normalWorldOnB);  // on collider 1, towards collider 0
            Vector3 on0 = FromBt(pt.getPositionWorldOnA()), on1 = FromBt(pt.getPositionWorldOnB());
            p.separation = pt.getDistance();
            p.seq = seq++;
            if (c0->GetInstanceID() < c1->GetInstanceID()) {
                p.a = c0, p.b = c1, p.normal = nB, p.onA = on0, p.onB = on1;
            } else {
                p.a = c1, p.b = c0, p.normal = -nB, p.onA = on1, p.onB = on0;
            }
            p.idA = p.a->GetInstanceID();
            p.idB = p.b->GetInstanceID();
            points_.push_back(p);
        }
    }
    std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
        if (x.idA != y.idA) return x.idA < y.idA;
        if (x.idB != y.idB) return x.idB < y.idB;
        return x.seq < y.seq;
    });
    for (std::size_t i = 0; i < points_.size();) {
        std::size_t j = i;
        while (j < points_.size() && points_[j].idA == points_[i].idA && points_[j].idB == points_[i].idB) ++j;
        Pair pr;
        pr.idA = points_[i].idA;
        pr.idB = points_[i].idB;
        pr.a = points_[i].a;
        pr.b = points_[i].b;
        pr.trigger = pr.a->isTrigger_ || pr.b->isTrigger_;
        pr.firstPoint = static_cast<int>(i);
        pr.pointCount = static_cast<int>(j - i);
        fresh_.push_back(pr);
        i = j;
    }
    // Colliders a fast move swept through without touching at the end of the step.
    if (!swept_.empty()) {
        auto less = [](const Pair& x, const Pair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; };
        std::size_t base = fresh_.size();
        for (auto [m, o] : swept_) {
            Pair pr;
            Collider* a = m->GetInstanceID() < o->GetInstanceID() ? m : o;
            Collider* b = a == m ? o : m;
            pr.idA = a->GetInstanceID();
            pr.idB = b->GetInstanceID();
            pr.a = a;
            pr.b = b;
            pr.trigger = true;
            pr.sweptOnly = true;
            if (std::binary_search(fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(base), pr, less))
                continue;
            fresh_.push_back(pr);
        }
        std::sort(fresh_.begin(), fresh_.end(), less);
        fresh_.erase(std::unique(fresh_.begin(), fresh_.end(),
                                 [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                     fresh_.end());
        swept_.clear();
    }
}

Vector3 PhysicsSystem::BodyVelocity(const Collider& c) const {
    Rigidbody* rb = c.body_;
    if (!rb || !rb->body_) return Vector3(0.f);
    if (rb->isKinematic_) return FromBt(rb->body_->getLinearVelocity());
    return rb->preStepVelocity_;
}

void PhysicsSystem::Dispatch() {
    // Event groups in delivery order: every trigger notice of the step before any collision notice.
    enum { kTExit, kTEnter, kTSweptExit, kTStay, kCExit, kCEnter, kCStay, kGroups };
    events_.clear();
    std::vector<int>& order = eventGroups_;
    order.clear();
    auto push = [&](int group, EventKind kind, int pair, Collider* a, Collider* b, bool toA, bool toB,
                    TriggerExitCause cause, int first, int count) {
        PendingEvent e{kind,  pair,  Ref<Collider>(a), Ref<Collider>(b), toA,  toB, cause,
                       first, count, Vector3(0.f),     Vector3(0.f),     false};
        if (kind >= EventKind::CollisionEnter) {
            e.velA = BodyVelocity(*a);
            e.velB = BodyVelocity(*b);
        }
        events_.push_back(std::move(e));
        order.push_back(group);
    };
    auto exitOf = [&](const Pair& p) {
        TriggerExitCause cause =
            PairAllowedColliders(*p.a, *p.b) ? TriggerExitCause::Separated : TriggerExitCause::ColliderDisabled;
        if (p.reportedA || p.reportedB)
            push(p.trigger ? kTExit : kCExit, p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, -1, p.a,
                 p.b, p.reportedA, p.reportedB, cause, 0, 0);
    };

    // Merge last step's pairs with this step's (both sorted by ids).
    std::vector<Pair>& next = fresh_;  // becomes pairs_ (swept-only entries dropped below)
    std::size_t i = 0, j = 0;
    std::size_t write = 0;
    while (i < pairs_.size() || j < next.size()) {
        bool takeOld = j >= next.size() ||
                       (i < pairs_.size() &&
                        (pairs_[i].idA < next[j].idA || (pairs_[i].idA == next[j].idA && pairs_[i].idB < next[j].idB)));
        if (takeOld) {
            exitOf(pairs_[i++]);
            continue;
        }
        Pair cur = next[j];
        bool same = i < pairs_.size() && pairs_[i].idA == cur.idA && pairs_[i].idB == cur.idB;
        if (cur.sweptOnly) {
            if (same) {
                exitOf(pairs_[i++]);
            } else {
                push(kTEnter, EventKind::TriggerEnter, -1, cur.a, cur.b, true, true, TriggerExitCause::Separated, 0, 0);
                push(kTSweptExit, EventKind::TriggerExit, -1, cur.a, cur.b, true, true, TriggerExitCause::Separated, 0,
                     0);
            }
            ++j;
            continue;
        }
        int index = static_cast<int>(write);
        bool trig = cur.trigger;
        if (same) {
            const Pair& old = pairs_[i++];
            cur.reportedA = old.reportedA;
            cur.reportedB = old.reportedB;
            if (cur.reportedA || cur.reportedB)
                push(trig ? kTStay : kCStay, trig ? EventKind::TriggerStay : EventKind::CollisionStay, index, cur.a,
                     cur.b, cur.reportedA, cur.reportedB, TriggerExitCause::Separated, cur.firstPoint, cur.pointCount);
            if (!cur.reportedA || !cur.reportedB)
                push(trig ? kTEnter : kCEnter, trig ? EventKind::TriggerEnter : EventKind::CollisionEnter, index, cur.a,
                     cur.b, !cur.reportedA, !cur.reportedB, TriggerExitCause::Separated, cur.firstPoint,
                     cur.pointCount);
        } else {
            push(trig ? kTEnter : kCEnter, trig ? EventKind::TriggerEnter : EventKind::CollisionEnter, index, cur.a,
                 cur.b, true, true, TriggerExitCause::Separated, cur.firstPoint, cur.pointCount);
        }
        next[write++] = cur;
        ++j;
    }
    next.resize(write);
    pairs_.swap(next);

    ++dispatchDepth_;
    for (int g = 0; g < kGroups; ++g)
        for (std::size_t k = 0; k < events_.size(); ++k)
            if (order[k] == g) Deliver(events_[k]);
    --dispatchDepth_;
    events_.clear();
    order.clear();
    if (dispatchDepth_ == 0) CompactPairs();
}

void PhysicsSystem::CompactPairs() {
    std::erase_if(pairs_, [](const Pair& p) { return p.removed; });
}

void PhysicsSystem::EndPairs(Collider& c, TriggerExitCause cause) {
    World* w = World::TryCurrent();
    bool silent = !w || w->unloading();
    ++dispatchDepth_;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].removed || (pairs_[i].a != &c && pairs_[i].b != &c)) continue;
        pairs_[i].removed = true;
        if (silent || (!pairs_[i].reportedA && !pairs_[i].reportedB)) continue;
        const Pair p = pairs_[i];
        PendingEvent e{p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                       -1,
                       Ref<Collider>(p.a),
                       Ref<Collider>(p.b),
                       p.reportedA,
                       p.reportedB,
                       cause,
                       0,
                       0,
                       Vector3(0.f),
                       Vector3(0.f),
                       true};
        Deliver(e);
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) CompactPairs();
}

void PhysicsSystem::EndPairs(Rigidbody& rb, TriggerExitCause cause) {
    std::vector<Ref<Collider>> attached;
    for (Collider* c : colliders_)
        if (c->body_ == &rb) attached.emplace_back(c);
    for (auto& r : attached)
        if (Collider* c = r.get()) EndPairs(*c, cause);
}

void PhysicsSystem::Deliver(const PendingEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    auto pairGone = [&] { return e.pair >= 0 && pairs_[static_cast<std::size_t>(e.pair)].removed; };
    if (pairGone()) return;
    bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
    bool exit = e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit;
    if (enter && e.pair < 0 && (!a->inWorld_ || !b->inWorld_)) return;
    TriggerExitCause saved = exitCause_;
    if (exit) exitCause_ = e.cause;
    if (e.toA) {
        if (enter && e.pair >= 0) pairs_[static_cast<std::size_t>(e.pair)].reportedA = true;
        DeliverSide(e.kind, *a, *b, e, true, e.forced);
    }
    a = e.a.get();
    b = e.b.get();
    if (e.toB && a && b && !pairGone()) {
        if (enter && e.pair >= 0) pairs_[static_cast<std::size_t>(e.pair)].reportedB = true;
        DeliverSide(e.kind, *b, *a, e, false, e.forced);
    }
    exitCause_ = saved;
}

void PhysicsSystem::DeliverSide(EventKind kind, Collider& self, Collider& other, const PendingEvent& e, bool selfIsA,
                                bool forced) {
    Ref<Collider> otherRef(&other);
    Ref<GameObject> receivers[2] = {Ref<GameObject>(&self.gameObject()), {}};
    if (self.body_ && self.body_->registered_ && &self.body_->gameObject() != &self.gameObject())
        receivers[1] = Ref<GameObject>(&self.body_->gameObject());

    Collision* col = nullptr;
    if (kind >= EventKind::CollisionEnter) {
        auto depth = static_cast<std::size_t>(dispatchDepth_);
        while (collisionPool_.size() <= depth) collisionPool_.push_back(std::make_unique<Collision>());
        col = collisionPool_[depth].get();
        col->collider = &other;
        col->rigidbody = other.body_ && other.body_->registered_ ? other.body_ : nullptr;
        col->gameObject = &other.gameObject();
        col->transform = &other.transform();
        col->relativeVelocity = selfIsA ? e.velB - e.velA : e.velA - e.velB;
        col->contacts.clear();
        if (kind != EventKind::CollisionExit) {
            for (int k = 0; k < e.pointCount; ++k) {
                const Point& p = points_[static_cast<std::size_t>(e.firstPoint + k)];
                ContactPoint cp;
                cp.point = selfIsA ? p.onB : p.onA;
                cp.normal = selfIsA ? p.normal : -p.normal;
                cp.separation = p.separation;
                cp.thisCollider = &self;
                cp.otherCollider = &other;
                col->contacts.push_back(cp);
            }
        }
    }
    for (auto& rgo : receivers) {
        GameObject* go = rgo.get();
        if (!go || (forced && go->destroyRequested())) continue;
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            if (!rgo.get() || !go->activeInHierarchy() || !otherRef.get()) return;
            Component* comp = go->components()[i].get();
            if (comp->destroyRequested()) continue;
            switch (kind) {
            case EventKind::TriggerEnter: comp->OnTriggerEnter(other); break;
            case EventKind::TriggerStay: comp->OnTriggerStay(other); break;
            case EventKind::TriggerExit: comp->OnTriggerExit(other); break;
            case EventKind::CollisionEnter: comp->OnCollisionEnter(*col); break;
            case EventKind::CollisionStay: comp->OnCollisionStay(*col); break;
            case EventKind::CollisionExit: comp->OnCollisionExit(*col); break;
            }
        }
    }
}

// ---- queries ---------------------------------------------------------------------------------

namespace {

struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsSystem& s, int mask, bool triggers, std::vector<RaycastHit>* all, float length)
        : sys(s), layerMask(mask), hitTriggers(triggers), out(all), rayLength(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() == kOwnObject)
            return sys.QueryAccepts(*sys.ColliderOf(obj, -1), layerMask, hitTriggers);
        return obj->getUserIndex() == kBodyObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c =
            sys.ColliderOf(r.m_collisionObject, r.m_collisionObject->getUserIndex() == kBodyObject ? child : -1);
        if (!c || !sys.QueryAccepts(*c, layerMask, hitTriggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (out) {
            float d = r.m_hitFraction * rayLength;
            for (RaycastHit& h : *out)
                if (h.collider == c) {
                    if (d < h.distance) h.distance = d, h.normal = FromBt(n.normalized());
                    return m_closestHitFraction;
                }
            RaycastHit h;
            h.collider = c;
            h.distance = d;
            h.normal = FromBt(n.normalized());
            out->push_back(h);
            return m_closestHitFraction;  // keep going: every hit counts
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
            normal = n;
        }
        return m_closestHitFraction;
    }
    const PhysicsSystem& sys;
    int layerMask;
    bool hitTriggers;
    std::vector<RaycastHit>* out;
    float rayLength;
    Collider* best = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

void PhysicsSystem::FillHit(RaycastHit& h, Collider* c) const {
    h.collider = c;
    h.rigidbody = c->body_ && c->body_->registered_ ? c->body_ : nullptr;
    h.transform = &c->transform();
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            QueryTriggerInteraction q, RaycastHit* hit) {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f) || !std::isfinite(len)) return false;
    Prepare();
    Vector3 dir = direction / len;
    float d = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * d);
    RayCallback cb(*this, layerMask, ResolveTriggers(q), nullptr, d);
    world_->rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) {
        FillHit(*hit, cb.best);
        hit->distance = cb.m_closestHitFraction * d;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(cb.normal.normalized());
    }
    return true;
}

int PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    out.clear();
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f) || !std::isfinite(len)) return 0;
    Prepare();
    Vector3 dir = direction / len;
    float d = std::min(maxDistance, kMaxRayLength);
    RayCallback cb(*this, layerMask, ResolveTriggers(q), &out, d);
    world_->rayTest(ToBt(origin), ToBt(origin + dir * d), cb);
    for (RaycastHit& h : out) {
        Collider* c = h.collider;
        FillHit(h, c);
        h.point = origin + dir * h.distance;
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return static_cast<int>(out.size());
}

namespace {

struct CastCallback final : btCollisionWorld::ConvexResultCallback {
    CastCallback(const PhysicsSystem& s, int mask, bool triggers) : sys(s), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() == kOwnObject)
            return sys.QueryAccepts(*sys.ColliderOf(obj, -1), layerMask, hitTriggers);
        return obj->getUserIndex() == kBodyObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c =
            sys.ColliderOf(r.m_hitCollisionObject, r.m_hitCollisionObject->getUserIndex() == kBodyObject ? child : -1);
        if (!c || !sys.QueryAccepts(*c, layerMask, hitTriggers)) return m_closestHitFraction;
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = c;
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
    const PhysicsSystem& sys;
    int layerMask;
    bool hitTriggers;
    Collider* best = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsSystem& s, const btCollisionObject* probe, int mask, bool triggers,
                    std::vector<Collider*>* all)
        : sys(s), self(probe), layerMask(mask), hitTriggers(triggers), out(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (found && !out) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() == kOwnObject)
            return sys.QueryAccepts(*sys.ColliderOf(obj, -1), layerMask, hitTriggers);
        return obj->getUserIndex() == kBodyObject;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = selfIs0 ? index1 : index0;
        Collider* c = sys.ColliderOf(other, other->getUserIndex() == kBodyObject ? index : -1);
        if (!c || !sys.QueryAccepts(*c, layerMask, hitTriggers)) return 0;
        found = true;
        if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
    const PhysicsSystem& sys;
    const btCollisionObject* self;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*>* out;
    bool found = false;
};

}  // namespace

bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                               int layerMask, QueryTriggerInteraction q, RaycastHit* hit) {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f) || !(radius > 0.f) || !std::isfinite(len)) return false;
    Prepare();
    Vector3 dir = direction / len;
    float d = std::min(maxDistance, kMaxRayLength);
    btSphereShape sphere(radius);
    btTransform from = ToBt(origin, Quat::identity), to = ToBt(origin + dir * d, Quat::identity);
    CastCallback cb(*this, layerMask, ResolveTriggers(q));
    world_->convexSweepTest(&sphere, from, to, cb, 0.f);
    if (!cb.best) return false;
    if (hit) {
        FillHit(*hit, cb.best);
        hit->distance = cb.m_closestHitFraction * d;
        hit->point = FromBt(cb.point);
        hit->normal = FromBt(cb.normal.normalized());
    }
    return true;
}

int PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>* out) {
    if (out) out->clear();
    if (!(radius >= 0.f)) return 0;
    Prepare();
    btSphereShape sphere(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat::identity));
    OverlapCallback cb(*this, &probe, layerMask, ResolveTriggers(q), out);
    world_->contactTest(&probe, cb);
    if (out) return static_cast<int>(out->size());
    return cb.found ? 1 : 0;
}

void PhysicsSystem::OnDebugDraw(DebugDraw& draw) {
    std::vector<Vector3> verts;
    std::vector<std::uint32_t> indices;
    for (Collider* c : colliders_) {
        if (!c || !c->inSimulation()) continue;
        const Color color = c->isTrigger() ? DebugDraw::kTrigger : DebugDraw::kCollider;
        const Transform& t = c->transform();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            draw.AddBox(t.TransformPoint(box->center()), box->size() * t.lossyScale() * 0.5f, t.rotation(), color);
            continue;
        }
        if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            const Vector3 s = glm::abs(t.lossyScale());
            draw.AddSphere(t.TransformPoint(sphere->center()), sphere->radius() * std::max({s.x, s.y, s.z}), color);
            continue;
        }
        // Capsules and meshes: the edges of their triangles.
        verts.clear();
        indices.clear();
        c->AppendWorldTriangles(verts, indices);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e)
                draw.AddLine(verts[indices[i + e]], verts[indices[i + (e + 1) % 3]], color);
    }
}

}  // namespace engine
