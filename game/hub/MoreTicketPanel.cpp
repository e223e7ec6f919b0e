/*
 * Shows the ticket offer and, once the reward callback runs, adds kTickets to the roll, saves the
 * ticket total and has the HUD close the panel.
 */
#include "game/hub/MoreTicketPanel.h"

#include "engine/core/GameObject.h"
#include "game/frame/GameManager.h"
#include "game/frame/IAdsManager.h"
#include "game/frame/SoundController.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"

namespace Menus {

void MoreTicketPanel::Open() {
    if (auto* s = Utils::soundController::Instance.get()) s->PlayClickButton();
    gameObject().SetActive(true);
}

void MoreTicketPanel::Close() { gameObject().SetActive(false); }

void MoreTicketPanel::GetMoreTicket() {
    // Held as a Ref because the callback can outlive the panel; a destroyed panel then grants
    // nothing.
    engine::Ref<MoreTicketPanel> self(this);
    Services::ShowReward("more_ticket", [self] {
        if (!self) return;
        Frame::GameManager* gm = Frame::GameManager::instance.get();
        // The cast gives null for a missing manager, a missing roll or a roll of another type, and
        // no tickets are added then.
        if (auto* roll = dynamic_cast<Player::TicketRoll*>(gm ? gm->ticketRoll.get() : nullptr)) roll->AddTickets(kTickets);
        if (gm) gm->SaveTotalTicket();
        if (auto* s = Utils::soundController::Instance.get()) s->PlayAddMoney();
        if (auto* hud = Player::UIManager::instance.get()) hud->CloseMoreTicketPanel();
    });
}

}  // namespace Menus
