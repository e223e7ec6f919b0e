/*
 * Ties one seller's goods, interaction flags and boarding state together for the manager and the
 * AI that drive it. ShopkeeperManager::SpawnShopkeeper subscribes to OnEnteredBus, hands over the
 * factories and only then calls SpawnSellableItems. While InInteraction() is true the manager
 * treats the shop as open, and it ends that through DeactivateInteraction. When the stay runs out,
 * the AI raises _forbidInteraction, has the manager close the shop and then calls
 * RemoveShopkeeperWithDelayWrapper.
 */
#pragma once
// The travelling seller: an NPC that boards the bus, walks to a standing place and, when the
// player talks to it, opens its counter of goods. It refills the slot of sold one-off goods
// with another kind, and its AI's stay countdown (held while the shop is open) removes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/IStopRiders.h"
#include "game/frame/InteractableNPC.h"
#include "game/shop/SellableItemsFactory.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class Label;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Bus {
class BusUnit;
}

namespace Shopkeepers {

class ShopkeeperAI;
class ShopkeeperAnimations;
class ShopkeeperSounds;

// The two bases split its callers: InteractableNPC covers talking to the seller, IStopSeller
// covers its stay and its movement.
class Shopkeeper : public Frame::InteractableNPC, public Frame::IStopSeller {
public:
    using SellableItem = Handing::Shop::SellableItems::SellableItem;
    using SellableItemsFactory = Handing::Shop::SellableItems::SellableItemsFactory;
    using SellableItemType = Handing::Shop::SellableItems::SellableItemType;

    // The manager can do without meshRenderer and centerPoint, which are not listed here: it then
    // treats the body as off screen and takes the height from the seller's own transform.
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("aiController", aiController);
        r.Need("rb", rb);
        r.Need("meshObject", meshObject);
    }

    std::shared_ptr<ShopkeeperManagerSocket> shopkeeperManagerSocket;
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    engine::Ref<ShopkeeperAnimations> animationsController;
    engine::Ref<ShopkeeperSounds> soundsController;
    engine::Ref<ShopkeeperAI> aiController;
    engine::Ref<engine::Rigidbody> rb;

private:
    bool _tookKuliokContent = false;

public:
    engine::Ref<engine::Collider> kuliokReceiveCollider;
    engine::Ref<engine::Renderer> meshRenderer;
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<engine::GameObject> meshObject;
    int defaultLayer = 0;
    int renderedAboveLayer = 0;
    float destroyDelay = 0.f;

private:
    bool _inInteraction = false;

public:
    float rotateSpeed = 3.f;
    engine::Ref<engine::Transform> lookAtLevel;

private:
    bool _cantCancelInteraction = false;
    engine::Ref<engine::GameObject> _interactor;

public:
    float interactionDistance = 1.2f;

private:
    float _floorYPos = 0.f;
    // The manager's ShopkeeperInBus() returns the seller from its spawn on, before it has boarded,
    // so that reference does not answer what IsInBus() asks.
    bool _isInBus = false;
    engine::Ref<Bus::BusUnit> _busUnit;
    std::vector<engine::Ref<SellableItem>> _sellableItems;
    // Non-owning: the manager's sellableItemFactories holds the shared pointers, so a factory must
    // stay in that list for as long as the seller refers to it. GetAvailableOptionalFactory skips
    // the factories listed here, which keeps it from proposing a kind already on offer.
    std::vector<SellableItemsFactory*> _sellableItemsFactories;
    bool _soldAnyItem = false;

public:
    /// Layers of the bus's boarding trigger.
    int busMask = 0;

private:
    bool _busBehaviourSet = false;

public:
    std::vector<engine::Ref<engine::Transform>> sellableItemsSpawnLocations;
    engine::Ref<engine::GameObject> itemInfoObj;
    engine::Ref<engine::Label> levelTMP;
    engine::Ref<engine::Label> itemInfoTMP;
    engine::Ref<engine::Label> itemNameTMP;

private:
    // Both setters below raise this flag and neither takes a value, so an expired stay cannot be
    // undone through them.
    bool _forbidInteraction = false;

public:
    /// The interact and thinking sounds, played directly.
    engine::Ref<engine::AudioSource> interactSound;
    engine::Ref<engine::AudioSource> hmmSound;
    engine::Ref<engine::AudioSource> shrinkSound;

