/*
 * Keeps a sum and its label in step, and on interaction runs the pickup's own handling before
 * turning the sum into bills for the bag.
 */
#include "game/passengers/pickups/PickupableMoney.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace Pickupables {

void PickupableMoney::SetMoneyAmount(std::int32_t value) {
    _moneyAmount = value;
    if (engine::Label* l = amountTMP.get()) l->SetText(std::to_string(value));
}

void PickupableMoney::Awake() {
    if (engine::GameObject* label = amountLabel.get()) label->SetActive(true);
}

void PickupableMoney::Interact(engine::GameObject* interactor) {
    PickupableItem::Interact(interactor);
    // Without a live money manager no bills are added, though the base handling has already run.
    Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket);
    if (money) money->AddBillsToBag(money->GetBillsFromAmount(_moneyAmount, true));
}

}  // namespace Pickupables
