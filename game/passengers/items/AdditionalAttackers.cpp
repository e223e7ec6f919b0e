/*
 * Runs the attacks of items that a passenger carries. Activate opens an attack by setting
 * _isActivated, and Deactivate ends it, called from a timed coroutine or, for the umbrella, from
 * Update. Swings and the blower switch the attack trigger themselves, while the umbrella leaves
 * that to animation events. Trigger callbacks turn contacts into hits, and the trident also keeps
 * a struck passenger pinned beyond the swing until Release. The factories at the end supply the
 * holder's components that the swings and the weakening use.
 */
#include "game/passengers/items/AdditionalAttackers.h"

#include <cmath>
#include <limits>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/RagdollBone.h"
#include "game/passengers/items/HolderWeakening.h"
#include "game/passengers/items/ItemHits.h"

namespace Passengers::AdditionalItems {

using namespace engine;

namespace {
// Brings each angle into one positive turn: fmod keeps the sign, so -30 stays -30 and becomes 330
// by the added turn, while 725 becomes 5.
Vector3 Normalised(Vector3 e) {
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.f);
        if (e[i] < 0.f) e[i] += 360.f;
    }
    return e;
}
}  // namespace

// Swings.

void SwingingAdditionalItem::Activate() {
    // A second call during a swing must stop here, or it would save the attacking pose as the base
    // pose and the item would not return to rest.
    if (!_canBeUsed || _isActivated) return;
    _isActivated = true;
    _basePos = transform().localPosition();
    _baseRot = Normalised(transform().localEulerAngles());
    transform().SetLocalPosition(attackingPosition);
    transform().SetLocalRotation(Quat::Euler(attackingRotation));
    SetAttackColliderEnabled(true);
    if (PassengerAnimations* a = passengerAnimationsController.get()) a->AdditionalAttack();
    StartCoroutine(Whoosh(whooshDelay));
    // The whoosh and the end of the swing run on separate timers, both counted from this moment,
    // so whooshDelay does not lengthen the swing.
    StartCoroutine(EndSwing(attackTime));
}

Routine SwingingAdditionalItem::Whoosh(float delay) {
    co_await WaitForSeconds(delay);
    if (AudioSource* s = whooshSound.get()) s->Play();
}

Routine SwingingAdditionalItem::EndSwing(float delay) {
    co_await WaitForSeconds(delay);
    // The call is virtual: for a trident it reaches the override, where false means that the swing
    // is over but a pinned passenger stays pinned.
    Deactivate(false);
}

void SwingingAdditionalItem::Deactivate(bool) {
    // Outside a swing there is no freshly saved pose, so restoring one would move the item to a
    // stale place.
    if (!_isActivated) return;
    transform().SetLocalPosition(_basePos);
    transform().SetLocalRotation(Quat::Euler(_baseRot));
    SetAttackColliderEnabled(false);
    _isActivated = false;
}

void SwingingAdditionalItem::OnTriggerEnter(Collider& other) {
    if (!_isActivated || !attackableMask.Contains(other.gameObject().layer())) return;
    Passenger* struck = Strike(other);
    // The struck passenger may be null, so overrides of OnStruck have to test it.
    OnStruck(other, struck);
}

void WeakeningSwingItem::Awake() {
    HolderWeakening::CheckDivisor(gameObject().name().c_str(), "aggressivenessDivisor", aggressivenessDivisor);
    HolderWeakening::CheckDivisor(gameObject().name().c_str(), "healthDivisor", healthDivisor);
}

// Needs passengerFightController to be stored first; without it the holder keeps its threshold and
// health unchanged.
void WeakeningSwingItem::ApplyInitialEffect() {
    PassengerFight* fight = passengerFightController.get();
    if (!fight) return;
    HolderWeakening::DivideThreshold(*fight, aggressivenessDivisor);
    HolderWeakening::DivideMaxHealth(*fight, healthDivisor);
}

// Trident.

void AdditionalTrident::Start() {
    AttackingAdditionalItem::Start();
    if (Passenger* h = Holder()) {
        // Both events may arrive for the same blow. Release returns at once when nothing is
        // caught, so one pin is let go and counted once.
        h->OnGettingHit.AddFor(this, [this] { Release(true); });
        h->OnKnockedOut.AddFor(this, [this](Passenger*) { Release(true); });
    }
}

