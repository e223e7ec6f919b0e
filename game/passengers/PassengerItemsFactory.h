#pragma once
// Base of the payment-item factories. Each passenger gets the factory of its payment type and
// makes its item from it the first time it hands it over.

#include <functional>
#include <string>

#include "engine/core/Prefab.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class Transform;
}

namespace Passengers {

class Passenger;
class PassengerItem;

/// The handler a passenger subscribes to its item's ItemTaken.
using ItemTakenHandler = std::function<void(Frame::TakeableItem*, const Frame::EventArgs*)>;

class PassengerItemsFactory {
public:
    /// The item's template.
    engine::Prefab itemPrefab;

    virtual ~PassengerItemsFactory() = default;
    virtual PassengerItem* CreateItem(engine::Transform* spawnLocation, Passenger* holder, ItemTakenHandler handler) const = 0;
};

}  // namespace Passengers
