/*
 * Looks up the price of a shop row's next level and keeps the level in the preferences. Open gives
 * each row a copy of the asset, so a level change does not touch the loaded asset. Saving, loading
 * and resetting share SaveKey, so two rows with the same itemID would share one level.
 */
#include "game/hub/ShopItemData.h"

#include "engine/core/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace Menus {

// Only inside the list, re-buy row or not: an empty list (the default) has no price at all.
int ShopItemData::GetCurrentUpgradePrice() const {
    // With prices 10, 20 and 30, level 2 costs 30 and level 3 gives -1.
    if (currentLevel >= 0 && currentLevel < static_cast<int>(pricePerLevel.size()))
        return pricePerLevel[static_cast<std::size_t>(currentLevel)];
    return -1;
}

void ShopItemData::Save() const {
    engine::Prefs::SetInt(SaveKey(), currentLevel);
    engine::Prefs::Save();
}

void ShopItemData::Upgrade() {
    if (currentLevel >= maxLevel || reBuy) return;
    ++currentLevel;
    Save();
}

// A row that was never saved, or was reset, starts at 0.
void ShopItemData::Load() { currentLevel = engine::Prefs::GetInt(SaveKey(), 0); }

void ShopItemData::ResetData() {
    engine::Prefs::DeleteKey(SaveKey());
    currentLevel = 0;
}

std::shared_ptr<ShopItemData> ShopItemData::Open(std::string_view path) {
    auto asset = engine::Assets::Load<ShopItemData>(path);
    if (!asset) return nullptr;
    auto data = std::make_shared<ShopItemData>(*asset);
    data->Load();
    // A short list only logs a warning; the row still opens, and levels past the list's end have
    // the price -1.
    if (static_cast<int>(data->pricePerLevel.size()) < data->maxLevel)
        engine::Debug::LogWarning(engine::Format("[ShopItem: {0}] Thiếu giá nâng cấp! Cần ít nhất {1} giá trị.",
                                                 data->itemID, data->maxLevel));
    return data;
}

}  // namespace Menus
