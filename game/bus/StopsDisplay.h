#pragma once
// The display inside the bus. It follows the stop advances and the bus's moving off, and its
// offsets and speed describe a scrolling name, but it shows nothing and moves nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Bus {
class BusUnit;
class RouteController;
}  // namespace Bus

namespace Bus::Stops {

class StopsDisplay : public engine::Component {
private:
    engine::Ref<RouteController> _routeController;
    engine::Ref<BusUnit> _busUnit;
    bool _moveName = true;

public:
    float initialOffset = 0.f;

private:
    float _resetOffset = 0.f;

public:
    float moveSpeed = 0.f;

private:
    bool _hasBeenReset = true;

public:
    /// Finds the route driver and the bus among its parents and follows their events.
    void Start() override;
    /// While the name moves, it has not been reset.
    void Update() override;

    bool MoveName() const { return _moveName; }
    bool HasBeenReset() const { return _hasBeenReset; }
    float ResetOffset() const { return _resetOffset; }

private:
    engine::Routine WaitForReset();
};

}  // namespace Bus::Stops
