#pragma once
// The travelling seller's prefabs: the seller itself (a person in a striped apron with a tray
// counter), one goods object per kind sold, and the consumables' objects the hands use.

#include <string>

#include "engine/core/Prefab.h"
#include "game/shop/SellableItem.h"

namespace Shopkeepers {
class Shopkeeper;
}
namespace Shop::Consumables {
class TicketsGrenade;
}

namespace Scenes {

const engine::PrefabOf<Shopkeepers::Shopkeeper*>& SellerPrefab();
/// The goods template registered for a kind ("GoodsTickets", ...).
std::string GoodsPrefabName(Handing::Shop::SellableItems::SellableItemType type);
const engine::PrefabOf<Shop::Consumables::TicketsGrenade*>& TicketsGrenadePrefab();

/// Registers every prefab of this file.
void RegisterSellerPrefabs();

}  // namespace Scenes
