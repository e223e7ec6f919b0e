/*
 * Turns the wheel by its speed times the frame time, so 360 gives 36 degrees in 0.1 s; without a
 * bus it stays still.
 */
#include "game/bus/BusWheel.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/bus/BusUnit.h"

namespace Bus::Wheels {

void BusWheel::Update() {
    const BusUnit* bus = regularController.get();
    if (!bus || bus->IsStopped()) return;
    transform().Rotate(engine::Vector3(1.f, 0.f, 0.f), rotationSpeed * engine::Time::deltaTime);
}

}  // namespace Bus::Wheels
