/*
 * Owns the Bullet world and keeps colliders, bodies and joints registered with it. Registering
 * puts a component in a slot array and marks it dirty, which queues it for a later update; a
 * rigidbody gets its Bullet body at once. Whether two objects may pair is decided in stages: layer
 * bits on the broadphase proxies, cached kind bits on the objects, then the full rules in
 * PairAllowed. Those bits are copies of component state, so a change to layers, kinds or joints
 * takes effect on pairs only after the objects are refiltered.
 */
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;
using namespace physics_internal;

// ---- Bullet's pair filter --------------------------------------------------------------------

struct PhysicsSystem::Filter final : btOverlapFilterCallback {
    explicit Filter(PhysicsSystem& s) : sys(s) {}
    // Bullet asks this as a pair is about to enter the pair cache, and a refused pair never
    // reaches collision detection. Pairs already in the cache are not asked about again, so a rule
    // change needs RefreshObject.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The layers from the group and mask bits on the proxies, then the kinds of the two
        // sides from the bits on the objects: most pairs end here, before the full rules.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The kind bits were stored by SetFilterBits, so this test reads two integers and no
        // component.
        if (!KindsMayPair(o0->getUserIndex2(), o1->getUserIndex2())) return false;
        return sys.PairAllowed(o0, o1);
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
    // bits holds the layers this side is on and collide the layers it accepts. A body with several
    // colliders can have more than one bit set in bits.
    std::uint32_t bits = 0;
    std::uint32_t collide = 0;
};

}  // namespace

PhysicsSystem::PhysicsSystem() {
    // Every layer starts out colliding with every layer, itself included.
    for (auto& m : layerCollide_) m = ~0u;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to the four objects made above and does not own them, so they
    // must outlive it.
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Bounds are then updated each step for active objects only; an object moved while inactive
    // needs its bounds updated explicitly.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    filter_ = std::make_unique<Filter>(*this);
    // The pair cache stores a plain pointer, so filter_ has to live as long as pairs can be added.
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

// Constraints go before the bodies they join. Colliders and bodies are also marked unregistered,
// so an Unregister call on one of them returns at once.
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
    // The matrix is kept symmetric by writing both rows. Turning off layers 2 and 5 clears bit 5
    // in row 2 and bit 2 in row 5.
    auto set = [&](int x, int y) {
        if (collide) layerCollide_[x] |= 1u << y;
        else layerCollide_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs accepted under the old matrix have to be judged again, so a full refilter is
    // requested.
    refilterAll_ = true;
    for (Rigidbody* rb : bodies_) MarkDirty(*rb, false);  // compound layer masks
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    // Unknown layers count as not colliding, so Physics::GetIgnoreLayerCollision returns true for
    // them.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (layerCollide_[a] >> b & 1u) != 0;
}

TriggerExitCause PhysicsSystem::DisableCause(const Component& c) {
    // An object being destroyed may be inactive as well, so destruction is tested first. What is
    // left after both tests is a component switched off by itself.
    if (c.destroyRequested() || c.gameObject().destroyRequested()) return TriggerExitCause::ObjectDestroyed;
    if (!c.gameObject().activeInHierarchy()) return TriggerExitCause::ObjectDeactivated;
    return TriggerExitCause::ColliderDisabled;
}

// ---- pair rules ------------------------------------------------------------------------------

namespace {

// Reduces a collider to the facts the pair rules compare. The layer must be 0 to 31, since it both
// indexes the matrix and sets the shift.
Side SideOfCollider(const Collider& c, const std::uint32_t* layerCollide, Rigidbody* body, bool trigger,
                    bool controller, int layer, bool kinematic) {
    Side s;
    s.collider = const_cast<Collider*>(&c);
    s.body = body;
    s.trigger = trigger;
    // A controller has no body yet is not static, and it is not dynamic either. It can therefore
    // pair with dynamic bodies and triggers, but not with solid static colliders.
    s.isStatic = !body && !controller;
    // A fully frozen body is treated like a kinematic one here, as contacts cannot move it.
    s.dynamic = body && !kinematic && !trigger && !FullyFrozen(*body);
    s.bits = 1u << layer;
    s.collide = layerCollide[layer];
    return s;
}

}  // namespace

// A joint suppresses contact only while its constraint exists and was built with builtIgnore_ set.
// It compares the bodies the constraint was built with, in both orders, because either body can be
// either end.
bool PhysicsSystem::BodiesIgnored(const Rigidbody* a, const Rigidbody* b) const {
    for (const Joint* j : a->joints_) {
        if (!j->constraint_ || !j->builtIgnore_) continue;
        if ((j->builtBody_ == a && j->builtConnected_ == b) || (j->builtBody_ == b && j->builtConnected_ == a))
            return true;
    }
    return false;
}

static bool Allowed(const Side& a, const Side& b) {
    // Colliders of one body never pair with each other.
    if (a.body && a.body == b.body) return false;
    if ((a.body && !a.body->detectCollisions()) || (b.body && !b.body->detectCollisions())) return false;
    // This also covers triggers: a trigger without a body does not report a static wall.
    if (a.isStatic && b.isStatic) return false;
    // Two solid sides need at least one that can be pushed, so kinematic against static is
    // dropped, while a trigger against a kinematic body passes.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    // Both sides must accept each other. For a body with several layers one shared bit is enough,
    // so this can pass although some of its colliders would not.
    if (!(a.collide & b.bits) || !(b.collide & a.bits)) return false;
    return true;
}

// Builds a Side for each Bullet object, from the collider when the object is its own or from the
// rigidbody when it stands for a compound, then applies the common rules and the joint exceptions.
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
            // With no children the compound has nothing to touch.
            if (rb->children_.empty()) return false;
            // trigger and isStatic keep their false defaults, so a compound always counts as solid
            // and non-static.
            s[i].body = rb;
            s[i].dynamic = !rb->isKinematic_ && !FullyFrozen(*rb);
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

// Applies the same rules to two individual colliders, each with its own layer. It can refuse two
// colliders whose compounds were allowed to pair on the body's combined bits.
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
        // The child index follows the order of children_. Without a usable index the collider is
        // still certain when there is just one child; with several it is ambiguous and the result
        // is null.
        if (childIndex >= 0 && childIndex < static_cast<int>(rb->children_.size()))
            return rb->children_[static_cast<std::size_t>(childIndex)];
        if (rb->children_.size() == 1) return rb->children_[0];
    }
    return nullptr;
}