    // SpawnShopkeeper adds the manager's HandleEnteredBus here, which plays the boarding jingle
    // one second after the event.
    engine::Event<> OnEnteredBus;

    bool TookKuliokContent() const { return _tookKuliokContent; }
    void SetTookKuliokContent(bool v) { _tookKuliokContent = v; }
    engine::Renderer* MeshRenderer() const { return meshRenderer.get(); }
    engine::Transform* CenterPoint() const { return centerPoint.get(); }
    // Guards both of the manager's closing paths: when it is false, ActivateRegularState and
    // CloseSellerSide return without raising OnShopDeactivate.
    bool InInteraction() const { return _inInteraction; }
    bool CantCancelInteraction() const { return _cantCancelInteraction; }
    void SetCantCancelInteraction(bool v) { _cantCancelInteraction = v; }
    bool IsInBus() const override { return _isInBus; }
    Bus::BusUnit* BusUnit() const { return _busUnit.get(); }
    const std::vector<engine::Ref<SellableItem>>& SellableItems() const { return _sellableItems; }
    /// The goods on the counter that are not sold, in list order.
    std::vector<SellableItem*> UnsoldItems() const;
    const std::vector<SellableItemsFactory*>& SellableItemsFactories() const { return _sellableItemsFactories; }
    void SetSellableItemsFactories(std::vector<SellableItemsFactory*> f) { _sellableItemsFactories = std::move(f); }
    bool SoldAnyItem() const { return _soldAnyItem; }
    void SetSoldAnyItem(bool v) { _soldAnyItem = v; }
    bool ForbiddenInteraction() const { return _forbidInteraction; }
    float FloorYPos() const { return _floorYPos; }
    /// Takes a sold object off the counter (the shop destroys it).
    void RemoveSellableItem(SellableItem* item);

    // ---- InteractableNPC ----------------------------------------------------------------
    engine::Transform* LookAtLevel() const override { return lookAtLevel.get(); }
    float InteractionDistance() const override { return interactionDistance; }
    bool IsSitting() const override { return false; }
    /// Does nothing: the seller never sits.
    void SetIsSitting(bool) override {}
    void Interact(engine::GameObject* interactor) override;
    void ActivateInteraction(engine::GameObject* interactor) override;
    // The manager calls this first and then raises OnShopDeactivate itself, and that event is what
    // resumes the stay countdown and the bus's stop wait. To close the shop from elsewhere, go
    // through the manager's ActivateRegularState so that both steps happen.
    void DeactivateInteraction() override;

    void SpawnSellableItems();
    SellableItem* FillSellableItem(SellableItemType type);
    void ShowItemInfoObj(SellableItem* item, const std::string& nameTag, const std::string& infoTag, bool alignToLeft);
    void InvokeOnItemTake(Frame::TakeableItem* sender, const Frame::EventArgs* e);
    void TurnOnKuliokReceiveCollider();
    void TurnOffKuliokReceiveCollider();

    // ---- IStopSeller --------------------------------------------------------------------
    void StartWaitAndDisappear() override;
    void FreezeRbPosition() override;
    void UnfreezeRbPosition() override;
    // The own agent carries the seller from its stop to the bus. Once aboard, the AI's
    // SetBusBehaviour gives the destination to the shadow agent instead.
    void SetOwnAgentDestination(const engine::Vector3& destination) override;

    engine::Routine RemoveShopkeeperWithDelay(float delay);
    void RemoveShopkeeperWithDelayWrapper(float delay);
    void ForbidInteraction() { _forbidInteraction = true; }
    /// Set by the stay countdown when it runs out.
    void SetForbidInteraction() { _forbidInteraction = true; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    IShopkeeperManager* Manager() const;
    Handing::Shop::SellableItems::TakenHandler TakeHandler();
    void SetConstraint(engine::RigidbodyConstraints c, bool on);
};

}  // namespace Shopkeepers
