#pragma once
// The collider of a passenger's open hand, on which the player drops the ticket and the change.

#include "engine/core/Component.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
}

namespace Passengers {

class PassengerHand : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxCollider;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override { r.Need("boxCollider", boxCollider); }
    void TurnOnCollider();
    void TurnOffCollider();
};

}  // namespace Passengers
