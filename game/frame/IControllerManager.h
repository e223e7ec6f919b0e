#pragma once
// The ticket-inspector service of a route scene, reached through its socket.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Socket.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Bus::Stops {
class BusStop;
}
namespace Bus::Doors {
class DoorButton;
}

namespace Controllers {

class Controller;

/// Where the inspector steps out of the bus (a point inside the bus at a door) and that door's
/// button; a location whose door is broken is not used while another one is usable.
struct ControllerLeaveBusLocation {
    engine::Ref<engine::Transform> LeaveBusLocation;
    engine::Ref<Bus::Doors::DoorButton> DoorButton;
};

class IControllerManager {
public:
    virtual ~IControllerManager() = default;
    /// The inspector spawned for the bus, or none (also once it has been destroyed). It is set
    /// at creation, before the inspector has boarded: readers that need it aboard test IsInBus.
    virtual engine::Ref<Controller> ControllerInBus() const = 0;
    virtual const std::vector<ControllerLeaveBusLocation>& ControllerLeaveBusLocations() const = 0;
    virtual bool IsEndless() const = 0;
    /// Raised once the inspector's object has been destroyed.
    virtual engine::Event<>& OnControllerRemoved() = 0;
    /// The inspector starts chasing the player.
    virtual engine::Event<>& OnActivateFollowPlayer() = 0;
    virtual engine::Event<>& OnControllerEnteredBus() = 0;
    virtual engine::Event<>& OnNextStopBecomeForController() = 0;
    virtual engine::Event<>& OnControllerStartLeavingBus() = 0;
    /// Creates the inspector at `spawnPos` (or, without it, at the first leave location) for
    /// `startBusStop`; `maxLevel` takes the highest inspector level. Returns the inspector's object.
    virtual engine::GameObject* SpawnController(engine::Transform* spawnPos, Bus::Stops::BusStop* startBusStop,
                                                bool maxLevel, bool incrementStrategy) = 0;
    /// Destroys the inspector and counts it as sent away; nothing without one.
    virtual void RemoveController() = 0;
    /// Switches the player to the stunned state (the catch).
    virtual void ActivateStunnedState() = 0;
    /// HUD hooks with no visible effect.
    virtual void UpdateControllerHealthbar(float value) = 0;
    virtual void UpdatePassengersToCheck(int value) = 0;
    virtual void ActivateFollowPlayerUI() = 0;
    virtual void ActivateCheckPassengersUI() = 0;
    /// Waits one frame.
    virtual engine::Routine PlayAlertImageAnimation() = 0;
};

using ControllerManagerSocket = engine::Socket<IControllerManager>;

}  // namespace Controllers
