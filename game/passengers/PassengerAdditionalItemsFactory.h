#pragma once
// Base of the extra-item factories: a shared asset per kind of extra item. A passenger keeps
// the factory of the item it carries; rules against a kind test the factory's kind.

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/passengers/AdditionalItem.h"

namespace engine {
class Transform;
}

namespace Passengers {

class Passenger;
class PassengerAdditionalItem;

class PassengerAdditionalItemsFactory {
public:
    /// The item's template, carrying the kind's component.
    engine::Prefab additionalItemPrefab;
    /// The item's local pose under the holder's item point (rotation in Euler degrees).
    engine::Vector3 customSpawnPosition{0.f};
    engine::Vector3 customSpawnRotation{0.f};
    AdditionalItems::AdditionalItem additionalItemType = AdditionalItems::AdditionalItem::None;

    virtual ~PassengerAdditionalItemsFactory() = default;
    AdditionalItems::AdditionalItem AdditionalItemType() const { return additionalItemType; }

    /// Makes the item under `spawnLocation` with `holder` as its holder; none without a template.
    virtual PassengerAdditionalItem* CreateItem(engine::Transform* spawnLocation, Passenger* holder) const;

protected:
    /// Whether the new item takes the template's local scale after parenting.
    virtual bool KeepsTemplateScale() const { return true; }
    /// Hands the item the parts of its holder it works with.
    virtual void StoreHolderParts(PassengerAdditionalItem&, Passenger&) const {}
};

}  // namespace Passengers
