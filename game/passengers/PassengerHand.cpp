/*
 * Switches the hand's collider on and off; both calls do nothing while the reference to it is
 * empty.
 */
#include "game/passengers/PassengerHand.h"

#include "engine/physics/BoxCollider.h"

namespace Passengers {

void PassengerHand::TurnOnCollider() {
    if (engine::BoxCollider* c = boxCollider.get()) c->SetEnabled(true);
}

void PassengerHand::TurnOffCollider() {
    if (engine::BoxCollider* c = boxCollider.get()) c->SetEnabled(false);
}

}  // namespace Passengers
