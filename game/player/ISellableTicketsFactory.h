#pragma once
// The seller's ticket packs as the ticket roll reaches them: the roll introduces itself, and the
// packs bought add to it.

namespace Player {
class TicketRoll;
}

namespace Handing::Shop::SellableItems {

class ISellableTicketsFactory {
public:
    virtual ~ISellableTicketsFactory() = default;
    /// The roll the packs add to.
    virtual void SetTicketRoll(Player::TicketRoll* roll) = 0;
};

}  // namespace Handing::Shop::SellableItems
