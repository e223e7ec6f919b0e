/*
 * Throws the drops, reacts to their landings and lays the floor spills. Each landing is first
 * filtered by the drop's collision mask; then the borsch marks nearby passengers and bursts, the
 * spilling drops are destroyed and replaced by a spill, and the pickles jar lays a spill but lives
 * on behind a cooldown. Both spilling kinds of landing go through PlaceSpill, which ties the spill
 * to the bus so that it travels along.
 */
#include "game/passengers/items/AdditionalDroppers.h"

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/items/ItemHits.h"

namespace Passengers::AdditionalItems {

using namespace engine;

namespace {
void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
bool Hits(const Collision& c, const LayerMask& mask) { return c.gameObject && mask.Contains(c.gameObject->layer()); }
}  // namespace

GameObject* PlaceSpill(const Prefab& decalPrefab, const Vector3& point, Transform* busTrigger, float busFloorHeight) {
    GameObject* spill = Instantiate(decalPrefab);
    if (!spill) return nullptr;
    Transform& t = spill->transform();
    t.SetPosition(point);
    // The trigger is a child of the bus, so its parent is what the spill hangs on. The world
    // position is set before parenting and the local one read after it, so x and z keep the
    // landing spot and only the height is replaced: local (1.2, 0.9, -3) with floor height 0.1
    // becomes (1.2, 0.1, -3).
    if (Transform* bus = busTrigger ? busTrigger->parent() : nullptr) {
        t.SetParent(bus, true);
        const Vector3 local = t.localPosition();
        t.SetLocalPosition(Vector3(local.x, busFloorHeight, local.z));
    }
    const Vector3 e = t.localEulerAngles();
    // Only z is replaced; x and y keep the tilt the spill has after parenting, so it stays flat on
    // the floor if the prefab lies flat.
    t.SetLocalRotation(Quat::Euler(Vector3(e.x, e.y, static_cast<float>(Random::Range(0, 360)))));
    return spill;
}

// Tube of borsch.

void AdditionalTubeBorschDrop::Start() {
    PickupableItem::Start();
    // The x and z bounds are even around zero and y starts at zero, so the throw favours no side
    // and does not aim downwards.
    ApplyForce(ItemHits::LaunchImpulse({-0.3f, 0.f, -0.3f}, {0.3f, 0.15f, 0.3f}, forceToApply));
    Play(appearSound);
}

void AdditionalTubeBorschDrop::OnCollisionEnter(const Collision& collision) {
    if (!Hits(collision, collisionMask) || gameObject().destroyRequested()) return;
    std::set<Passenger*> marked;
    for (Collider* c : Physics::OverlapSphere(transform().position(), explosionRadius, passengersMask.value))
        if (Passenger* p = c ? ItemHits::PassengerOf(*c) : nullptr; p && marked.insert(p).second) p->SetBorsched();
    ItemHits::Burst(*this, explodeSound.get(), explosionParticles.get());
}

// Sunscreen and feed bag.

void SpillingDrop::Start() {
    PickupableItem::Start();
    Play(appearSound);
}

void SpillingDrop::OnCollisionEnter(const Collision& collision) {
    if (!Hits(collision, collisionMask) || gameObject().destroyRequested()) return;
    const Vector3 point = collision.GetContact(0).point;
    // Destroy only requests removal, so the bus can still be read from this drop on the next line.
    Destroy(&gameObject());
    PlaceSpill(decalPrefab, point, BusTransform(), busFloorHeight);
}

// Pickles jar.

void AdditionalPicklesJarDrop::Start() {
    PickupableItem::Start();
    ApplyForce(ItemHits::LaunchImpulse({-0.15f, 0.f, -0.15f}, {0.15f, 0.1f, 0.15f}, forceToApply));
    Play(appearSound);
}

void AdditionalPicklesJarDrop::OnCollisionEnter(const Collision& collision) {
    // The timer holds the moment from which spills are allowed again, and its initial zero lets
    // the first landing count. With a cooldown of 0.5, a spill at 10.0 blocks further ones until
    // 10.5.
    if (Time::time < _explodeCooldownTimer || !Hits(collision, collisionMask)) return;
    PlaceSpill(decalPrefab, collision.GetContact(0).point, BusTransform(), busFloorHeight);
    _explodeCooldownTimer = Time::time + explodeCooldown;
}

void AdditionalPicklesJarDrop::Interact(GameObject* interactor) {
    PickupableItem::Interact(interactor);
    ItemHits::Count(statsManagerSocket, &Stats::IStatsManager::PicklesCollected, &Stats::IStatsManager::SetPicklesCollected);
}

// The sunscreen's spill.

void AdditionalSunscreenDecal::OnTriggerEnter(Collider& other) {
    if (npcsMask.Contains(other.gameObject().layer()))
        if (auto* p = other.gameObject().GetComponent<Passenger>(); p && !p->IsSlippery()) {
            p->SetSlippery();
            Play(becomeSlipperySound);
        }
    // Kept outside the mask check, so whatever enters still gets the base spill's handling.
    SpeedModifyingDecal::OnTriggerEnter(other);
}

}  // namespace Passengers::AdditionalItems
