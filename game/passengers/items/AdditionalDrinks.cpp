/*
 * Knocks drinkers out, spits the mouthwash blob and connects a drink to its holder. The factory's
 * StoreHolderParts fills the references that the PassOut methods later use, and each use checks
 * for null because a part may be absent. A mouthwash drink also starts a delayed spit, which
 * spawns a blob and gives it the holder's forward direction; the blob throws itself in Start and
 * bursts on its first contact with a layer in its mask.
 */
#include "game/passengers/items/AdditionalDrinks.h"

#include <set>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerParticles.h"
#include "game/passengers/items/ItemHits.h"

namespace Passengers::AdditionalItems {

using namespace engine;

namespace {
constexpr float kJinKnockoutTime = 2.f;
}

// The zero vector means the hit carries no push; it is made for the knockout time alone.
void AdditionalJin::PassOut() {
    if (PassengerAI* ai = passengerAIController.get()) ai->HandleGettingHit(Vector3(0.f), kJinKnockoutTime, ForceMode::Impulse);
    if (AudioSource* s = passOutSound.get()) s->Play();
}

void AdditionalMouthwash::OnDrinkStarted() { StartCoroutine(SpitAfter(spawnDropTime)); }

Routine AdditionalMouthwash::SpitAfter(float delay) {
    co_await WaitForSeconds(delay);
    Spit();
}

void AdditionalMouthwash::Spit() {
    Transform* at = dropAppearLocation.get();
    // Without a set mouth location the blob appears at the item itself.
    GameObject* go = Instantiate(dropPrefab, at ? at->position() : transform().position(), Quat::identity);
    if (!go) return;
    // The direction must be set before the blob's Start runs, because Start multiplies it by the
    // force. Without a holder it stays zero and the blob gets no throw.
    if (auto* blob = go->GetComponent<AdditionalMouthwashDrop>())
        if (Passenger* h = Holder()) blob->SetForceDirection(h->transform().forward());
}

void AdditionalMouthwash::PassOut() {
    // Marked first, so a holder who cannot be hit still falls.
    if (PassengerFight* f = passengerFightController.get()) f->SetIsKnockedOut();
    if (PassengerAI* ai = passengerAIController.get()) ai->HandleGettingHit(Vector3(0.f), ItemHits::kKnockoutTime, ForceMode::Impulse);
    if (PassengerParticles* p = passengerParticlesController.get()) {
        p->PlayKnockoutParticles();
        p->StopStinkyParticles();
        p->StopSandyParticles();
    }
    if (AudioSource* s = passOutSound.get()) s->Play();
}

void AdditionalMouthwashDrop::Start() {
    PickupableItem::Start();
    ApplyForce(forceToApply * _forceDirection);
    if (AudioSource* s = appearSound.get()) s->Play();
}

void AdditionalMouthwashDrop::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collisionMask.Contains(collision.gameObject->layer())) Explode();
}

void AdditionalMouthwashDrop::Explode() {
    // Several contacts can arrive before the blob is gone, and this stops a later one from marking
    // and bursting again.
    if (gameObject().destroyRequested()) return;
    // A passenger with several colliders turns up once per collider; the set lets only the first
    // of them mark him.
    std::set<Passenger*> marked;
    for (Collider* c : Physics::OverlapSphere(transform().position(), explosionRadius, passengersMask.value))
        if (Passenger* p = c ? ItemHits::PassengerOf(*c) : nullptr; p && marked.insert(p).second) p->SetMouthwashed();
    ItemHits::Burst(*this, explodeSound.get(), explosionParticles.get());
}

void DrinkFactory::StoreHolderParts(PassengerAdditionalItem& item, Passenger& holder) const {
    auto* drink = dynamic_cast<DrinkAdditionalItem*>(&item);
    if (!drink) return;
    drink->passengerFightController = holder.fightController.get();
    drink->passengerAnimationsController = holder.animationsController.get();
    // Beer gets just the fight and animation parts, so code shared by all drinks must not count on
    // the other two.
    if (additionalItemType == AdditionalItem::Beer) return;
    drink->passengerAIController = holder.aiController.get();
    drink->passengerParticlesController = holder.particlesController.get();
}

}  // namespace Passengers::AdditionalItems
