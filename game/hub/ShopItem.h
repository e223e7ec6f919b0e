#pragma once
// One row of the upgrade shop: the icon and name, the level reached with its progress, the price
// of the next level or "MAX", and the buy button or, when the saved money is short, the button
// that offers more money as well.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/hub/ShopItemData.h"

namespace engine {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine

namespace Menus {

class ShopItem : public engine::Component {
public:
    /// The row's copy of its data asset (ShopItemData::Open).
    std::shared_ptr<ShopItemData> itemData;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Label> countText;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> priceText;
    engine::Ref<engine::Label> moreMoneyPriceText;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> moreMoneyButton;
    /// The row shows the ticket stock.
    bool isBuyItem = false;
    engine::Ref<engine::Label> numOfItemText;

    void Start() override;
    void SetupUI();
    void UpdateUI();
    /// One level up (a re-buy row keeps its level; at the end it is reset).
    void OnUpgradeButtonPressed();
    void ResetShopItem();
    /// Shows the buy button when the saved money pays the next level, the more-money one otherwise.
    void CheckForMoreMoney();

    /// The price of the next level (-1: none).
    int Price() const { return itemData ? itemData->GetCurrentUpgradePrice() : -1; }
    int Level() const { return itemData ? itemData->currentLevel : 0; }
};

}  // namespace Menus
