#pragma once
// The offer of money for a rewarded ad, over the upgrade shop. The reward puts bills worth the
// reward into the bag and the same amount into the saved money, so the shop can spend what the
// bag shows.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/player/IDayPanels.h"

namespace engine {
class Transform;
}

namespace Menus {

class ShopPanel;

/// The data asset of the more-money offer: what one reward brings.
struct MoreMoneyData {
    int moreMoneyReward = 50;
    template <class F>
    void Fields(F& f) {
        f("moreMoneyReward", moreMoneyReward, engine::FieldRange(1, 1000000));
    }
};

class MoreMoneyPanel : public engine::Component, public Player::IHudPanel {
public:
    engine::Ref<engine::Transform> moreMoneyPanel;
    /// The money one reward brings (the panel's text shows it).
    int moreMoneyReward = 50;
    /// Re-checks its rows once the money came.
    engine::Ref<ShopPanel> shopPanel;

    void Open() override;
    void Close() override;
    /// A rewarded ad "more_money"; nothing happens unless it is granted.
    void GetMoney();
};

}  // namespace Menus
