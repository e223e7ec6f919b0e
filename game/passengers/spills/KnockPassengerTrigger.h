#pragma once
// A trigger placed in a scene that keeps pushing every passenger body inside it one way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace Utils::Triggers {

class KnockPassengerTrigger : public engine::Component {
public:
    engine::LayerMask passengersMask;
    /// In the trigger's own space.
    engine::Vector3 localDirection{0.f};
    float knockPassengersForce = 0.f;

    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace Utils::Triggers
