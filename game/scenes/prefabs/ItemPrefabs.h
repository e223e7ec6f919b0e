#pragma once
// The templates of the extra items, their drops, the floor spills, the pickups (stolen money and
// valuables) and the 22 extra-item factories that the crowd service draws from.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace Passengers {
class PassengerAdditionalItemsFactory;
}

namespace Scenes {

/// One factory per extra-item kind, in the order of the kinds.
const std::vector<std::shared_ptr<const Passengers::PassengerAdditionalItemsFactory>>& AdditionalItemFactoryAssets();
/// The stolen-money pickup a hit thief drops.
const engine::Prefab& MoneyDropPrefab();
/// The names of the valuable templates.
const std::vector<std::string>& ValuablePrefabNames();
/// Registers every template of this file.
void RegisterItemPrefabs();

}  // namespace Scenes