void AdditionalTrident::ReleaseStep() {
    Passenger* h = Holder();
    // Flight is polled here because the handlers added in Start cover only hits and knock-outs.
    if (h && (h->IsFlying() || h->IsKnockedOut())) Release(true);
}

void AdditionalTrident::OnStruck(Collider&, Passenger* struck) {
    // While one passenger is pinned, later ones are still struck but not caught.
    if (!_caughtPassenger && struck) Pin(*struck);
}

// Knocks the passenger out and ties the ragdoll bone nearest to the catch point to that point.
// Everything Release needs to undo this is remembered on the way.
void AdditionalTrident::Pin(Passenger& p) {
    _caughtPassenger = &p;
    PassengerFight* fight = p.fightController.get();
    // Read before the knock-out below, since afterwards it would be true for everyone and Release
    // could not tell whom to wake.
    _caughtPassengerWasKnockedOut = fight && fight->IsKnockedOut();
    if (fight) fight->SetIsKnockedOut();
    PassengerRagdollController* ragdoll = p.ragdollController.get();
    // Without a ragdoll the passenger still counts as caught, and Release can wake it later.
    if (!ragdoll) return;
    _pinnedRagdoll = ragdoll;
    _pinToken = ragdoll->OnLocationToCopyNullified.AddFor(this, [this] { OnPinnedBonesLetGo(); });
    Transform* point = catchPassengerLocation.get();
    const Vector3 at = point ? point->position() : transform().position();
    RagdollBone* nearest = nullptr;
    // Starts at the largest float so that the first bone wins. With distances 0.4, 0.2 and 0.3 the
    // second bone is kept; on a tie the earlier one stays.
    float best = std::numeric_limits<float>::max();
    for (const Ref<RagdollBone>& b : ragdoll->RagdollBones()) {
        RagdollBone* bone = b.get();
        if (!bone) continue;
        const float d = glm::length(bone->transform().position() - at);
        if (d < best) {
            best = d;
            nearest = bone;
        }
    }
    _caughtBone = nearest;
    // Without a catch point the bone follows the trident's own transform, the same place the
    // distances were measured from.
    if (nearest) nearest->SetLocationToCopy(point ? point : &transform());
}

void AdditionalTrident::OnPinnedBonesLetGo() { Release(true); }

// Undoes Pin and clears its state, so that the next strike can catch again. It may be called at
// any time, because an empty catch returns at once.
void AdditionalTrident::Release(bool count) {
    if (!_caughtPassenger && !_caughtBone) return;
    if (RagdollBone* bone = _caughtBone.get()) bone->SetLocationToCopy(nullptr);
    // A passenger who was already knocked out before being pinned stays so.
    if (!_caughtPassengerWasKnockedOut)
        if (Passenger* p = _caughtPassenger.get())
            if (PassengerFight* f = p->fightController.get()) f->UnsetIsKnockedOut();
    if (PassengerRagdollController* r = _pinnedRagdoll.get()) r->OnLocationToCopyNullified.Remove(_pinToken);
    _pinnedRagdoll.reset();
    _pinToken = 0;
    _caughtPassenger.reset();
    _caughtBone.reset();
    _caughtPassengerWasKnockedOut = false;
    if (count)
        ItemHits::Count(statsManagerSocket, &Stats::IStatsManager::PassengersUnpierced,
                        &Stats::IStatsManager::SetPassengersUnpierced);
}

// Switched off for good (thrown out, told to stop, knocked out) it lets go too.
void AdditionalTrident::Deactivate(bool fully) {
    SwingingAdditionalItem::Deactivate(fully);
    // An ordinary end of swing passes false and leaves the passenger on the trident.
    if (fully) Release(true);
}

// Going with its holder, it frees the pinned passenger without counting.
void AdditionalTrident::OnDestroy() { Release(false); }

// Leaf blower.

void AdditionalLeafBlower::Activate() {
    // Prevents a second EndBlow timer from being started during a blow, which could cut a later
    // blow short.
    if (!_canBeUsed || _isActivated) return;
    _isActivated = true;
    if (AudioSource* s = blowSound.get()) s->Play();
    if (ParticleSystem* p = blowParticles.get()) p->Play();
    SetAttackColliderEnabled(true);
    StartCoroutine(EndBlow(attackTime));
}

Routine AdditionalLeafBlower::EndBlow(float delay) {
    co_await WaitForSeconds(delay);
    Deactivate(false);
}

