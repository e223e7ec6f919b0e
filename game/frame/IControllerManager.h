#pragma once
// The ticket-inspector service of a route scene, reached through its socket.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Socket.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Bus::Stops {
class BusStop;
}

namespace Controllers {

class Controller;

class IControllerManager {
public:
    virtual ~IControllerManager() = default;
    /// The inspector spawned for the bus, or none (also once it has been destroyed).
    virtual engine::Ref<Controller> ControllerInBus() const = 0;
    virtual engine::Event<>& OnControllerEnteredBus() = 0;
    virtual engine::Event<>& OnControllerStartLeavingBus() = 0;
    virtual engine::Event<>& OnNextStopBecomeForController() = 0;
    /// Raised once the inspector's object has been destroyed.
    virtual engine::Event<>& OnControllerRemoved() = 0;
    /// Creates the inspector at `spawnPos` (or none) for `startBusStop`; `maxLevel` takes the
    /// highest inspector level. Returns the inspector's object.
    virtual engine::GameObject* SpawnController(engine::Transform* spawnPos, Bus::Stops::BusStop* startBusStop,
                                                bool maxLevel, bool incrementStrategy) = 0;
};

using ControllerManagerSocket = engine::Socket<IControllerManager>;

}  // namespace Controllers
