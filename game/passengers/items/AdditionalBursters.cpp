/*
 * Runs the objects that burst out of dropped items. Each is launched by an impulse in Start and
 * then lives on a timer or until a contact. The corn bucket explodes into smaller drops, which
 * strike passengers they touch and later vanish. The black hole opens on contact, gathers
 * passengers and pickups within its radius once, pulls them from Update, and is closed and
 * destroyed by a coroutine.
 */
#include "game/passengers/items/AdditionalBursters.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/items/ItemHits.h"

namespace Passengers::AdditionalItems {

using namespace engine;

namespace {
void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
// Contacts without a game object or on other layers are ignored. The source position is the centre
// from which the radial push is directed.
void HitOnContact(const Collision& c, const LayerMask& mask, const Vector3& source, float strength) {
    if (c.gameObject && mask.Contains(c.gameObject->layer())) ItemHits::RadialHitIfPassenger(*c.gameObject, source, strength);
}
// Gives a direction of length 1, so the pull is equally strong at any distance: from the origin to
// (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8). Points that almost coincide give zero,
// which avoids dividing by zero.
Vector3 Towards(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : Vector3(0.f);
}
}  // namespace

void AdditionalBlackHoleBag::OnDropped(GameObject&) {
    if (GameObject* hole = blackHoleObj.get()) hole->SetActive(false);
}

// Corn bucket.

void AdditionalCornBucketDrop::Start() {
    PickupableItem::Start();
    // The bounds allow either sign sideways but nothing below zero in height, so the impulse is
    // not aimed into the floor.
    ApplyForce(ItemHits::LaunchImpulse({-0.15f, 0.f, -0.15f}, {0.15f, 0.3f, 0.15f}, forceToApply));
    Play(appearSound);
    // The fuse starts here, so explodeTime counts from Start and not from the first contact.
    _appearTime = Time::time;
}

void AdditionalCornBucketDrop::Update() {
    if (Time::time - _appearTime > explodeTime) Explode();
}

void AdditionalCornBucketDrop::OnCollisionEnter(const Collision& collision) {
    PickupableItem::OnCollisionEnter(collision);
    HitOnContact(collision, passengersMask, transform().position(), hitPassengersForce);
}

void AdditionalCornBucketDrop::Explode() {
    // Destruction is only requested, so the object can still be updated before it goes; without
    // this test a second call would spawn the drops again.
    if (gameObject().destroyRequested()) return;
    const Vector3 at = transform().position();
    ItemHits::RadialHitAround(at, explosionRadius, passengersMask.value, explosionForce);
    // All drops start at the same point and are spread by the impulse each gets in its own Start.
    // A count of 0 spawns none.
    for (int i = 0; i < dropsToSpawn; ++i) Instantiate(dropPrefab, at, Quat::identity);
    // Comes last, because the hits and the drops above still need this object's position and
    // settings.
    ItemHits::Burst(*this, explodeSound.get(), explosionParticles.get());
}

void AdditionalCornBucketDrop::Interact(GameObject* interactor) {
    PickupableItem::Interact(interactor);
    ItemHits::Count(statsManagerSocket, &Stats::IStatsManager::HotCornsCollected, &Stats::IStatsManager::SetHotCornsCollected);
}

// Hot corn.

void AdditionalCornBucketDropDrop::Start() {
    PickupableItem::Start();
    ApplyForce(ItemHits::LaunchImpulse({-0.45f, 0.f, -0.45f}, {0.45f, 0.1f, 0.45f}, forceToApply));
    _appearTime = Time::time;
}

void AdditionalCornBucketDropDrop::Update() {
    // A drop that nobody picks up removes itself after disappearTime seconds.
    if (Time::time - _appearTime > disappearTime) Destroy(&gameObject());
}

void AdditionalCornBucketDropDrop::Interact(GameObject* interactor) { PickupableItem::Interact(interactor); }

void AdditionalCornBucketDropDrop::OnCollisionEnter(const Collision& collision) {
    PickupableItem::OnCollisionEnter(collision);
    HitOnContact(collision, passengersMask, transform().position(), hitPassengersForce);
}

// Black hole.

void AdditionalBlackHoleBagDrop::Start() {
    PickupableItem::Start();
    ApplyForce(ItemHits::LaunchImpulse({-0.3f, 0.f, -0.3f}, {0.3f, 0.15f, 0.3f}, forceToApply));
    Play(appearSound);
}

void AdditionalBlackHoleBagDrop::OnCollisionEnter(const Collision& collision) {
    // While the hole is attracting, further contacts must not open it again, as that would gather
    // everything twice and start another closing timer.
    if (_isAttracting || !collision.gameObject || !collisionMask.Contains(collision.gameObject->layer())) return;
    Open();
}

// Gathers the targets before the pull begins. Passengers or pickups that come within the radius
// later are not added.
void AdditionalBlackHoleBagDrop::Open() {
    const Vector3 at = transform().position();
    for (Collider* c : Physics::OverlapSphere(at, explosionRadius, passengersMask.value)) {
        auto* ai = c ? c->gameObject().GetComponentInParent<PassengerAI>() : nullptr;
        if (!ai) continue;
        // The controller may be missing, which leaves a null entry that Update skips.
        _passengersRagdolls.emplace_back(ai->gameObject().GetComponent<PassengerRagdollController>());
        // The zero vector gives a hit without a push of its own; the movement comes from the pull
        // in Update.
        ItemHits::Hit(*ai, Vector3(0.f));
    }
    for (Collider* c : Physics::OverlapSphere(at, explosionRadius, pickupablesMask.value)) {
        auto* pickup = c ? c->gameObject().GetComponentInParent<Pickupables::PickupableItem>() : nullptr;
        // The hole is a pickup itself and may lie within its own radius, so it is left out.
        if (pickup && pickup != this) _pickupablesRigidbodies.emplace_back(pickup->gameObject().GetComponent<Rigidbody>());
    }
    ItemHits::PlayAtPoint(explodeSound.get(), at);
    if (ParticleSystem* p = attractParticles.get()) p->Play();
    // Set once both lists are filled, and from then on Update applies the pull.
    _isAttracting = true;
    if (attractSound) StartCoroutine(Utils::StaticUtils::GraduallyStartAudio(attractSound, 0.25f));
    StartCoroutine(Close());
}

void AdditionalBlackHoleBagDrop::Update() {
    if (!_isAttracting) return;
    const Vector3 hole = transform().position();
    for (const Ref<PassengerRagdollController>& r : _passengersRagdolls) {
        // Resolved anew each frame, with null entries skipped, since targets may go away while the
        // hole is open.
        PassengerRagdollController* ragdoll = r.get();
        Transform* root = ragdoll ? ragdoll->RagdollRoot() : nullptr;
        if (root) ragdoll->ApplyForceToRagdoll(Towards(root->position(), hole) * attractForce, ForceMode::Force);
    }
    for (const Ref<Rigidbody>& b : _pickupablesRigidbodies)
        if (Rigidbody* body = b.get()) body->AddForce(Towards(body->position(), hole) * attractForce, ForceMode::Force);
}

Routine AdditionalBlackHoleBagDrop::Close() {
    co_await WaitForSeconds(attractTime);
    if (attractSound) StartCoroutine(Utils::StaticUtils::GraduallyStopAudio(attractSound, 0.5f));
    // Ends the pull before the object goes, so the sound and particles can die down without moving
    // anything.
    _isAttracting = false;
    if (ParticleSystem* p = attractParticles.get()) p->Stop();
    // The same 0.5 as the fade-out above, so the sound has time to fade before the object is
    // destroyed.
    co_await WaitForSeconds(0.5f);
    Destroy(&gameObject());
}

}  // namespace Passengers::AdditionalItems
