// The dialogue's cash payment: the bills taken by button or by hand, the change given back.
#include "game/player/DialogueController.h"

#include "engine/physics/BoxCollider.h"
#include "game/frame/Bill.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/CashEventArgs.h"
#include "game/passengers/CashUnit.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/DialogueParts.h"
#include "game/player/HandController.h"
#include "game/player/POS.h"

namespace Player {

using Passengers::Passenger;
using Passengers::PaymentTypes;
using namespace DialogueParts;

// Takes the whole payment at once: the bills go to the bag, and a second later the view turns to
// it for giving change. Nothing happens unless the passenger's item is cash.
void DialogueController::TakeCashViaButton() {
    Passenger* p = activePassenger.get();
    auto* cash = p ? dynamic_cast<Passengers::CashUnit*>(p->Item()) : nullptr;
    if (!cash) return;
    Click();
    // Read before the item is hidden and captured by value, so the delayed step doesn't depend on
    // the cash object.
    const int total = cash->GetTotalValue();
    if (IMoneyManager* money = Money()) money->EarnBillsToBag(money->GetBillsFromAmount(total, true));
    if (auto* s = Sounds()) s->PlayTakeCash();
    MoveHandBillsToPockets();
    if (auto* hand = handController.get()) hand->SetIsCashFromPassenger(true);
    p->HideItem();
    // An exact payment owes no change: settle it now, as the drag path's payment does.
    p->SetExpectedChange(p->ExpectedChange());
    UIManager* hud = Hud();
    if (hud) hud->HideTakeCashButton();
    if (auto* terminal = pos.get()) terminal->gameObject().SetActive(false);
    CheckPocketButtons();
    // The totals are set only when the change view opens. With a fare of 30 and 100 handed over,
    // it starts at 100 received, 0 given and 70 expected.
    Later(1.f, [this, total] {
        UIManager* h = Hud();
        if (h) h->HideJoytick();
        SetCanRotate(false);
        ManageCamerasTransition();
        if (h) h->HideDailyUI();
        if (auto* b = bag.get()) Show(b->billsUI, true);
        if (h) h->ChangeMoneyIndicatorForChange();
        moneyReceived = total;
        moneyGiving = 0;
        RenderChange();
    });
}

// Gives one bill or coin from the pocket at this index as change. A bad index, a locked or empty
// pocket, or a pause leaves everything as it was.
void DialogueController::PaidChange(int index) {
    if (Menus::PauseMenu::IsPaused) return;
    BagUnit* b = bag.get();
    if (!b || index < 0 || index >= static_cast<int>(b->pockets.size())) return;
    BagPocket* pocket = b->pockets[static_cast<std::size_t>(index)].get();
    if (!pocket || pocket->ForbidInteraction() || pocket->Amount() <= 0 || !pocket->Bill()) return;
    Passenger* p = activePassenger.get();
    if (!p) return;
    gaveChange = true;
    if (auto* s = Sounds()) {
        // Pockets 0 and 1 sound like coins, the later ones like bills.
        if (index <= 1) s->PlayTakeCoin();
        else s->PlayTakeCash();
    }
    const int value = pocket->Bill()->Value();
    pocket->ReduceAmount(1);
    // Giving too much isn't blocked here: with 20 still owed, a 50 passes -30 to the passenger,
    // and the full 50 comes off the earnings.
    p->SetExpectedChange(p->ExpectedChange() - value);
    if (IMoneyManager* money = Money()) money->AddMoneyEarned(-value);
    // Checked after the amount has dropped, so the buttons reflect a pocket that has just run
    // empty.
    CheckPocketButtons();
    moneyGiving += value;
    RenderChange();
}

// Rewrites the change panel from the running totals. The colour follows the passenger's remaining
// debt, not the printed numbers: red while anything is owed, green at zero or below.
void DialogueController::RenderChange() {
    Passenger* p = activePassenger.get();
    IMoneyManager* money = Money();
    // Without a money manager the fare counts as 0, so the whole sum received shows as change.
    const int price = money ? money->TicketCost() : 0;
    Show(expectedChangeObject, true);
    Write(expectedChangeTMP, moneyReceived - price);
    Write(receivedChangeTMP, moneyReceived);
    Write(totalChangeTMP, price);
    Write(givingChangeTMP, moneyGiving);
    const bool owed = p && p->ExpectedChange() > 0;
    if (auto* giving = givingChangeTMP.get())
        giving->color = owed ? engine::Color(1.f, 0.f, 0.f, 1.f) : engine::Color(0.f, 1.f, 0.f, 1.f);
    // The give button belongs to the button path. HandleCashRelease marks the passenger as paid
    // before it renders, so dragged cash doesn't bring the button up.
    if (!owed && p && p->PaymentType() == PaymentTypes::Cash && !p->HasPaid())
        if (auto* hud = Hud()) hud->ShowGiveCashButton();
}

// Ends the button path once the change is settled: the dialogue is left first, then the ticket is
// released, in the same order as for a valid card.
void DialogueController::GiveChange() {
    Click();
    CancelInteractionFromUIButton();
    SwitchOffCameraDriver();
    if (auto* hud = Hud()) hud->HideGiveCashButton();
    gaveChange = true;
    HandleTicketRelease(true);
    if (auto* hud = Hud()) hud->ShowJoytick();
    SetCanRotate(true);
}

void DialogueController::HandleCashTake(engine::Object*, const Passengers::CashEventArgs* e) {
    HandController* hand = handController.get();
    if (!e || !hand || !hand->CanHoldCash() || !isActiveAndEnabled()) return;
    hand->AddCashToHand(e->Bills());
    hand->SetIsCashFromPassenger(true);
    if (auto* b = bag.get())
        if (auto* box = b->BoxCollider()) box->SetEnabled(true);
    if (Passenger* p = activePassenger.get()) p->HideItem();
    // Kept for RenderChange, which needs the sum after the bills have left the hand.
    moneyReceived = TotalOf(e->Bills());
}

// Sorts dropped bills into three cases: the passenger's payment, the first pile of change, or a
// later pile that goes back to the pockets.
void DialogueController::HandleCashRelease(const BillList& bills) {
    Passenger* p = activePassenger.get();
    HandController* hand = handController.get();
    if (!p) return;
    const int sum = TotalOf(bills);
    // Only the passenger's own bills pay; bills from the bag are always change.
    const bool fromPassenger = hand && hand->IsCashFromPassenger();
    if (fromPassenger && p->PaymentType() == PaymentTypes::Cash && !p->HasPaid()) {
        p->SetHasPaid(true);
        if (auto* s = Sounds()) s->PlayTakeCash();
        // The full sum is earned here and the change is subtracted when given: 100 in and 70 back
        // leaves the fare of 30.
        if (IMoneyManager* money = Money()) money->AddMoneyEarned(sum);
        p->HideItem();
        if (auto* b = bag.get()) b->AddToPockets(bills);
        HandCollider(p, true);
        p->SetExpectedChange(p->ExpectedChange());
        RenderChange();
        if (auto* b = bag.get())
            if (auto* box = b->BoxCollider()) box->SetEnabled(false);
        return;
    }
    // One pile counts as change per dialogue. The flag set here sends any further pile to the
    // pockets below.
    if (!gaveChange) {
        if (auto* s = Sounds()) s->PlayCashWipe();
        gaveChange = true;
        p->SetExpectedChange(p->ExpectedChange() - sum);
        // Only bills from the bag lower the earnings and raise the total given.
        if (!fromPassenger) {
            if (IMoneyManager* money = Money()) money->AddMoneyEarned(-sum);
            moneyGiving += sum;
        }
        RenderChange();
        return;
    }
    if (auto* b = bag.get()) b->AddToPockets(bills);
}

}  // namespace Player
