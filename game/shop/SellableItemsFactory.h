#pragma once
// The abstract goods factory: a data asset per kind of goods that creates the goods object on a
// counter slot and answers the seller service's questions about its level and purchase.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/shop/SellableItem.h"

namespace engine {
class Transform;
}

namespace Handing::Shop::SellableItems {

/// Who hears that a goods object was taken: the handler is dropped with its owner.
struct TakenHandler {
    engine::Object* owner = nullptr;
    std::function<void(Frame::TakeableItem*, const Frame::EventArgs*)> fn;
};

struct SellableItemsFactory {
    /// The goods template, by its registered prefab name.
    std::string itemPrefab;
    SellableItemType itemType = SellableItemType::Tickets;
    bool isOptionalToSell = false;
    bool isOptionalToSellInEndless = false;

    virtual ~SellableItemsFactory() = default;

    SellableItemType ItemType() const { return itemType; }
    bool IsOptionalToSell() const { return isOptionalToSell; }
    bool IsOptionalToSellInEndless() const { return isOptionalToSellInEndless; }

    virtual bool IsMaxLevel() const = 0;
    virtual bool IsOneAndPurchased() const = 0;
    /// The goods on `spawnLocation`, or none when this kind has nothing to offer.
    virtual SellableItem* CreateItem(engine::Transform* spawnLocation, const TakenHandler& handler) = 0;
    virtual void ResetLevel() = 0;
    virtual void UnsellItem() = 0;

    template <class F>
    void Fields(F& f) {
        f("itemPrefab", itemPrefab);
        f("itemType", itemType);
        f("isOptionalToSell", isOptionalToSell);
        f("isOptionalToSellInEndless", isOptionalToSellInEndless);
    }

protected:
    /// Steps common to every kind: the copy of the template (a child of the slot with the
    /// template's local pose, or at the slot's world position unrotated), parented to the slot
    /// with its world pose kept, with `handler` on its taken event.
    SellableItem* Spawn(engine::Transform* spawnLocation, const TakenHandler& handler, bool atWorldPosition) const;
};

}  // namespace Handing::Shop::SellableItems
