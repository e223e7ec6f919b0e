#pragma once
// The shop's handing state: while the player stands at the travelling seller, goods are taken
// from the counter into the hand (when the bag holds enough for them) and bought by dropping
// them into the bag; the paper bag's content can be handed to the seller once, who turns it
// into banknotes in the bag.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/IStatsManager.h"
#include "game/player/HandingState.h"
#include "game/player/IShopController.h"
#include "game/shop/SellableItem.h"

namespace engine {
class GameObject;
}
namespace Frame {
class StateController;
class TakeableItem;
struct EventArgs;
}  // namespace Frame
namespace Menus {
class PauseMenu;
}
namespace Player {
class KuliokUnit;
class POS;
class TicketRoll;
}  // namespace Player

namespace Handing::Shop {

class ShopController : public Player::HandingState, public IShopController {
public:
    using SellableItemType = SellableItems::SellableItemType;

    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;

private:
    engine::Ref<Shopkeepers::Shopkeeper> shopkeeperInBus;

public:
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    engine::Ref<Player::TicketRoll> ticketRoll;
    engine::Ref<Player::POS> pos;
    engine::Ref<Player::KuliokUnit> kuliok;
    engine::Ref<engine::GameObject> controlsUI;
    bool controlsUIOff = false;
    engine::InputActionReference cancelInteractionAction;
    engine::Ref<Menus::PauseMenu> pauseMenu;
    /// The player's state machine: the shop state switches this controller on, the others off.
    engine::Ref<Frame::StateController> stateController;
    /// Raised when bought goods have gone into the bag (the scene hangs the handing sound on it).
    engine::Event<SellableItemType> OnSellableItemPutIntoBag;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    /// Does nothing each frame.
    void Update() override {}
    void OnDisable() override;
    void ManageCamerasTransition() override;

    void HandleSellableTake(Frame::TakeableItem* sender, const Frame::EventArgs* args);
    void HandleSellableRelease(SellableItemType type);
    void HandleKuliokContentTake(Frame::TakeableItem* sender, const Frame::EventArgs* args);
    void HandleKuliokContentRelease();
    void CancelInteraction(const engine::InputAction::CallbackContext& context);
    void Proceed(const engine::InputAction::CallbackContext& context);
    void TurnOffControlsUI();
    /// The hand let go of what it held while the shop is open: goods over the bag are bought,
    /// the paper bag's content over the seller is handed over, anything else goes back.
    void HandleHandRelease() override;

private:
    Player::IMoneyManager* Money() const;
    Shopkeepers::IShopkeeperManager* Sellers() const;
    SellableItems::SellableItem* FirstOfType(SellableItemType type) const;
    void EndSale();
    engine::Routine EnableBagAfterTake();
    engine::Routine LeaveAfterPauseProcessing(bool gamepad);
    void HandleShopState();
    void HandleOtherState();
};

}  // namespace Handing::Shop
