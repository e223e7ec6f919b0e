#pragma once
// The game's prefabs, each a typed prefab registered under its name on first use.

#include "engine/core/Prefab.h"

namespace Player {
class MoneyActionDescription;
}

namespace Scenes {

/// One line of the money feed: the description and its label.
const engine::PrefabOf<Player::MoneyActionDescription*>& MoneyActionLinePrefab();

}  // namespace Scenes
