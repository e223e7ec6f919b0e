/*
 * Runs the loose soda bottle, chicken and beach ball, and both halves of the oxygen tank. The
 * drops launch themselves in Start, then compare Time::time with stored moments to decide when to
 * burst, turn, jump or make a sound, while layer masks decide which contacts matter. The carried
 * tank waits for a hit, a knockout or an unlucky roll, then replaces itself with a flying tank. It
 * hands over the holder and the bone before the flying tank's Start ties them, and a coroutine or
 * OnDestroy lets them go again.
 */
#include "game/passengers/items/AdditionalReleasers.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/RagdollBone.h"
#include "game/passengers/items/ItemHits.h"

namespace Passengers::AdditionalItems {

using namespace engine;

namespace {
void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
bool On(const Collision& c, const LayerMask& mask) { return c.gameObject && mask.Contains(c.gameObject->layer()); }
PassengerFight* FightOf(Passenger* p) { return p ? p->fightController.get() : nullptr; }
}  // namespace

// Soda bottle.

void AdditionalBabanDrop::Start() {
    PickupableItem::Start();
    ApplyForce(ItemHits::LaunchImpulse({-0.3f, 0.f, -0.3f}, {0.3f, 0.4f, 0.3f}, forceToApply));
    Play(appearSound);
    _appearTime = Time::time;
}

// Bursts the bottle even if nothing ever touches it.
void AdditionalBabanDrop::Update() {
    if (Time::time - _appearTime > explodeTime) Explode();
}

void AdditionalBabanDrop::OnCollisionEnter(const Collision& collision) {
    if (!On(collision, collisionMask)) return;
    PlayHitSound();
    // Early contacts only make a sound, so the bottle does not burst in its holder's hands. With
    // canExplodeTime 1 and explodeTime 5, a bump at 0.4 seconds just sounds, one at 1.2 bursts it,
    // and an untouched bottle goes just after 5.
    if (Time::time - _appearTime > canExplodeTime) Explode();
}

void AdditionalBabanDrop::Explode() {
    // The timer and a contact can both ask for the burst; whichever comes second finds the removal
    // already requested and does nothing.
    if (gameObject().destroyRequested()) return;
    ItemHits::RadialHitAround(transform().position(), explosionRadius, passengersMask.value, explosionForce);
    ItemHits::Burst(*this, explodeSound.get(), explosionParticles.get());
}

void AdditionalBabanDrop::Interact(GameObject* interactor) {
    PickupableItem::Interact(interactor);
    ItemHits::Count(statsManagerSocket, &Stats::IStatsManager::SodaBottlesCaught, &Stats::IStatsManager::SetSodaBottlesCaught);
}

// Chicken.

void AdditionalChickenDrop::Start() {
    PickupableItem::Start();
    ApplyForce(ItemHits::LaunchImpulse({-0.3f, 0.f, -0.3f}, {0.3f, 0.4f, 0.3f}, forceToApply));
    Play(appearSound);
    _appearTime = Time::time;
}

// Drops pitch and roll and keeps the turn about the vertical, so knocks from physics cannot leave
// the chicken lying on its side.
void AdditionalChickenDrop::KeepHeadingOnly() {
    transform().SetRotation(Quat::Euler(Vector3(0.f, transform().eulerAngles().y, 0.f)));
}

void AdditionalChickenDrop::Update() {
    const double now = Time::time;
    if (now - _appearTime > explodeTime) Explode();
    // Until the first landing the chicken is only a thrown body, and physics alone turns it.
    if (!_isMoving) return;
    KeepHeadingOnly();
    // Scaling by the frame time keeps the turn rate independent of frame rate: at 90 degrees per
    // second a 0.02 second frame turns it 1.8 degrees.
    transform().SetRotation(Quat::AngleAxis(rotationSpeed * rotationDirection * Time::deltaTime, Vec3::up) *
                            transform().rotation());
    if (now > _nextChangeDirectionTime) {
        _nextChangeDirectionTime = now + changeDirectionInterval;
        // Flipping the sign makes the path curve the other way for the next interval, which gives
        // the zigzag.
        rotationDirection = -rotationDirection;
    }
    if (now > _nextJumpTime) {
        _nextJumpTime = now + jumpInterval;
        // The jump is also what moves the chicken on, along its local right axis as turned just
        // above.
        ApplyForce(Vec3::up * jumpForce + transform().right() * moveForce);
        Play(jumpSound);
    }
}

void AdditionalChickenDrop::OnCollisionEnter(const Collision& collision) {
    if (On(collision, collisionMask)) {
        PlayHitSound();
        if (!_isMoving) {
            KeepHeadingOnly();
            // Both timers start from the landing. Left at zero they would already be due, and the
            // chicken would flip and jump on its first running frame.
            _nextChangeDirectionTime = Time::time + changeDirectionInterval;
            _nextJumpTime = Time::time + jumpInterval;
            if (Animator* a = animator.get()) a->SetBool("Run", true);
            _isMoving = true;
            Play(movingSound);
        }
    }
    // Tested apart from the landing mask, so a passenger hit in mid-air is struck before the
    // chicken starts to run.
    if (On(collision, passengersMask))
        ItemHits::RadialHitIfPassenger(*collision.gameObject, transform().position(), hitPassengersForce);
}

void AdditionalChickenDrop::Explode() {
    if (gameObject().destroyRequested()) return;
    ItemHits::RadialHitAround(transform().position(), explosionRadius, passengersMask.value, explosionForce);
    ItemHits::Burst(*this, explodeSound.get(), explosionParticles.get());
}

void AdditionalChickenDrop::Interact(GameObject* interactor) {
    PickupableItem::Interact(interactor);
    ItemHits::Count(statsManagerSocket, &Stats::IStatsManager::ChickensCaught, &Stats::IStatsManager::SetChickensCaught);
}

// Beach ball.

void AdditionalBeachBallDrop::Start() {
    PickupableItem::Start();
    // Counting from the launch keeps contacts during the first cooldown silent.
    _lastHitSoundTime = Time::time;
    // The lower y bound is above zero, so unlike the bottle and the chicken the ball is given an
    // upward part in every throw.
    ApplyForce(ItemHits::LaunchImpulse({-0.3f, 0.2f, -0.3f}, {0.3f, 0.6f, 0.3f}, forceToApply));
    Play(appearSound);
}

void AdditionalBeachBallDrop::OnCollisionEnter(const Collision& collision) {
    if (On(collision, collisionMask) && Time::time - _lastHitSoundTime > hitSoundCooldown) {
        _lastHitSoundTime = Time::time;
        PlayHitSound();
    }
    // The sound cooldown does not limit this: a quiet contact still strikes the passenger.
    if (On(collision, passengersMask))
        ItemHits::RadialHitIfPassenger(*collision.gameObject, transform().position(), hitPassengersForce);
}

void AdditionalBeachBallDrop::Interact(GameObject* interactor) {
    PickupableItem::Interact(interactor);
    ItemHits::Count(statsManagerSocket, &Stats::IStatsManager::BeachBallsCollected,
                    &Stats::IStatsManager::SetBeachBallsCollected);
}

// Oxygen tank, carried.

void AdditionalOxygenTank::Start() {
    if (Passenger* h = Holder()) {
        // One blow may raise both events; Activate ignores the second call. Tying the handlers to
        // this item is what lets them be dropped along with it.
        h->OnGettingHit.AddFor(this, [this] { Activate(); });
        h->OnKnockedOut.AddFor(this, [this](Passenger*) { Activate(); });
    }
}

void AdditionalOxygenTank::Update() {
    Passenger* h = Holder();
    if (!_canBeUsed || !h || h->InInteraction() || !h->IsInBus() || _isActivated) return;
    const double now = Time::time;
    // One roll per cooldown rather than per frame, so the odds do not depend on frame rate. With a
    // cooldown of 5 and a chance of 0.1, a leak comes after about 50 seconds on average.
    if (now <= _lastDecisionTime + makeDecisionCooldown) return;
    _lastDecisionTime = now;
    if (Random::value() < leakChance) Activate();
}

void AdditionalOxygenTank::Activate() {
    if (!_canBeUsed || _isActivated || gameObject().destroyRequested()) return;
    // Set before the holder is hit below, because that hit can raise the very events this item
    // listens to and lead straight back here.
    _isActivated = true;
    Destroy(&gameObject());
    GameObject* go = Instantiate(dropPrefab, transform().position(), transform().rotation());
    // The item hangs somewhere under a ragdoll bone, and that bone is the one the tank will drag.
    // It can still be looked up because the removal is only requested.
    RagdollBone* bone = gameObject().GetComponentInParent<RagdollBone>();
    Passenger* h = Holder();
    if (h)
        if (PassengerAI* ai = h->aiController.get()) ItemHits::Hit(*ai, Vector3(0.f));
    if (auto* tank = go ? go->GetComponent<AdditionalOxygenTankDrop>() : nullptr) {
        // Both must be set before the tank's Start, which reads them to tie the holder.
        tank->SetHolder(h);
        tank->SetBoneToHoldTank(bone);
    }
    if (h) h->SetAdditionalItemsFactory(nullptr);
}

void AdditionalOxygenTank::Deactivate(bool) {
    if (_isActivated) _isActivated = false;
}

// Oxygen tank, flying.

void AdditionalOxygenTankDrop::SetHolder(Passenger* p) { _holder = p; }
void AdditionalOxygenTankDrop::SetBoneToHoldTank(RagdollBone* b) { _boneToHoldTank = b; }

// The warnings stop nothing: with fewer than two nozzles the tank just does not switch, and
// PlayNozzle checks its own list's length.
void AdditionalOxygenTankDrop::Awake() {
    if (leakLocations.size() < 2)
        Debug::LogWarning(gameObject().name() + ": a tank needs at least two leakLocations to change nozzles");
    if (leakParticles.size() != leakLocations.size())
        Debug::LogWarning(gameObject().name() + ": leakParticles do not match leakLocations");
}

void AdditionalOxygenTankDrop::PlayNozzle(bool on) {
    // The index is -1 when there are no nozzles, and the particle list may be shorter than the
    // location list.
    if (_leakLocationIndex < 0 || static_cast<std::size_t>(_leakLocationIndex) >= leakParticles.size()) return;
    if (ParticleSystem* p = leakParticles[static_cast<std::size_t>(_leakLocationIndex)].get()) {
        if (on) p->Play();
        else p->Stop();
    }
}

void AdditionalOxygenTankDrop::Start() {
    PickupableItem::Start();
    const double now = Time::time;
    _lastHitSoundTime = now;
    Play(appearSound);
    if (RagdollBone* bone = _boneToHoldTank.get()) {
        // From here the bone follows the tank, and the rest of the holder's body is pulled after
        // it.
        bone->SetLocationToCopy(&transform());
        bone->SetCopyLocationPosOffset(holdPosOffset);
    }
    _leakStartTime = now;
    _leakLocationIndex = leakLocations.empty() ? -1 : Random::Range(0, static_cast<int>(leakLocations.size()));
    PlayNozzle(true);
    _lastLeakLocationChangeTime = now;
    if (PassengerFight* f = FightOf(_holder.get())) {
        // Read before the next line overwrites it, so that untying can tell a holder who was
        // already down.
        _holderWasKnockedOut = f->IsKnockedOut();
        f->SetIsKnockedOut();
    }
    StartCoroutine(UntieHolder());
}

Routine AdditionalOxygenTankDrop::UntieHolder() {
    co_await WaitForSeconds(untieHolderTime);
    // Cleared before untying so that OnDestroy does not release the holder a second time, when he
    // may have been knocked out anew.
    _holderTied = false;
    Untie();
}

void AdditionalOxygenTankDrop::Untie() {
    // A holder who was down before the flight stays down; only the knockout added by this tank is
    // taken back.
    if (PassengerFight* f = FightOf(_holder.get()); f && !_holderWasKnockedOut) f->UnsetIsKnockedOut();
    if (RagdollBone* bone = _boneToHoldTank.get()) bone->SetLocationToCopy(nullptr);
}

void AdditionalOxygenTankDrop::Update() {
    if (!_isFlying) return;
    const double now = Time::time;
    if (now - _leakStartTime > leakTime) {
        if (AudioSource* s = airHissSound.get()) s->Stop();
        PlayNozzle(false);
        _isFlying = false;
        return;
    }
    if (now - _lastLeakLocationChangeTime > leakLocationChangeCooldown) {
        _lastLeakLocationChangeTime = now;
        // One nozzle keeps playing; with none there is nothing to change.
        if (leakLocations.size() >= 2) {
            PlayNozzle(false);
            const int current = _leakLocationIndex;
            const int n = static_cast<int>(leakLocations.size());
            // Picks any nozzle but the current one, since the step is at least 1 and at most n -
            // 1. With n = 3 and current = 2 the random part is 0 or 1, giving nozzle 0 or 1.
            _leakLocationIndex = (current + 1 + Random::Range(0, n - 1)) % n;
            PlayNozzle(true);
        }
    }
    if (_leakLocationIndex < 0 || static_cast<std::size_t>(_leakLocationIndex) >= leakLocations.size()) return;
    Transform* nozzle = leakLocations[static_cast<std::size_t>(_leakLocationIndex)].get();
    Rigidbody* body = rb.get();
    if (nozzle && body) body->AddRelativeForce(-nozzle->forward() * leakForce, ForceMode::Force);
}

void AdditionalOxygenTankDrop::OnCollisionEnter(const Collision& collision) {
    if (On(collision, collisionMask) && Time::time - _lastHitSoundTime > hitSoundCooldown) {
        _lastHitSoundTime = Time::time;
        PlayHitSound();
    }
    // A spent tank still clanks but no longer strikes passengers.
    if (_isFlying && On(collision, passengersMask))
        ItemHits::RadialHitIfPassenger(*collision.gameObject, transform().position(), hitPassengersForce);
}

void AdditionalOxygenTankDrop::OnDestroy() {
    // A tank removed before the delay is over would otherwise leave the holder knocked out and his
    // bone following a transform that is gone.
    if (_holderTied) Untie();
}

}  // namespace Passengers::AdditionalItems
