/*
 * Draws one shop row from its ShopItemData and handles its buy button. Start reads the saved level
 * and fills in the fixed parts; UpdateUI then redraws whatever depends on the level, so a change
 * of level has to be followed by it. Widget references may be unset and are then skipped, and a
 * row without data does nothing.
 */
#include "game/hub/ShopItem.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/frame/GameManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/player/TicketRoll.h"

namespace Menus {

namespace {
// Switches the widget's whole object on or off, where SetInteractable leaves it in view.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (auto* x = c.get()) x->gameObject().SetActive(on);
}
void Text(const engine::Ref<engine::Label>& l, const std::string& s) {
    if (auto* x = l.get()) x->SetText(s);
}
}  // namespace

void ShopItem::Start() {
    if (itemData) itemData->Load();
    SetupUI();
}

void ShopItem::SetupUI() {
    if (!itemData) return;
    if (auto* icon = iconImage.get()) icon->sprite = itemData->icon;
    Text(titleText, itemData->itemName);
    UpdateUI();
}

void ShopItem::UpdateUI() {
    if (!itemData) return;
    Frame::GameManager* gm = Frame::GameManager::instance.get();
    if (isBuyItem) {
        // With no game manager, no roll or a roll of another type the cast gives null, and the row
        // shows 0.
        auto* roll = dynamic_cast<Player::TicketRoll*>(gm ? gm->ticketRoll.get() : nullptr);
        Text(numOfItemText, "You have: " + engine::ToString(static_cast<std::int64_t>(roll ? roll->Amount() : 0)));
    }
    Text(countText, engine::Format("Lv {0}", itemData->currentLevel));
    if (itemData->updatePrice) {
        const Player::IMoneyManager* money = gm ? gm->moneyManager.get() : nullptr;
        Text(numOfItemText, engine::Format(" Ticket Price: {0}$", money ? money->TicketCost() : 0));
    }
    if (auto* s = progressSlider.get()) {
        // The maximum goes in first: on a slider still ending at 1, a level of 4 would otherwise
        // be held to 1.
        s->SetMaxValue(static_cast<float>(itemData->maxLevel));
        s->SetValue(static_cast<float>(itemData->currentLevel));
    }
    const int p = itemData->GetCurrentUpgradePrice();
    // Both tests are needed, as the price list may be shorter than maxLevel. With three prices and
    // a maxLevel of 5, level 3 has the price -1 and the row already reads "MAX".
    if (p > 0 && itemData->currentLevel < itemData->maxLevel) {
        Text(priceText, engine::ToString(static_cast<std::int64_t>(p)));
        if (auto* b = upgradeButton.get()) b->SetInteractable(true);
        Show(upgradeButton, true);
    } else {
        Text(priceText, "MAX");
        Show(upgradeButton, true);
        if (auto* b = upgradeButton.get()) b->SetInteractable(false);
        Show(moreMoneyButton, false);
    }
}

void ShopItem::CheckForMoreMoney() {
    if (!itemData) return;
    const int p = itemData->GetCurrentUpgradePrice();
    if (itemData->currentLevel < itemData->maxLevel) {
        const Frame::GameManager* gm = Frame::GameManager::instance.get();
        // The p > 0 test keeps out the -1 of a missing price, which any total of zero or more
        // would cover.
        const bool affordable = gm && gm->totalMoney >= static_cast<float>(p) && p > 0;
        Show(upgradeButton, affordable);
        Show(moreMoneyButton, !affordable);
        Text(moreMoneyPriceText, engine::ToString(static_cast<std::int64_t>(p)));
    }
    UpdateUI();
}

void ShopItem::OnUpgradeButtonPressed() {
    if (!itemData) return;
    if (itemData->currentLevel < itemData->maxLevel) {
        // A re-buy row keeps its level, and with it the same price, so nothing needs saving.
        if (!itemData->reBuy) {
            ++itemData->currentLevel;
            itemData->Save();
        }
        UpdateUI();
    } else if (itemData->reBuy) {
        ResetShopItem();
    }
}

void ShopItem::ResetShopItem() {
    if (!itemData) return;
    itemData->ResetData();
    UpdateUI();
}

}  // namespace Menus
