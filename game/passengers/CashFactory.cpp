/*
 * Spawns the cash, fills it with random banknotes and only then hooks up the taken handler.
 * Without a money service the cash still appears, but with no banknotes.
 */
#include "game/passengers/CashFactory.h"

#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/Passenger.h"

namespace Passengers {

PassengerItem* CashFactory::CreateItem(engine::Transform* spawnLocation, Passenger* holder, ItemTakenHandler handler) const {
    if (!spawnLocation) return nullptr;
    auto* cash = engine::Instantiate<CashUnit>(itemPrefab, spawnLocation->position(), spawnLocation->rotation());
    if (!cash) return nullptr;
    cash->transform().SetParent(spawnLocation, true);
    // CashUnit::Start prints the total, so the banknotes have to be in place before it runs.
    cash->SetBills(GenerateRandomBills(holder && holder->AlwaysWithChange()));
    if (handler) cash->ItemTaken.AddFor(cash, std::move(handler));
    return cash;
}

Player::BillList CashFactory::GenerateRandomBills(bool alwaysWithChange) const {
    Player::IMoneyManager* live = engine::LiveInstance(moneyManagerSocket);
    if (!live) return {};
    Player::IMoneyManager& money = *live;
    const int price = money.TicketCost();
    // The upper bound is exclusive. At a price of 10 the amount is 10 to 29, or 12 to 29 with
    // change. The flag below is therefore true only for the exact price.
    const int amount = engine::Random::Range(alwaysWithChange ? price + 2 : price, price + 20);
    return money.GetBillsFromAmount(amount, amount <= price);
}

}  // namespace Passengers