bool PhysicsSystem::QueryAccepts(const Collider& c, int layerMask, bool hitTriggers) const {
    if (!c.inWorld_ || !c.registered_) return false;
    if (c.isTrigger_ && !hitTriggers) return false;
    // Reads the object's present layer, not the cached layer_, so a layer change counts for
    // queries at once. A mask of 48 accepts layers 4 and 5.
    int layer = c.gameObject().layer();
    return layer >= 0 && layer < kLayerCount && (static_cast<std::uint32_t>(layerMask) >> layer & 1u) != 0;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    // MarkDirty skips items that are unregistered or already flagged, so registered_ is set and
    // this flag cleared before the call below.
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
    // The shape is moved to graveyard_ instead of being destroyed here, and shapeDirty_ records
    // that a new one is needed after the next registration.
    if (c.shape_) graveyard_.push_back(std::move(c.shape_));
    c.shapeDirty_ = true;
    std::erase(dirtyColliders_, &c);
    c.stateDirty_ = false;
    // Removal in constant time: the last collider moves into the freed slot and takes over its
    // number. With five colliders, removing slot 1 moves the one in slot 4 there. This collider's
    // slot_ is reset last, since it may itself be the last entry. Bodies and joints are removed
    // the same way, so the order of these arrays is not stable.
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
    // Any joint may refer to this body, so all of them are queued for another look.
    for (Joint* j : joints_) MarkDirty(*j);
}

