// The dialogue's card payment: the terminal shown, the swipe, a valid or an invalid card.
#include "game/player/DialogueController.h"

#include "engine/ui/Button.h"
#include "game/passengers/CardUnit.h"
#include "game/player/DialogueParts.h"
#include "game/player/HandController.h"
#include "game/player/POS.h"

namespace Player {

using Passengers::Passenger;
using Passengers::PaymentTypes;
using namespace DialogueParts;

// Brings up the terminal and swaps the take button for the swipe button. The camera turns to the
// bag 0.2 s later, through Later, so the turn is dropped if the dialogue ends first.
void DialogueController::ShowSwipeCard() {
    if (auto* terminal = pos.get()) {
        terminal->gameObject().SetActive(true);
        terminal->ReturnOriginAngle();
    }
    UIManager* hud = Hud();
    if (hud) hud->HideJoytick();
    // Looking around stays locked until ActionAfterSwipeCard unlocks it, for a valid card and an
    // invalid one alike.
    SetCanRotate(false);
    if (hud) {
        hud->HideTakeCardButton();
        if (auto* swipe = hud->SwipeCardButton.get()) swipe->gameObject().SetActive(true);
    }
    Later(0.2f, [this] { ManageCamerasTransition(); });
}

void DialogueController::SwipeCard() {
    Passenger* p = activePassenger.get();
    POS* terminal = pos.get();
    // A press during a running scan is ignored, so one swipe can't start a second charge.
    if (!p || !terminal || terminal->IsScanning()) return;
    p->HideItem();
    if (auto* hud = Hud()) hud->HideSwipeCardButton();
    // The callback runs after the swipe, when the passenger may be gone, so it holds a Ref it can
    // test instead of the raw pointer.
    engine::Ref<Passenger> who(p);
    terminal->RotateForScan([this, who] {
        // The swipe runs 2 s; a dialogue that ended meanwhile is not charged or served.
        if (!isActiveAndEnabled() || !who || activePassenger.get() != who.get()) return;
        if (auto* s = Sounds()) s->PlayPOS();
        ActionAfterSwipeCard();
    });
}

// Settles the swipe by payment type. A valid card earns the fare, closes the dialogue and releases
// the ticket; an invalid one is shown again and the dialogue stays open.
void DialogueController::ActionAfterSwipeCard() {
    Passenger* p = activePassenger.get();
    if (!p) return;
    UIManager* hud = Hud();
    switch (p->PaymentType()) {
        case PaymentTypes::Card:
            // A passenger already marked as paid still gets the closing steps below, but the fare
            // isn't earned twice.
            if (!p->HasPaid())
                if (IMoneyManager* money = Money())
                    money->EarnBillsToBag(money->GetBillsFromAmount(money->TicketCost(), true));
            MoveHandBillsToPockets();
            if (hud) hud->HideSwipeCardButton();
            CancelInteractionFromUIButton();
            SwitchOffCameraDriver();
            HandleTicketRelease(true);
            SetCanRotate(true);
            if (hud) hud->ShowJoytick();
            return;
        case PaymentTypes::CardInvalid:
            // SwipeCard hid the card, so it is rendered again before its invalid effects start.
            p->RenderItem();
            if (auto* card = dynamic_cast<Passengers::CardUnit*>(p->Item())) {
                card->StartCoroutine(card->ChangeColorOnInvalid());
                card->ShowInvalidCanvas();
            }
            break;
        default:
            break;
    }
    SetCanRotate(true);
    if (hud) hud->ShowJoytick();
}

// Dragging counterpart of the swipe button: the terminal moves into the hand, and its own model
// stays hidden until HandlePOSRelease renders it again.
void DialogueController::HandlePOSTake(Frame::TakeableItem*, const Frame::EventArgs*) {
    HandController* hand = handController.get();
    if (!hand || !hand->CanHoldPOS() || !isActiveAndEnabled()) return;
    hand->AddPOSToHand();
    if (auto* terminal = pos.get()) terminal->HideItem();
}

void DialogueController::HandlePOSRelease() {
    Passenger* p = activePassenger.get();
    if (p && p->PaymentType() == PaymentTypes::Card && !p->HasPaid()) {
        // Marked as paid before the fare is earned; a second release then fails the HasPaid test
        // above and adds no money.
        p->SetHasPaid(true);
        if (auto* s = Sounds()) s->PlayPOS();
        p->HideItem();
        HandCollider(p, true);
        if (IMoneyManager* money = Money())
            money->EarnBillsToBag(money->GetBillsFromAmount(money->TicketCost(), true));
    } else if (p && p->PaymentType() == PaymentTypes::CardInvalid) {
        p->RenderItem();
        if (auto* card = dynamic_cast<Passengers::CardUnit*>(p->Item())) {
            card->StartCoroutine(card->ChangeColorOnInvalid());
            card->ShowInvalidCanvas();
        }
    }
    // Runs whatever the payment type, even with no passenger, since the terminal has left the hand
    // in each case.
    if (auto* terminal = pos.get()) terminal->RenderItem();
}

}  // namespace Player
