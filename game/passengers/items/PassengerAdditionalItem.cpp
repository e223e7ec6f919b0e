/*
 * Builds an item from a factory's prefab and ties it to its holder's fate. CreateItem spawns and
 * places the object, then gives it the holder through SetHolder. From then on a knock-out runs
 * FullyDeactivate, which calls the kind's own Deactivate and closes the item.
 */
#include "game/passengers/items/PassengerAdditionalItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"

namespace Passengers {

using namespace engine;

void PassengerAdditionalItem::SetHolder(Passenger* holder) {
    _holder = holder;
    // Subscribed before anything the kind subscribes when it starts, so it runs first.
    if (holder) holder->OnKnockedOut.AddFor(this, [this](Passenger*) { FullyDeactivate(); });
}

void PassengerAdditionalItem::Deactivate(bool) { _isActivated = false; }

void PassengerAdditionalItem::FullyDeactivate() {
    // _canBeUsed doubles as a run-once latch, so a later call does not reach Deactivate again.
    if (!_canBeUsed) return;
    Deactivate(true);
    _canBeUsed = false;
}

PassengerAdditionalItem* PassengerAdditionalItemsFactory::CreateItem(Transform* spawnLocation, Passenger* holder) const {
    if (!additionalItemPrefab || !spawnLocation || !holder) return nullptr;
    GameObject* go = Instantiate(additionalItemPrefab, spawnLocation->position(), spawnLocation->rotation());
    if (!go) return nullptr;
    auto* item = go->GetComponent<PassengerAdditionalItem>();
    // A prefab without the item component cannot be used, so the new object is destroyed rather
    // than left in the world.
    if (!item) {
        Destroy(go);
        return nullptr;
    }
    // Read before SetParent, which can change the local scale; kinds that keep the template scale
    // get this value back below.
    const Vector3 templateScale = go->transform().localScale();
    go->transform().SetParent(spawnLocation, true);
    go->transform().SetLocalPosition(customSpawnPosition);
    go->transform().SetLocalRotation(Quat::Euler(customSpawnRotation));
    if (KeepsTemplateScale()) go->transform().SetLocalScale(templateScale);
    item->SetHolder(holder);
    StoreHolderParts(*item, *holder);
    return item;
}

}  // namespace Passengers
