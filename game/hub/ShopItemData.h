#pragma once
// One row of the upgrade shop as a data asset: its id, icon, name, last level and the price of
// each level. The level reached lives in the preferences under the row's key, so it lasts
// across days and restarts; a row's copy of the asset carries it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace Menus {

struct ShopItemData {
    std::string itemID;
    std::string icon;
    std::string itemName;
    int maxLevel = 5;
    /// The price of buying at level 0, 1, 2 ...
    std::vector<int> pricePerLevel;
    /// Bought any number of times: the level never rises.
    bool reBuy = false;
    /// The row also shows the ticket price.
    bool updatePrice = false;
    /// The level reached (from the preferences, not the asset file).
    int currentLevel = 0;

    template <class F>
    void Fields(F& f) {
        f("itemID", itemID);
        f("icon", icon);
        f("itemName", itemName);
        f("maxLevel", maxLevel, engine::FieldRange(0, 1000));
        f("pricePerLevel", pricePerLevel);
        f("reBuy", reBuy);
        f("updatePrice", updatePrice);
    }

    /// "ShopItem_" + itemID + "_Level".
    std::string SaveKey() const { return "ShopItem_" + itemID + "_Level"; }
    /// The price at the level reached; -1 past the end of the price list.
    int GetCurrentUpgradePrice() const;
    /// Writes the level and flushes the preferences.
    void Save() const;
    /// One level up unless at the last level or a re-buy row, then saved.
    void Upgrade();
    /// The level read again.
    void Load();
    /// The key deleted and the level 0.
    void ResetData();

    /// A row's own copy of the asset at data/<path>, its level read; warns of a price list
    /// shorter than the levels. None when the asset does not load.
    static std::shared_ptr<ShopItemData> Open(std::string_view path);
};

}  // namespace Menus
