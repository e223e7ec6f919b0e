#pragma once
// A loose object in the world that the player takes with one click: its collider comes on after
// a short delay, it rides with the bus once it has fallen into the bus's trigger, it knocks on
// contact, and when taken it shrinks away and is destroyed. Every drop of the extra items
// derives from it.

#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IInteractable.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Pickupables {

class PickupableItem : public Frame::TakeableItem, public Frame::IInteractable {
protected:
    /// Set once the pickup has entered the bus's trigger.
    bool _isInBus = false;

public:
    /// The collider the interaction ray hits; off until enableColliderDelay has passed.
    engine::Ref<engine::Collider> itemCollider;
    float enableColliderDelay = 0.f;
    /// Layers of the bus trigger that adopts the pickup.
    engine::LayerMask busMask;
    /// Layers whose contact plays hitSound.
    engine::LayerMask collisionSoundMask;
    engine::Ref<engine::Rigidbody> rb;
    float destroyDelay = 0.f;
    engine::Ref<engine::AudioSource> hitSound;

protected:
    bool _isInteractable = true;
    /// The bus trigger's transform the pickup entered.
    engine::Ref<engine::Transform> _busTransform;

public:
    bool IsInBus() const { return _isInBus; }
    engine::Transform* BusTransform() const { return _busTransform.get(); }

    void Start() override;

    bool IsInteractable() const override { return _isInteractable; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject* interactor) override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Adds `force` to the body as an impulse.
    void ApplyForce(const engine::Vector3& force);
    /// Waits `delay`, shrinks to nothing over 0.5 s and destroys the object.
    engine::Routine RemoveItemWithDelay(float delay);

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("itemCollider", itemCollider);
        r.Need("rb", rb);
    }

protected:
    /// Plays the hit sound; what a drop calls to keep the pickup's own contact handling.
    void PlayHitSound();

private:
    engine::Routine EnableColliderAfterDelay(float delay);
};

}  // namespace Pickupables
