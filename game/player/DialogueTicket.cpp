// The dialogue's ticket: torn off the roll and handed over, and the bus speeds up once everyone aboard is served.
#include "game/player/DialogueController.h"

#include "game/bus/BusUnit.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/DialogueParts.h"
#include "game/player/HandController.h"
#include "game/player/TicketRoll.h"

namespace Player {

using Passengers::Passenger;
using Passengers::PaymentTypes;
using namespace DialogueParts;

void DialogueController::HandleTicketRelease(bool fromButtons) {
    Passenger* p = activePassenger.get();
    if (!p) return;
    if (p->PaymentType() != PaymentTypes::TravelPassIncorrect) p->SetHasPaid(true);
    TicketRoll* roll = ticketRoll.get();
    if (fromButtons && roll && roll->Amount() - 1 < 0) {
        if (auto* hud = Hud()) hud->OpenMoreTicketPanel();
        if (auto* pm = pauseMenu.get()) pm->PauseGame(true);
        return;
    }
    Show(expectedChangeObject, false);
    if (auto* s = Sounds()) s->PlayGiveTicket();
    p->SetGotTicket(true);
    if (Stats::IStatsManager* stats = Stats()) {
        stats->SetTicketsIssued(Stats::Added(stats->TicketsIssued(), 1));
        if (p->IsScammer()) stats->SetTicketsIssuedToScammers(Stats::Added(stats->TicketsIssuedToScammers(), 1));
    }
    if (fromButtons && roll) roll->AddTickets(-1);
    bool everyoneServed = true;
    if (Passengers::IPassengersManager* crowd = Crowd())
        for (engine::GameObject* go : crowd->PassengersInBus())
            if (auto* other = go ? go->GetComponent<Passenger>() : nullptr)
                if (other->IsScammerOrNoTicket()) everyoneServed = false;
    if (everyoneServed)
        if (auto* bus = busUnit.get()) bus->IncreaseSpeed();
}

void DialogueController::HandleTicketTake(Frame::TakeableItem*, const Frame::EventArgs*) {
    HandController* hand = handController.get();
    // One ticket in the hand at a time: two takes in one frame cost the roll one ticket.
    if (!hand || !hand->CanHoldTickets() || hand->HoldingTicket() || !isActiveAndEnabled()) return;
    hand->AddTicketToHand();
    if (auto* roll = ticketRoll.get()) roll->AddTickets(-1);
}

}  // namespace Player
