#pragma once
// Money a passenger stole from the bag, dropped when the thief is hit; picking it up puts the
// sum back into the bag as banknotes, not as route earnings.

#include <cstdint>
#include <memory>

#include "game/frame/IMoneyManager.h"
#include "game/passengers/pickups/PickupableItem.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace Pickupables {

class PickupableMoney : public PickupableItem {
public:
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;

private:
    std::int32_t _moneyAmount = 0;

public:
    engine::Ref<engine::Label> amountTMP;
    engine::Ref<engine::GameObject> amountLabel;

    std::int32_t MoneyAmount() const { return _moneyAmount; }
    /// Also writes the sum into the label.
    void SetMoneyAmount(std::int32_t value);

    void Awake() override;
    void Interact(engine::GameObject* interactor) override;
};

}  // namespace Pickupables
