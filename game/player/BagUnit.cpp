#include "game/player/BagUnit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/player/BagPocket.h"
#include "game/player/UIManager.h"

namespace Player {

void BagUnit::SetBoxCollider(engine::BoxCollider* c) { boxCollider = c; }

void BagUnit::Awake() {
    _colliders.clear();
    const engine::Collider* own = boxCollider.get();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
        if (c != own) _colliders.emplace_back(c);
}

void BagUnit::Start() {
    for (auto& p : pockets)
        if (BagPocket* pocket = p.get()) pocket->OnBillsUpdated.Add(this, &BagUnit::HandlePocketUpdated);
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
        if (!pocket || !amounts.Contains(pocket->Bill())) continue;
        pocket->SetAmount(amounts.Get(pocket->Bill()));
    }
}

void BagUnit::SetBillAmount(const BillPtr& bill, int count) {
    if (BagPocket* pocket = PocketOf(bill)) pocket->SetAmount(count);
}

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
    ui->SetActive(false);
    if (auto* hud = UIManager::instance.get()) {
        hud->ChangeMoneyIndicatorForOrigin();
        hud->ShowDailyUI();
    }
}

}  // namespace Player
