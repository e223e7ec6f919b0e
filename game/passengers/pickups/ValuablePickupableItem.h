#pragma once
// A valuable a passenger carries and drops the first time it is hit. Its worth is fixed when it
// is made; picking it up earns that worth as route earnings and puts the same sum into the
// paper bag.

#include <cstdint>
#include <memory>

#include "game/frame/IBalanceManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace Pickupables {

class ValuablePickupableItem : public PickupableItem {
public:
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    /// Lowest base worth (included) and highest (excluded).
    std::int32_t minPossibleCost = 0;
    std::int32_t maxPossibleCost = 0;

private:
    std::int32_t _cost = 0;

public:
    float takeDiscontentIncrement = 0.f;
    engine::Ref<engine::Label> costTMP;
    engine::Ref<engine::GameObject> costLabel;

private:
    bool _isTaken = false;

public:
    std::int32_t Cost() const { return _cost; }
    /// Also writes the worth into the label.
    void SetCost(std::int32_t value);
    float TakeDiscontentIncrement() const { return takeDiscontentIncrement; }
    bool IsTaken() const { return _isTaken; }

    /// Base worth times the lucky-charm multiplier, in single precision, rounded half to even.
    static std::int32_t WorthOf(std::int32_t baseWorth, float multiplier);

    void Awake() override;
    void Interact(engine::GameObject* interactor) override;
};

}  // namespace Pickupables
