/*
 * Takes a loose pickup from its spawn to its removal. Start blocks it until enableColliderDelay
 * has passed, after which Interact accepts a click and hands the destruction to HideItem as a
 * callback. In between, the trigger and collision callbacks attach it to the bus and play its
 * contact sound. _isInteractable is the gate that the delay and the click share.
 */
#include "game/passengers/pickups/PickupableItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/SoundController.h"
#include "game/frame/StaticUtils.h"

namespace Pickupables {

using namespace engine;

void PickupableItem::Start() {
    TakeableItem::Start();
    if (Collider* c = itemCollider.get()) c->SetEnabled(false);
    // The member starts as true, so it has to be cleared here until the delay is over.
    _isInteractable = false;
    StartCoroutine(EnableColliderAfterDelay(enableColliderDelay));
}

Routine PickupableItem::EnableColliderAfterDelay(float delay) {
    co_await WaitForSeconds(delay);
    if (Collider* c = itemCollider.get()) c->SetEnabled(true);
    _isInteractable = true;
}

void PickupableItem::Interact(GameObject*) {
    if (!_isInteractable) return;
    OnTaken();
    if (Utils::soundController* sounds = Utils::soundController::Instance.get()) sounds->PlayClickButton();
    HideItem([this] { Destroy(&gameObject()); });
    // Further clicks while the object is still being hidden now stop at the first check.
    _isInteractable = false;
}

void PickupableItem::OnTriggerEnter(Collider& other) {
    if (!busMask.Contains(other.gameObject().layer())) return;
    _isInBus = true;
    _busTransform = &other.transform();
    // The pickup hangs on the trigger's parent, while _busTransform remembers the trigger itself.
    transform().SetParent(other.transform().parent(), true);
}

void PickupableItem::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collisionSoundMask.Contains(collision.gameObject->layer())) PlayHitSound();
}

void PickupableItem::PlayHitSound() {
    if (AudioSource* s = hitSound.get()) s->Play();
}

void PickupableItem::ApplyForce(const Vector3& force) {
    if (Rigidbody* body = rb.get()) body->AddForce(force, ForceMode::Impulse);
}

Routine PickupableItem::RemoveItemWithDelay(float delay) {
    co_await WaitForSeconds(delay);
    co_await Utils::StaticUtils::ChangeScale(&transform(), Vector3(0.f), 0.5f);
    Destroy(&gameObject());
}

}  // namespace Pickupables
