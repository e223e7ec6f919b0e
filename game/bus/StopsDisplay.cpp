/*
 * Finds the route driver and the bus above it and turns their events into flag changes and a
 * waiting routine. Moving off sets _moveName, and while that is set each Update clears
 * _hasBeenReset, the flag the routine polls.
 */
#include "game/bus/StopsDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/bus/BusUnit.h"
#include "game/bus/RouteController.h"

namespace Bus::Stops {

void StopsDisplay::Start() {
    _routeController = gameObject().GetComponentInParent<RouteController>();
    _busUnit = gameObject().GetComponentInParent<BusUnit>();
    // Either parent may be absent; its event is then simply not followed.
    if (RouteController* driver = _routeController.get())
        driver->OnIncrementStop.AddFor(this, [this](int, std::string name, int) {
            if (!name.empty()) StartCoroutine(WaitForReset());
        });
    if (BusUnit* bus = _busUnit.get()) bus->OnStartMoving.AddFor(this, [this] { _moveName = true; });
    _resetOffset = -initialOffset;
}

void StopsDisplay::Update() {
    if (_moveName) _hasBeenReset = false;
}

engine::Routine StopsDisplay::WaitForReset() {
    engine::WaitUntil reset([this] { return _hasBeenReset; });
    co_await reset;
}

}  // namespace Bus::Stops
