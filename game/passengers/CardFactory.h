#pragma once
// Makes a passenger's bank card.

#include "game/passengers/PassengerItemsFactory.h"

namespace Passengers {

class CardFactory : public PassengerItemsFactory {
public:
    /// Uses neither the holder nor the handler.
    PassengerItem* CreateItem(engine::Transform* spawnLocation, Passenger* holder, ItemTakenHandler handler) const override;
};

}  // namespace Passengers
