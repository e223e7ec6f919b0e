#pragma once
// The seller's factory of ticket packs, a shared data asset. The ticket roll registers itself
// here on its first initialisation, so the packs the seller sells add to the roll in the scene.

#include "engine/core/Object.h"

namespace Player {
class TicketRoll;
}

namespace Handing::Shop::SellableItems {

class SellableTicketsFactory {
public:
    /// Write-only in the game: the roll the packs add to.
    void SetTicketRoll(Player::TicketRoll* roll) { ticketRoll = roll; }
    /// The registered roll, or none.
    Player::TicketRoll* TicketRoll() const { return ticketRoll.get(); }

private:
    engine::Ref<Player::TicketRoll> ticketRoll;
};

}  // namespace Handing::Shop::SellableItems
