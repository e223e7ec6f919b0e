/*
 * Turns contact with a consumable object into its effect on a passenger or an inspector. Layer
 * masks pick the colliders that count, and the character is then looked up on the collider's
 * object or its parents. The grenade and the hammer start harmless when enabled, and a coroutine
 * timed to an animation clip arms them. The grenade then goes off by contact or by fuse. Spending
 * the grenade or the hammer is reported to the consumables manager, while perfume and wipe report
 * their successes to the stats manager.
 */
#include "game/shop/ConsumableObjects.h"

#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/passengers/Passenger.h"
#include "game/visitors/Controller.h"
#include "game/passengers/PaymentTypes.h"

namespace Shop::Consumables {

using engine::Vector3;
using Passengers::PaymentTypes;

namespace {
// The mask holds one bit per layer: an object on layer 3 matches a mask that contains 8. A mask of
// 0, the default in the header, matches nothing.
bool Matches(int mask, const engine::GameObject& go) { return (mask & (1 << go.layer())) != 0; }

Stats::IStatsManager* Live(const std::shared_ptr<Stats::StatsManagerSocket>& s) {
    return engine::LiveInstance(s);
}
}  // namespace

Passengers::Passenger* PassengerOf(const engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<Passengers::Passenger>();
}

// ---- tickets grenade --------------------------------------------------------------------

void TicketsGrenade::Awake() {
    mainCam = engine::Camera::main();
}

// Resets the state so that an object enabled again begins a new throw. Until Release it stays
// hidden, frozen and without a working collider, yet the item is already marked as used here,
// before the throw ends.
void TicketsGrenade::OnEnable() {
    passengersAffected = 0;
    exploded = false;
    appearTime = -1.f;
    if (auto* c = col.get()) c->SetEnabled(false);
    if (auto* r = meshRenderer.get()) r->SetEnabled(false);
    if (auto* body = rb.get()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (auto* m = engine::LiveInstance(consumablesManagerSocket)) m->UseTicketsGrenade();
    StartCoroutine(Release());
}

engine::Routine TicketsGrenade::Release() {
    const float clip = throwClip ? throwClip->length : 0.f;
    // Release comes throwAnimationOffset seconds before the clip ends: a 1.5 s clip with an offset
    // of 0.5 waits 1 s.
    co_await engine::WaitForSeconds(clip - throwAnimationOffset);
    // Starts the fuse and the contact delay, and makes Thrown() true.
    appearTime = engine::Time::time;
    if (auto* r = meshRenderer.get()) r->SetEnabled(true);
    if (auto* c = col.get()) c->SetEnabled(true);
    // The constraints must go before the impulse below, since a fully frozen body would not move.
    if (auto* body = rb.get()) body->SetConstraints(engine::RigidbodyConstraints::None);
    transform().SetParent(busTransform.get(), true);
    engine::Camera* cam = mainCam.get();
    if (!cam) cam = engine::Camera::main();
    if (auto* body = rb.get(); body && cam) {
        // The sum is not normalised: with the default force of 6 the impulse is 6 along the
        // camera's forward and 2 along its up, so the throw arcs slightly.
        const Vector3 dir = cam->transform().forward() + cam->transform().up() / 3.f;
        body->AddForce(forceToApply * dir, engine::ForceMode::Impulse);
    }
}

void TicketsGrenade::Update() {
    // An appearTime of -1 means not yet released. Without that test the elapsed time would be
    // counted from -1 and the grenade could go off in the hand.
    if (appearTime != -1.f && engine::Time::time - appearTime > explodeTime) Explode();
}

// A matching contact is heard at once but detonates only after canExplodeTime. With the defaults
// and a release at t = 10, a hit at 10.2 only makes the sound, a hit at 10.5 explodes, and without
// such a hit Update sets it off once 13 has passed.
void TicketsGrenade::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !Matches(collisionMask, *collision.gameObject)) return;
    if (auto* s = hitSound.get()) s->Play();
    if (appearTime != -1.f && engine::Time::time - appearTime > canExplodeTime) Explode();
}

void TicketsGrenade::OnTriggerEnter(engine::Collider& other) {
    if (!Matches(busMask, other.gameObject())) return;
    transform().SetParent(other.transform().parent(), true);
    // Kept for Explode, which hangs the particles on this transform.
    busTransform = &other.transform();
}

void TicketsGrenade::OnTriggerExit(engine::Collider& other) {
    if (!Matches(busMask, other.gameObject())) return;
    transform().SetParent(nullptr, true);
}

