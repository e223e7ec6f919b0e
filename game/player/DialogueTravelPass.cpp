// The dialogue's travel pass: taken into the hand, laid at the side, taken again, accepted or denied.
#include "game/player/DialogueController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/TravelPassEventArgs.h"
#include "game/player/DialogueParts.h"
#include "game/player/HandController.h"

namespace Player {

using Passengers::Passenger;
using Passengers::PaymentTypes;
using namespace DialogueParts;

// Refuses the pass without event data, without a hand that can hold one, or while this component
// is off; nothing has changed by then. Otherwise the hand is filled from the event and the
// passenger's own copy is hidden.
void DialogueController::HandleTravelPassTake(engine::Object*, const Passengers::TravelPassEventArgs* e) {
    HandController* hand = handController.get();
    if (!e || !hand || !hand->CanHoldTravelPass() || !isActiveAndEnabled()) return;
    isTravelPassIdle = false;
    hand->AddTravelPassToHand(e->FullName(), e->DateOfBirth(), e->AvatarPhoto(), e->ExpireDate(), e->Sex(),
                              e->AgeGroup(), e->PassengerType());
    if (Passenger* p = activePassenger.get()) {
        p->HideItem();
        p->SetShowedTravelPass(true);
        HandCollider(p, true);
    }
    // Keeps the event's details past this call, because TakeIdleTravelPass has no event of its own
    // and fills the hand from them.
    travelPassEventArgs = *e;
    Show(currentDateIndicator, true);
}

void DialogueController::HandleTravelPassRelease() {
    isTravelPassIdle = true;
    if (engine::Animator* a = PassLayoutAnimator()) a->SetTrigger("AppearAtSide");
    // The pass lies at the side of the screen, still readable.
    if (engine::Transform* rect = PassLayoutRect())
        if (auto* side = travelPassSideLocation.get()) {
            // The parent changes first, since the zero position that follows is measured from the
            // side location.
            rect->SetParent(side, false);
            rect->SetLocalPosition(engine::Vector3(0.f));
        }
    Show(currentDateIndicator, false);
}

// Picks the laid-down pass up again when the pointer is over it. It needs details stored by an
// earlier HandleTravelPassTake and a hand holding nothing at all, and does nothing while the game
// is paused.
void DialogueController::TakeIdleTravelPass() {
    if (!isActiveAndEnabled() || Menus::PauseMenu::IsPaused || !travelPassEventArgs) return;
    HandController* hand = handController.get();
    engine::Transform* rect = PassLayoutRect();
    if (!hand || !rect || !PointerInside(rect) || hand->HoldingAnything()) return;
    isTravelPassIdle = false;
    if (auto* parent = handObj.get()) {
        rect->SetParent(parent, false);
        rect->SetSiblingIndex(0);
        // Uses the marked hand location in world space; without one the pass goes to the parent's
        // origin.
        if (auto* at = travelPassHandLocation.get()) rect->SetPosition(at->position());
        else rect->SetLocalPosition(engine::Vector3(0.f));
    }
    const Passengers::TravelPassEventArgs& e = *travelPassEventArgs;
    hand->AddTravelPassToHand(e.FullName(), e.DateOfBirth(), e.AvatarPhoto(), e.ExpireDate(), e.Sex(), e.AgeGroup(),
                              e.PassengerType());
    Show(currentDateIndicator, true);
}

// Lets the passenger ride on the pass and hands over a ticket through HandleTicketRelease. The
// true argument makes that ticket come off the roll: with 1 left it is issued, with 0 left the
// more-tickets panel opens and the game pauses.
void DialogueController::AcceptTravellPass() {
    Passenger* p = activePassenger.get();
    if (!p) return;
    if (p->PaymentType() == PaymentTypes::TravelPassCorrect) {
        // Only a correct pass brings in the ticket cost, as bills; any other accepted pass earns
        // nothing here.
        if (IMoneyManager* money = Money())
            money->EarnBillsToBag(money->GetBillsFromAmount(money->TicketCost(), true));
        MoveHandBillsToPockets();
    }
    UIManager* hud = Hud();
    if (hud) hud->HideCheckTravellPass();
    CancelInteractionFromUIButton();
    SwitchOffCameraDriver();
    HandleTicketRelease(true);
    if (hud) hud->ShowJoytick();
    SetCanRotate(true);
}

// Closes the check as accepting does, but with no money, no ticket and no change to the passenger,
// so it also runs when none is active.
void DialogueController::DeniedTravellPass() {
    UIManager* hud = Hud();
    if (hud) hud->HideCheckTravellPass();
    CancelInteractionFromUIButton();
    SwitchOffCameraDriver();
    SetCanRotate(true);
    if (hud) hud->ShowJoytick();
}

}  // namespace Player
