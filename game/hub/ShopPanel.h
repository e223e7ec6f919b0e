#pragma once
// The upgrade shop at the end of a working day: one more ticket, a higher ticket price, a faster
// walk and luck, paid from the saved money. One lock guards the four purchases, so two taps
// within 0.2 s buy once. The panel grows in and shrinks out; once it has shrunk out it says so
// (OnClosed), and the scene goes on to the next day from there.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/player/IDayPanels.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace engine {
class Button;
class CanvasGroup;
class Transform;
}  // namespace engine

namespace Menus {

class ShopItem;

class ShopPanel : public engine::Component, public Player::IHudPanel {
public:
    /// Seconds the lock stays closed after a purchase (real time).
    static constexpr float kLockTime = 0.2f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> closeButton;
    bool firstBuy = false;
    /// What grows in and shrinks out.
    engine::Ref<engine::Transform> shopPanel;
    /// The purchase lock: open while true.
    bool canBuyTicket = true;
    /// 0 one ticket, 1 ticket price, 2 walking speed, 3 luck.
    std::array<engine::Ref<ShopItem>, 4> shopItems;

    /// Raised once the closing animation has hidden the panel.
    engine::Event<> OnClosed;

    void Open() override;
    void Close() override;
    void CheckForFirstBuy();
    /// Every row's affordability check.
    void CheckForMoreMoney();
    /// Shows every row from the second on.
    void OpenFullShop();

    void BuyTicket();
    void UpdateTicketPrice();
    void BuySpeed();
    void BuyLuck();

    void OnDestroy() override;

private:
    /// Steps 1 to 5 of a purchase of row `k`; false when it does not go through.
    bool Buy(int k, Services::position_currency position);
    void CloseLock();
    void SetBlocking(bool blocks);
    engine::Tween _animation;
};

}  // namespace Menus
