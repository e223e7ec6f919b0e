/*
 * Keeps the count of one kind of bill and hands bills out singly or repeatedly. Changes to the
 * count end in Updated, which keeps the labels and the OnBillsUpdated listeners in step with it.
 * Taking passes CanTake, lowers the count and only then raises ItemTaken. HoldToTake repeats this
 * from a coroutine that lives from pointer down to pointer up.
 */
#include "game/player/BagPocket.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/player/MoneyManager.h"

namespace Player {

void BagPocket::SetBill(BillPtr b) {
    bill = std::move(b);
    RenderDenomination();
}

bool BagPocket::ReduceAmount(int n) {
    // A request is met in full or refused: taking 3 from 2 returns false, leaves 2 and raises no
    // event.
    if (_billsAmount - n < 0) return false;
    _billsAmount -= n;
    Updated();
    return true;
}

bool BagPocket::ReduceAmountCheck(int n) const { return _billsAmount - n >= 0; }

void BagPocket::AddAmount(int n) {
    _billsAmount += n;
    Updated();
}

void BagPocket::SetAmount(int n) {
    _billsAmount = n;
    Updated();
}

void BagPocket::Updated() {
    // Drawn first, so listeners run when the label already shows the new count.
    RenderAmount();
    OnBillsUpdated.Raise(bill, _billsAmount);
}

void BagPocket::TurnOnCollider() {
    if (auto* c = col.get()) c->SetEnabled(true);
}

void BagPocket::TurnOffCollider() {
    if (auto* c = col.get()) c->SetEnabled(false);
}

void BagPocket::CheckUIButton() {
    auto* button = billButton.get();
    if (!button || !bill) return;
    int earned = 0;
    if (auto* gm = Frame::GameManager::instance.get())
        if (auto* money = gm->moneyManager.get()) earned = money->MoneyEarnedOnRoute();
    // Route earnings decide this, not the count in the pocket. Without a game or money manager
    // earned stays 0, which disables the button for a bill of positive value.
    button->SetInteractable(earned >= bill->Value());
}

bool BagPocket::CanTake() const {
    if (Menus::PauseMenu::IsPaused || _forbidInteraction) return false;
    auto* c = col.get();
    // The collider doubles as the pocket's switch: turned off or missing, it blocks taking.
    return c && c->enabled();
}

void BagPocket::TakeOneBill() {
    if (!CanTake()) return;
    if (ReduceAmount(1)) ItemTaken.Raise(BillList{bill});
}

void BagPocket::TakeMultipleBills() {
    if (!CanTake()) return;
    // The limit itself still refuses: with a cooldown of 0.5 s, exactly 0.5 s after the last bill
    // is too early.
    if (static_cast<float>(engine::Time::time) - _lastTimeMoneyTaken <= takeMoneyCooldown) return;
    if (ReduceAmount(1)) {
        // Stamped only on success, so a try on an empty pocket does not restart the cooldown.
        _lastTimeMoneyTaken = static_cast<float>(engine::Time::time);
        ItemTaken.Raise(BillList{bill});
    }
}

void BagPocket::Start() {
    RenderDenomination();
    RenderAmount();
    // Counting from now makes the first repeated take wait out the cooldown as well.
    _lastTimeMoneyTaken = static_cast<float>(engine::Time::time);
}

void BagPocket::RenderDenomination() {
    if (auto* l = denominationTMP.get(); l && bill) l->SetText(engine::ToString(bill->Value()));
}

void BagPocket::RenderAmount() {
    auto* amount = billsAmountTMP.get();
    if (!amount) return;
    amount->SetText(engine::ToString(_billsAmount));
    const engine::Color c = _billsAmount != 0 ? defaultTextColor : noBillsTextColor;
    amount->color = c;
    if (auto* d = denominationTMP.get()) d->color = c;
}

void HoldToTake::OnPointerDown() {
    // Stops an earlier loop first, so two presses without a release between them do not leave two
    // loops running.
    StopCoroutine(routine_);
    routine_ = StartCoroutine(TakeRepeatedly());
}

void HoldToTake::OnPointerUp() {
    StopCoroutine(routine_);
    routine_ = {};
}

void HoldToTake::TakeBill() {
    if (auto* p = bagPocket.get()) p->TakeMultipleBills();
}

engine::Routine HoldToTake::TakeRepeatedly() {
    for (;;) {
        TakeBill();
        // The first try comes at once, then one every 0.3 s, and the pocket's cooldown may refuse
        // some. With a cooldown of 0.5 s, tries at 0, 0.3 and 0.6 s yield bills at 0 and 0.6 s.
        co_await engine::WaitForSeconds(0.3f);
    }
}

}  // namespace Player
