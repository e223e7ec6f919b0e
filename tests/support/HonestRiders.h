#pragma once
// For route tests about the ride itself: whenever an inspector boards, everyone aboard has paid
// in cash and holds a ticket, so the inspector checks them and leaves without a chase; and a
// crowd kept waiting (while the conductor is busy with what is under test) never grows angry
// enough to end the shift.

#include "engine/core/Engine.h"
#include "game/bus/RouteController.h"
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

// Discontent tops out at 1: a threshold above it is never passed. The driver sets its
// threshold from these bounds at every stop served.
inline void KeepTheCrowdFromEndingTheShift(RouteHarness& h) {
    if (Bus::RouteController* driver = h.driver()) {
        driver->controllerInitialDiscontentThreshold = 1.5f;
        driver->controllerLowerDiscontentThreshold = 1.5f;
        driver->controllerUpperDiscontentThreshold = 1.5f;
    }
}

}  // namespace testing_support