// Each passenger counts once, however many of its colliders lie in the sphere.
void TicketsGrenade::Explode() {
    // A contact and the fuse can both ask for the blast, so the flag lets only the first call
    // through.
    if (exploded) return;
    exploded = true;
    std::set<Passengers::Passenger*> treated;
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform().position(), explosionRadius, passengersMask)) {
        Passengers::Passenger* p = c ? PassengerOf(*c) : nullptr;
        // The insert stands last so that only passengers who pass the other tests enter the set.
        // For a second collider of the same passenger it reports false and the collider is
        // skipped.
        if (!p || p->InInteraction() || !p->IsInBus() || !treated.insert(p).second) continue;
        const PaymentTypes before = p->PaymentType();
        if (before == PaymentTypes::None || before == PaymentTypes::TravelPassIncorrect || before == PaymentTypes::CardInvalid)
            p->BecomeLegal();
        // The type is read again because BecomeLegal can change it: None, for one, ends up as
        // TravelPassCorrect. Types without a case get no flags but are still calmed and counted
        // below.
        switch (p->PaymentType()) {
            case PaymentTypes::Cash:
            case PaymentTypes::Card:
                p->SetHasPaid(true);
                p->SetGotChange(true);
                p->SetGotTicket(true);
                break;
            case PaymentTypes::TravelPassCorrect:
                p->SetShowedTravelPass(true);
                p->SetHasPaid(true);
                p->SetGotChange(true);
                p->SetGotTicket(true);
                break;
            default: break;
        }
        p->DecreaseDiscontent(discontentDecrease, false);
        ++passengersAffected;
    }
    if (auto* fx = explosionParticles.get()) {
        // The effect is moved off the grenade before it plays, so that it does not depend on the
        // object destroyed below.
        fx->transform().SetParent(busTransform.get(), true);
        fx->Play();
    }
    engine::Destroy(&gameObject());
}

// ---- perfume and wipe ----------------------------------------------------------------------

void Perfume::OnTriggerEnter(engine::Collider& other) {
    if (!Matches(passengersMask, other.gameObject())) return;
    Passengers::Passenger* p = PassengerOf(other);
    if (!p) return;
    // The count has to come before UnsetStinky, which clears the very state it tests. A further
    // contact with the same passenger then adds nothing.
    if (p->IsStinky())
        if (auto* stats = Live(statsManagerSocket)) stats->SetPassengersPerfumed(Stats::Added(stats->PassengersPerfumed(), 1));
    p->UnsetStinky();
}

void Wipe::OnEnable() {
    if (auto* s = wipeSound.get()) s->Play();
}

void Wipe::OnDisable() {
    if (auto* s = wipeSound.get()) s->Stop();
}

void Wipe::OnTriggerEnter(engine::Collider& other) {
    if (!Matches(passengersMask, other.gameObject())) return;
    Passengers::Passenger* p = PassengerOf(other);
    if (!p) return;
    // One wipe counts once however many of the five states apply: a passenger both wet and sandy
    // adds 1. All five are cleared afterwards, so the next contact finds nothing to count.
    if (p->IsSlippery() || p->IsSandy() || p->IsWet() || p->IsMouthwashed() || p->IsBorsched()) {
        if (auto* s = wipedSound.get()) s->PlayOneShot(s->clip(), s->volume());
        if (auto* stats = Live(statsManagerSocket)) stats->SetPassengersWiped(Stats::Added(stats->PassengersWiped(), 1));
    }
    p->UnsetSlippery();
    p->UnsetSandy();
    p->UnsetWet();
    p->UnsetMouthwashed();
    p->UnsetBorsched();
}

// ---- inspector hammer ----------------------------------------------------------------------

void InspectorHammer::OnEnable() {
    if (auto* c = col.get()) c->SetEnabled(false);
    StartCoroutine(ArmAtImpact());
}

engine::Routine InspectorHammer::ArmAtImpact() {
    // The collider stays off for the length of the clip, so touching an inspector during the swing
    // has no effect. Without a clip the wait is 0.
    co_await engine::WaitForSeconds(attackClip ? attackClip->length : 0.f);
    if (auto* c = col.get()) c->SetEnabled(true);
    // The shake follows the swing and not a hit: it is raised even if no inspector is struck.
    OnImpactInAnimation.Raise(cameraShakeEventArgs);
}

// An inspector not aboard is left alone, and the hammer is not spent on it.
void InspectorHammer::OnTriggerEnter(engine::Collider& other) {
    if (!Matches(controllerMask, other.gameObject())) return;
    auto* inspector = other.gameObject().GetComponentInParent<Controllers::Controller>();
    if (!inspector || !inspector->IsInBus()) return;
    inspector->GetDestroyedAtPlace();
    if (auto* m = engine::LiveInstance(consumablesManagerSocket)) m->UseInspectorHammer();
}

}  // namespace Shop::Consumables
