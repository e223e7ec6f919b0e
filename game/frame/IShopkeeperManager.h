#pragma once
// The travelling-seller service of a route scene, reached through its socket.

#include "engine/core/Object.h"
#include "engine/core/Socket.h"

namespace Shopkeepers {

class Shopkeeper;

class IShopkeeperManager {
public:
    virtual ~IShopkeeperManager() = default;
    /// Seconds the bus waits at the seller's stop.
    virtual float BusStopTime() const = 0;
    /// The seller aboard, or none.
    virtual engine::Ref<Shopkeeper> ShopkeeperInBus() const = 0;
};

using ShopkeeperManagerSocket = engine::Socket<IShopkeeperManager>;

}  // namespace Shopkeepers
