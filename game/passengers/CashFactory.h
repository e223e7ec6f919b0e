#pragma once
// Makes a passenger's cash: an amount drawn around the ticket price, split into banknotes by the
// money service.

#include <memory>

#include "game/frame/Bill.h"
#include "game/frame/IMoneyManager.h"
#include "game/passengers/PassengerItemsFactory.h"

namespace Passengers {

class CashFactory : public PassengerItemsFactory {
public:
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;

    PassengerItem* CreateItem(engine::Transform* spawnLocation, Passenger* holder, ItemTakenHandler handler) const override;
    /// With the ticket price P: an amount from P + 2 (with `alwaysWithChange`) or P up to P + 19,
    /// as banknotes. Nothing without a money service.
    Player::BillList GenerateRandomBills(bool alwaysWithChange) const;
};

}  // namespace Passengers
