#pragma once
// The offer of tickets for a rewarded ad, opened when the roll is empty.

#include "engine/core/Component.h"
#include "game/player/IDayPanels.h"

namespace Menus {

class MoreTicketPanel : public engine::Component, public Player::IHudPanel {
public:
    /// Tickets one reward puts on the roll.
    static constexpr int kTickets = 20;

    void Open() override;
    void Close() override;
    /// A rewarded ad "more_ticket"; nothing happens unless it is granted.
    void GetMoreTicket();
};

}  // namespace Menus
