#pragma once
// The travelling-seller service of a route scene, reached through its socket.

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Socket.h"

namespace engine {
class GameObject;
}
namespace Bus::Stops {
class BusStop;
}

namespace Shopkeepers {

class Shopkeeper;

class IShopkeeperManager {
public:
    virtual ~IShopkeeperManager() = default;
    /// Seconds the bus waits at the seller's stop.
    virtual float BusStopTime() const = 0;
    /// The seller aboard, or none.
    virtual engine::Ref<Shopkeeper> ShopkeeperInBus() const = 0;
    /// Creates the seller waiting at `busStop` and returns its object; while a seller exists it
    /// creates none and returns none.
    virtual engine::GameObject* SpawnShopkeeper(std::optional<engine::Vector3> spawnPos,
                                                Bus::Stops::BusStop* busStop) = 0;
};

using ShopkeeperManagerSocket = engine::Socket<IShopkeeperManager>;

}  // namespace Shopkeepers
