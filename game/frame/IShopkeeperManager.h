#pragma once
// The travelling-seller service of a route scene, reached through its socket.

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Socket.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Bus::Stops {
class BusStop;
}
namespace Frame {
struct EventArgs;
}
namespace Handing::Shop::SellableItems {
class SellableItem;
struct SellableItemsFactory;
struct SellableEventArgs;
}  // namespace Handing::Shop::SellableItems

namespace Shopkeepers {

class Shopkeeper;

class IShopkeeperManager {
public:
    using SellableItemsFactory = Handing::Shop::SellableItems::SellableItemsFactory;
    using SellableItemTakeEvent = engine::Event<IShopkeeperManager*, const Handing::Shop::SellableItems::SellableEventArgs*>;

    virtual ~IShopkeeperManager() = default;
    /// The seller, from its creation until its removal, or none.
    virtual engine::Ref<Shopkeeper> ShopkeeperInBus() const = 0;
    /// Seconds the bus waits at the seller's stop.
    virtual float BusStopTime() const = 0;
    /// Seconds the seller stays; -1 keeps it for good.
    virtual float ShopkeeperStayTime() const { return -1.f; }
    /// The standing places in the bus.
    virtual std::vector<engine::Ref<engine::Transform>> ShopkeeperTargetLocations() const { return {}; }
    /// A seller exists and its shop is open.
    bool ShopkeeperInInteraction() const;
    virtual int SellableItemsSlots() const { return 0; }
    virtual float BusStandOnYPos() const { return 0.f; }
    virtual float PriceMultiplier() const { return 1.f; }
    virtual bool IsTutorial() const { return false; }

    virtual bool XrayGlassesPurchased() const { return false; }
    virtual void SetXrayGlassesPurchased(bool) {}
    virtual bool InspectorHammerPurchased() const { return false; }
    virtual void SetInspectorHammerPurchased(bool) {}
    virtual bool TicketsGrenadePurchased() const { return false; }
    virtual void SetTicketsGrenadePurchased(bool) {}
    virtual bool PerfumePurchased() const { return false; }
    virtual void SetPerfumePurchased(bool) {}
    virtual bool MopPurchased() const { return false; }
    virtual void SetMopPurchased(bool) {}
    virtual bool WipePurchased() const { return false; }
    virtual void SetWipePurchased(bool) {}
    virtual bool QuantumTapePurchased() const { return false; }
    virtual void SetQuantumTapePurchased(bool) {}

    /// Raised after the seller is destroyed.
    engine::Event<> OnShopkeeperRemoved;
    /// Raised when goods are taken from the counter.
    SellableItemTakeEvent OnSellableItemTake;

    /// Creates the seller waiting at `busStop` and returns its object; while a seller exists it
    /// creates none and returns none.
    virtual engine::GameObject* SpawnShopkeeper(std::optional<engine::Vector3> spawnPos,
                                                Bus::Stops::BusStop* busStop) = 0;
    /// An optional kind to refill a sold slot with, or none.
    virtual const SellableItemsFactory* GetAvailableOptionalFactory() const { return nullptr; }
    virtual void ActivateRegularState() {}
    virtual void ActivateShopState(Shopkeeper*) {}
    virtual void RemoveShopkeeper() {}
    /// Raises OnSellableItemTake when `e` is the goods' own arguments.
    virtual void RaiseItemTakeEvent(const Frame::EventArgs* e, Handing::Shop::SellableItems::SellableItem* item);
    virtual void UpdateShopkeeperTime(float) {}
    virtual void ActivateShopkeeperTimeUI() {}
    virtual void HideUI() {}
    /// Waits one frame; the seller starts it when it boards.
    virtual engine::Routine PlayAlertImageAnimation();
};

using ShopkeeperManagerSocket = engine::Socket<IShopkeeperManager>;

}  // namespace Shopkeepers
