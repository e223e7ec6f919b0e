/*
 * Fixes a worth in Awake and pays it out in Interact. The drawn base passes through WorthOf, which
 * scales and rounds it, and then SetCost, which stores and shows it. Interact uses that stored sum
 * for both money calls.
 */
#include "game/passengers/pickups/ValuablePickupableItem.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Label.h"

namespace Pickupables {

std::int32_t ValuablePickupableItem::WorthOf(std::int32_t baseWorth, float multiplier) {
    const float worth = static_cast<float>(baseWorth) * multiplier;
    // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    const int saved = std::fegetround();
    // The caller's mode is saved and put back, so other floating-point code is not affected. Ties
    // go to the even neighbour: 10 x 1.25 = 12.5 gives 12, while 9 x 1.5 = 13.5 gives 14.
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(worth);
    std::fesetround(saved);
    return static_cast<std::int32_t>(rounded);
}

void ValuablePickupableItem::SetCost(std::int32_t value) {
    _cost = value;
    if (engine::Label* l = costTMP.get()) l->SetText(std::to_string(value));
}

void ValuablePickupableItem::Awake() {
    // The upper bound is excluded: limits of 5 and 8 give 5, 6 or 7.
    const std::int32_t base = engine::Random::Range(minPossibleCost, maxPossibleCost);
    Balance::IBalanceManager* balance = engine::LiveInstance(balanceManagerSocket);
    const float m = balance ? balance->ValuablePickupableItemCostMultiplier() : 1.f;
    if (engine::GameObject* label = costLabel.get()) label->SetActive(true);
    SetCost(WorthOf(base, m));
}

void ValuablePickupableItem::Interact(engine::GameObject* interactor) {
    _isTaken = true;
    PickupableItem::Interact(interactor);
    Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket);
    if (!money) return;
    money->EarnBillsToBag(money->GetBillsFromAmount(_cost, true));
    money->AddBillsToKuliok(money->GetBillsFromAmount(_cost, true));
}

}  // namespace Pickupables
