#pragma once
// The hand-over record of a cash payment: its banknotes.

#include "game/frame/Bill.h"
#include "game/frame/TakeableItem.h"

namespace Passengers {

class CashEventArgs : public Frame::EventArgs {
public:
    explicit CashEventArgs(Player::BillList bills) : _bills(std::move(bills)) {}
    const Player::BillList& Bills() const { return _bills; }

private:
    Player::BillList _bills;
};

}  // namespace Passengers
