/*
 * Spawns the card prefab at the spawn point's position and rotation, then parents it there keeping
 * its world placement. The result is null without a spawn point or when the prefab yields no card.
 */
#include "game/passengers/CardFactory.h"

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "game/passengers/CardUnit.h"

namespace Passengers {

PassengerItem* CardFactory::CreateItem(engine::Transform* spawnLocation, Passenger*, ItemTakenHandler) const {
    if (!spawnLocation) return nullptr;
    auto* card = engine::Instantiate<CardUnit>(itemPrefab, spawnLocation->position(), spawnLocation->rotation());
    if (!card) return nullptr;
    card->transform().SetParent(spawnLocation, true);
    return card;
}

}  // namespace Passengers