void AdditionalLeafBlower::Deactivate(bool) {
    if (!_isActivated) return;
    SetAttackColliderEnabled(false);
    _isActivated = false;
}

// Acts on stay rather than on entry, so passengers already standing inside the trigger are reached
// too.
void AdditionalLeafBlower::OnTriggerStay(Collider& other) { Strike(other); }

// Small umbrella.

void AdditionalSmallUmbrella::Awake() {
    // The opening and closing animations call these methods by name, so the names must match the
    // events in the clips. Without an animator nothing is registered.
    if (Animator* a = animator.get()) {
        AnimationEventReceiver& r = AnimationEventReceiver::Of(a->gameObject());
        r.Register("TurnOnAttackCollider", this, &AdditionalSmallUmbrella::TurnOnAttackCollider);
        r.Register("TurnOffAttackCollider", this, &AdditionalSmallUmbrella::TurnOffAttackCollider);
        r.Register("PlayOpenSound", this, &AdditionalSmallUmbrella::PlayOpenSound);
        r.Register("PlayCloseSound", this, &AdditionalSmallUmbrella::PlayCloseSound);
    }
}

void AdditionalSmallUmbrella::Update() {
    if (!_canBeUsed) return;
    const double now = Time::time;
    // Checked before the holder's state, so an open umbrella also closes when its holder is
    // knocked out, flying or off the bus.
    if (_isActivated && now > _lastAttackTime + attackRestoreCooldown) {
        Deactivate(false);
        return;
    }
    Passenger* h = Holder();
    if (!h || h->InInteraction() || h->IsKnockedOut() || !h->IsInBus() || h->IsFlying() || _isActivated) return;
    if (now <= _nextCheckPassengersTime) return;
    // Moved on whether or not the crowd is big enough, which limits the sphere query to one per
    // interval.
    _nextCheckPassengersTime = now + checkPassengersInterval;
    const int count = static_cast<int>(Physics::OverlapSphere(transform().position(), nearbyRadius, passengersMask.value).size());
    // The comparison is strict and counts colliders: with a threshold of 3, three are not enough
    // and four open the umbrella.
    if (count > attackThreshold) {
        Activate();
        _lastAttackTime = now;
    }
}

void AdditionalSmallUmbrella::Activate() {
    if (!_canBeUsed || _isActivated) return;
    _isActivated = true;
    // Only the animator flag changes here; the collider and the sounds follow when the animation
    // raises its events.
    if (Animator* a = animator.get()) a->SetBool("IsOpen", true);
}

void AdditionalSmallUmbrella::Deactivate(bool) {
    if (!_isActivated) return;
    if (Animator* a = animator.get()) a->SetBool("IsOpen", false);
    _isActivated = false;
}

void AdditionalSmallUmbrella::OnTriggerEnter(Collider& other) {
    if (!_isActivated || !attackableMask.Contains(other.gameObject().layer())) return;
    Passenger* h = Holder();
    // The holder stands within reach of its own umbrella and must not be hit by it.
    if (!h || ItemHits::PassengerOf(other) == h) return;
    if (auto* ai = other.gameObject().GetComponentInParent<PassengerAI>())
        ItemHits::Hit(*ai, ItemHits::SwingForce(h->transform(), knockPower));
}

void AdditionalSmallUmbrella::TurnOnAttackCollider() {
    if (Collider* c = attackCollider.get()) c->SetEnabled(true);
}
void AdditionalSmallUmbrella::TurnOffAttackCollider() {
    if (Collider* c = attackCollider.get()) c->SetEnabled(false);
}
void AdditionalSmallUmbrella::PlayOpenSound() {
    if (AudioSource* s = openSound.get()) s->Play();
}
void AdditionalSmallUmbrella::PlayCloseSound() {
    if (AudioSource* s = closeSound.get()) s->Play();
}

void AdditionalTorbaFactory::StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const {
    // The cast is to the shared base, so this one factory step serves both the bag and the cane.
    if (auto* w = dynamic_cast<WeakeningSwingItem*>(&item)) {
        w->passengerFightController = holder.fightController.get();
        w->passengerAnimationsController = holder.animationsController.get();
    }
}

void AdditionalTridentFactory::StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const {
    // The trident does not weaken its holder, so it gets only the animations, which Activate uses
    // for the attack move.
    if (auto* t = dynamic_cast<AdditionalTrident*>(&item)) t->passengerAnimationsController = holder.animationsController.get();
}

}  // namespace Passengers::AdditionalItems