void PhysicsSystem::Unregister(Rigidbody& rb, TriggerExitCause cause) {
    if (!rb.registered_) return;
    rb.registered_ = false;
    bodyTransforms_.erase(&rb.transform());
    // Constraints hold references to the Bullet body destroyed below, so they must be gone first.
    // The joints stay registered and are marked dirty to be looked at again.
    for (Joint* j : joints_)
        if (j->builtBody_ == &rb || j->builtConnected_ == &rb) {
            RemoveConstraint(*j);
            MarkDirty(*j);
        }
    rb.joints_.clear();
    // Weak handles are needed because ending pairs for one collider may lead to another being
    // destroyed; the loop at the end skips those that no longer resolve.
    std::vector<Ref<Collider>> attached;
    for (Collider* c : colliders_)
        if (c->body_ == &rb) {
            attached.emplace_back(c);
            RemoveOwnObject(*c);
            c->body_ = nullptr;
            c->childIndex_ = -1;
            c->inWorld_ = false;
            // The collider stays registered without a body, so it is queued to be placed again.
            MarkDirty(*c);
        }
    rb.children_.clear();
    if (rb.body_) {
        if (rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());
        // The velocities are copied to the component before the Bullet body that holds them is
        // destroyed.
        rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
        rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
        rb.body_.reset();
    }
    // Set aside only after the Bullet body that used the compound is gone.
    if (rb.compound_) graveyard_.emplace_back(std::move(rb.compound_));
    std::erase(dirtyBodies_, &rb);
    rb.dirty_ = false;
    auto slot = static_cast<std::size_t>(rb.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.slot_ = -1;
    // Pairs end last, once both the body and its colliders are fully detached.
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
    // The two bodies are read before RemoveConstraint, as they are needed afterwards for
    // refiltering.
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
    // The joint kept these bodies from touching. They are refiltered only after the constraint is
    // gone, because BodiesIgnored would otherwise still refuse the pair.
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
    // Finding the attached colliders scans every registered one, so callers that change only body
    // data pass false.
    if (withColliders)
        for (Collider* c : colliders_)
            if (c->body_ == &rb) MarkDirty(*c);
}

void PhysicsSystem::MarkDirty(Joint& j) {
    if (!j.registered_ || j.dirty_) return;
    j.dirty_ = true;
    dirtyJoints_.push_back(&j);
}

// Condenses the facts used by Allowed into bits for the quick test in the filter, so it must agree
// with SideOfCollider and PairAllowed. A trigger on a moving body gets the trigger bit without the
// dynamic one, and a solid controller without a body gets no bits.
int PhysicsSystem::KindBits(const btCollisionObject& obj) const {
    if (obj.getUserIndex() == kOwnObject) {
        const auto* c = static_cast<const Collider*>(obj.getUserPointer());
        Rigidbody* body = c->body_;
        int bits = 0;
        if (!body && !c->controller_) bits |= kKindStatic;
        if (c->isTrigger_) bits |= kKindTrigger;
        else if (body && !body->isKinematic_ && !FullyFrozen(*body)) bits |= kKindDynamic;
        return bits;
    }
    if (obj.getUserIndex() == kBodyObject) {
        const auto* rb = static_cast<const Rigidbody*>(obj.getUserPointer());
        if (rb->children_.empty()) return kKindNone;
        return !rb->isKinematic_ && !FullyFrozen(*rb) ? kKindDynamic : 0;
    }
    return kKindNone;
}

void PhysicsSystem::SetFilterBits(btCollisionObject& obj) const {
    // The kind bits live on the object and are set even when it has no proxy; the layer bits exist
    // only on a proxy, so they wait until the object is in the world.
    obj.setUserIndex2(KindBits(obj));
    btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    if (!proxy) return;
    int group = 0, mask = 0;
    FilterBits(obj, group, mask);
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
}

void PhysicsSystem::FilterBits(const btCollisionObject& obj, int& group, int& mask) const {
    if (obj.getUserIndex() == kOwnObject) {
        const int layer = static_cast<const Collider*>(obj.getUserPointer())->layer_;
        // An unknown layer gives an empty group and mask, which fails the filter's first test
        // against everything. Layer 5 gives group 32 and row 5 of the matrix as its mask.
        const bool known = layer >= 0 && layer < kLayerCount;
        group = known ? static_cast<int>(1u << layer) : 0;
        mask = known ? static_cast<int>(layerCollide_[layer]) : 0;
    } else if (obj.getUserIndex() == kBodyObject) {
        const auto* rb = static_cast<const Rigidbody*>(obj.getUserPointer());
        group = static_cast<int>(rb->layerBits_);
        mask = static_cast<int>(rb->collideMask_);
    } else {
        group = mask = 0;
    }
}

void PhysicsSystem::RefreshObject(btCollisionObject* obj) {
    if (!obj || !obj->getBroadphaseHandle()) return;
    // The bits must be written first: Bullet recreates the proxy with the group and mask of the
    // old one. Recreating it drops the object's cached pairs, so overlaps pass through the filter
    // again.
    SetFilterBits(*obj);
    world_->refreshBroadphaseProxy(obj);
}

void PhysicsSystem::RefilterBody(Rigidbody& rb) {
    if (!rb.registered_) return;
    // The body's object covers the colliders in its compound; the loop below adds those attached
    // to the body that have a Bullet object of their own.
    if (rb.body_) RefreshObject(rb.body_.get());
    for (Collider* c : colliders_)
        if (c->body_ == &rb && c->object_) RefreshObject(c->object_.get());
}

}  // namespace engine
