#include "game/passengers/spills/KnockPassengerTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Utils::Triggers {

void KnockPassengerTrigger::OnTriggerStay(engine::Collider& other) {
    if (!passengersMask.Contains(other.gameObject().layer())) return;
    // A collider without a body of its own is not pushed.
    auto* body = other.gameObject().GetComponent<engine::Rigidbody>();
    if (!body) return;
    body->AddForce(transform().TransformDirection(localDirection) * knockPassengersForce, engine::ForceMode::Impulse);
}

}  // namespace Utils::Triggers
