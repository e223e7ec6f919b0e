/*
 * Keeps a count per banknote denomination and mirrors the total in a label. AddBills and
 * ClearBills change the counts and redraw at once, so label and content agree after either.
 * Between Start and OnDestroy the input action calls HandleMainInteraction, which passes an
 * accepted click on to OnTaken.
 */
#include "game/player/KuliokUnit.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/PauseMenu.h"
#include "game/player/HandController.h"

namespace Player {

void KuliokUnit::Awake() { RenderAmount(); }

void KuliokUnit::Start() {
    TakeableItem::Start();
    if (mainInteraction) mainInteraction->performed.Add(this, &KuliokUnit::HandleMainInteraction);
}

void KuliokUnit::OnDestroy() {
    // The action may outlive this object, and a handler left behind would be called on a destroyed
    // one.
    if (mainInteraction) mainInteraction->performed.Remove(this, &KuliokUnit::HandleMainInteraction);
}

BillList KuliokUnit::Bills() const {
    BillList out;
    // The count is ignored: three notes of one denomination give one entry here but three in
    // GetBillsList.
    for (const auto& [b, n] : _bills) out.push_back(b);
    return out;
}

void KuliokUnit::AddBills(const BillList& bills) {
    // A denomination not yet held starts from zero, so adding a, a, b to an empty bag gives a 2
    // and b 1.
    for (const BillPtr& b : bills) _bills[b] += 1;
    RenderAmount();
}

BillList KuliokUnit::GetBillsList() const {
    BillList out;
    for (const auto& [b, n] : _bills)
        for (int i = 0; i < n; ++i) out.push_back(b);
    return out;
}

void KuliokUnit::ClearBills() {
    _bills.clear();
    RenderAmount();
}

void KuliokUnit::RenderAmount() {
    if (auto* l = moneyAmountTMP.get()) l->SetText(engine::ToString(TotalAmount()));
}

void KuliokUnit::ResetAmountTMP() {
    if (auto* l = moneyAmountTMP.get()) l->SetText("0");
}

void KuliokUnit::TurnOnCollider() {
    if (auto* c = col.get()) c->SetEnabled(true);
}

void KuliokUnit::TurnOffCollider() {
    if (auto* c = col.get()) c->SetEnabled(false);
}

void KuliokUnit::SetShown(bool shown) {
    gameObject().SetActive(shown);
    if (auto* l = moneyAmountTMP.get()) l->gameObject().SetActive(shown);
    if (auto* i = moneyIcon.get()) i->gameObject().SetActive(shown);
}

void KuliokUnit::ShowKuliok() { SetShown(true); }
void KuliokUnit::HideKuliok() { SetShown(false); }

void KuliokUnit::HandleMainInteraction(const engine::InputAction::CallbackContext& context) {
    if (!context.performed() || Menus::PauseMenu::IsPaused || TotalAmount() == 0) return;
    if (!IsHandPointerOver(handController.get(), gameObject(), takeablesMask, maxDistance)) return;
    OnTaken();
}

}  // namespace Player
