#pragma once
// For route tests about the ride itself: whenever an inspector boards, everyone aboard has paid
// in cash and holds a ticket, so the inspector checks them and leaves without a chase.

#include "engine/core/Engine.h"
#include "game/passengers/Passenger.h"
#include "game/visitors/ControllerManager.h"
#include "tests/support/RouteHarness.h"

namespace testing_support {

inline void MakeRidersHonestWhenAnInspectorBoards(RouteHarness& h) {
    auto* service = h.world().FindObjectOfType<Controllers::ControllerManager>();
    if (!service) return;
    service->OnControllerEnteredBus().Add([&h] {
        if (auto* crowd = h.crowd())
            for (engine::GameObject* o : crowd->PassengersInBus())
                if (auto* p = o ? o->GetComponent<Passengers::Passenger>() : nullptr) {
                    p->SetPaymentType(Passengers::PaymentTypes::Cash);
                    p->SetHasPaid(true);
                    p->SetGotTicket(true);
                }
    });
}

}  // namespace testing_support
