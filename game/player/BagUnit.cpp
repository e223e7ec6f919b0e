/*
 * Connects the pockets of the bag to the player's input and to whoever listens for their counts.
 * Awake collects the child colliders that the on and off switches work on, and Start subscribes to
 * the pockets and to the main interaction. A press looks for a pocket under the hand cursor and
 * passes it to a HoldToTake, which does the taking, while heldPocket_ remembers the pocket for the
 * release. New counts go down through the setters, and the pockets' own events are raised again
 * from here.
 */
#include "game/player/BagUnit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/frame/PauseMenu.h"
#include "game/player/BagPocket.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/UIManager.h"

namespace Player {

void BagUnit::SetBoxCollider(engine::BoxCollider* c) { boxCollider = c; }

void BagUnit::Awake() {
    _colliders.clear();
    // The bag's own collider is left out of the list, so it stays a drop target while the pockets
    // are switched off.
    const engine::Collider* own = boxCollider.get();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
        if (c != own) _colliders.emplace_back(c);
}

void BagUnit::Start() {
    for (auto& p : pockets)
        if (BagPocket* pocket = p.get()) pocket->OnBillsUpdated.Add(this, &BagUnit::HandlePocketUpdated);
    if (mainInteraction) {
        mainInteraction->performed.Add(this, &BagUnit::HandleMainPress);
        mainInteraction->canceled.Add(this, &BagUnit::HandleMainRelease);
    }
    if (hideUntilHanding) gameObject().SetActive(false);
}

void BagUnit::OnDestroy() {
    if (mainInteraction) {
        mainInteraction->performed.Remove(this, &BagUnit::HandleMainPress);
        mainInteraction->canceled.Remove(this, &BagUnit::HandleMainRelease);
    }
}

// The press holds on the pocket under the hand cursor: one bill at once, then one every 0.3 s.
void BagUnit::HandleMainPress(const engine::InputAction::CallbackContext& context) {
    // The subscription lasts until OnDestroy, so a press can still arrive while the bag is hidden
    // or disabled and has to be dropped here.
    if (!context.performed() || Menus::PauseMenu::IsPaused || !isActiveAndEnabled()) return;
    for (auto& p : pockets) {
        BagPocket* pocket = p.get();
        engine::Collider* c = pocket ? pocket->col.get() : nullptr;
        // A pocket without a live collider is passed over, so switching its collider off also
        // keeps a new hold from starting.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!IsHandPointerOver(handController.get(), pocket->gameObject(), takeablesMask, maxDistance)) continue;
        auto* hold = pocket->gameObject().GetOrAddComponent<HoldToTake>();
        hold->bagPocket = pocket;
        // Remembered so that the release reaches this pocket even when the cursor has moved off it
        // in the meantime.
        heldPocket_ = pocket;
        hold->OnPointerDown();
        return;
    }
}

void BagUnit::HandleMainRelease(const engine::InputAction::CallbackContext& context) {
    if (!context.canceled()) return;
    if (BagPocket* pocket = heldPocket_.get())
        if (auto* hold = pocket->GetComponent<HoldToTake>()) hold->OnPointerUp();
    heldPocket_.reset();
}

void BagUnit::HandlePocketUpdated(const BillPtr& bill, int count) { OnBillsUpdated.Raise(bill, count); }

BagPocket* BagUnit::PocketOf(const BillPtr& bill) const {
    for (auto& p : pockets)
        if (BagPocket* pocket = p.get(); pocket && pocket->Bill() == bill) return pocket;
    return nullptr;
}

void BagUnit::SetBillsAmounts(const BillCounts& amounts) {
    for (auto& p : pockets) {
        BagPocket* pocket = p.get();
        // Get returns 0 for a bill without an entry, so Contains must tell that case from a stored
        // 0, or pockets that were not mentioned would be emptied.
        if (!pocket || !amounts.Contains(pocket->Bill())) continue;
        pocket->SetAmount(amounts.Get(pocket->Bill()));
    }
}

void BagUnit::SetBillAmount(const BillPtr& bill, int count) {
    if (BagPocket* pocket = PocketOf(bill)) pocket->SetAmount(count);
}

// Each bill is its own AddAmount(1), so two 10s and a 5 make three calls. A bill that matches no
// pocket is passed over.
void BagUnit::AddToPockets(const BillList& bills) {
    for (const BillPtr& b : bills)
        if (BagPocket* pocket = PocketOf(b)) pocket->AddAmount(1);
}

void BagUnit::TurnOnColliders() {
    for (auto& c : _colliders)
        if (auto* col = c.get()) col->SetEnabled(true);
}

void BagUnit::TurnOffColliders() {
    for (auto& c : _colliders)
        if (auto* col = c.get()) col->SetEnabled(false);
}

void BagUnit::SetForbidPocketsInteraction(bool value) {
    for (auto& p : pockets)
        if (BagPocket* pocket = p.get()) pocket->SetForbidInteraction(value);
}

// Leaving the bag view: the bills panel goes and the HUD's money indicator and daily elements
// come back.
void BagUnit::OnDisable() {
    auto* ui = billsUI.get();
    if (!ui) return;
    if (auto* d = dialogueController.get()) d->ResetCamPosAfterBag();
    ui->SetActive(false);
    if (BagPocket* pocket = heldPocket_.get())
        if (auto* hold = pocket->GetComponent<HoldToTake>()) hold->OnPointerUp();
    heldPocket_.reset();
    if (auto* hud = UIManager::instance.get()) {
        hud->ChangeMoneyIndicatorForOrigin();
        hud->ShowDailyUI();
    }
}

}  // namespace Player
