#pragma once
// A wheel of the bus: turns about its own x axis while the bus moves.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Bus {
class BusUnit;
}

namespace Bus::Wheels {

class BusWheel : public engine::Component {
public:
    engine::Ref<BusUnit> regularController;
    /// Degrees per second.
    float rotationSpeed = 360.f;

    void Update() override;
};

}  // namespace Bus::Wheels
