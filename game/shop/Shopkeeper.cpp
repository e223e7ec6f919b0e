/*
 * Carries a travelling seller from boarding the bus to shrinking away. Entering the bus trigger
 * parents the seller to the bus and hands movement to a shadow agent; Interact then asks the
 * manager for the shop state, and ActivateInteraction and DeactivateInteraction switch the
 * counter, physics and agents between trading and walking. Goods come from factories whose index
 * is the counter slot, while the list of live goods is packed and has no slot meaning. Takes are
 * passed on to the manager, and hovered goods fill the info panel.
 */
#include "game/shop/Shopkeeper.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geom/Renderer.h"
#include "engine/locale/LocalizedString.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "game/bus/BusUnit.h"
#include "game/frame/StaticUtils.h"
#include "game/shop/SellableItemsFactory.h"
#include "game/shop/ShopkeeperAI.h"
#include "game/shop/ShopkeeperPresentation.h"

namespace Shopkeepers {

using engine::Vector3;
using Handing::Shop::SellableItems::SellableEventArgs;
using Handing::Shop::SellableItems::TakenHandler;

IShopkeeperManager* Shopkeeper::Manager() const {
    return engine::LiveInstance(shopkeeperManagerSocket);
}

// Skips destroyed goods as well as sold ones. The pointers are raw, so the result is for immediate
// use and not for keeping.
std::vector<Shopkeeper::SellableItem*> Shopkeeper::UnsoldItems() const {
    std::vector<SellableItem*> out;
    for (const auto& ref : _sellableItems)
        if (SellableItem* item = ref.get(); item && !item->IsSold()) out.push_back(item);
    return out;
}

void Shopkeeper::RemoveSellableItem(SellableItem* item) {
    for (auto it = _sellableItems.begin(); it != _sellableItems.end(); ++it)
        if (it->get() == item) {
            // Erasing invalidates the iterator, so the search has to stop here.
            _sellableItems.erase(it);
            return;
        }
}

// The lambda captures this, so the seller is also named as owner: the handler is dropped with it
// and can't be called on a destroyed seller.
TakenHandler Shopkeeper::TakeHandler() {
    return TakenHandler{this, [this](Frame::TakeableItem* sender, const Frame::EventArgs* e) { InvokeOnItemTake(sender, e); }};
}

// Fills the counter, one factory per slot. If the second of three factories offers nothing, the
// factories become {A, null, C} and the goods {a, c}, so an index into one list must not be used
// on the other. A factory without a spawn location gets a null one.
void Shopkeeper::SpawnSellableItems() {
    _sellableItems.clear();
    for (std::size_t i = 0; i < _sellableItemsFactories.size(); ++i) {
        SellableItemsFactory* f = _sellableItemsFactories[i];
        engine::Transform* at = i < sellableItemsSpawnLocations.size() ? sellableItemsSpawnLocations[i].get() : nullptr;
        SellableItem* item = f ? f->CreateItem(at, TakeHandler()) : nullptr;
        // A kind with nothing to offer (an upgrade at its last level) leaves its slot empty.
        if (!item) {
            _sellableItemsFactories[i] = nullptr;
            continue;
        }
        _sellableItems.emplace_back(item);
    }
    // Goods start hidden and are shown by ActivateInteraction.
    for (const auto& ref : _sellableItems)
        if (SellableItem* item = ref.get()) item->HideItem({}, false);
}

// Replaces sold goods with an optional kind in the same slot. With the factories {Tickets, Mop,
// Wipe} and Mop sold, slot 1 is emptied and then given the manager's next factory. Returns null,
// leaving the slot empty, when the manager offers none or the factory creates nothing; an unknown
// kind changes no slot.
Shopkeeper::SellableItem* Shopkeeper::FillSellableItem(SellableItemType type) {
    std::size_t slot = _sellableItemsFactories.size();
    for (std::size_t i = 0; i < _sellableItemsFactories.size(); ++i)
        if (_sellableItemsFactories[i] && _sellableItemsFactories[i]->ItemType() == type) {
            slot = i;
            break;
        }
    if (slot == _sellableItemsFactories.size()) return nullptr;
    _sellableItemsFactories[slot] = nullptr;
    IShopkeeperManager* m = Manager();
    // The manager hands out a const factory, but CreateItem is not a const method.
    auto* next = m ? const_cast<SellableItemsFactory*>(m->GetAvailableOptionalFactory()) : nullptr;
    if (!next) return nullptr;
    _sellableItemsFactories[slot] = next;
    engine::Transform* at = slot < sellableItemsSpawnLocations.size() ? sellableItemsSpawnLocations[slot].get() : nullptr;
    SellableItem* item = next->CreateItem(at, TakeHandler());
    if (!item) {
        _sellableItemsFactories[slot] = nullptr;
        return nullptr;
    }
    _sellableItems.emplace_back(item);
    // ActivateInteraction hooks just the goods present when it runs, so a later arrival is hooked
    // here, or hovering over it would not fill the panel.
    item->OnShowOutline.Add(this, &Shopkeeper::ShowItemInfoObj);
    return item;
}

void Shopkeeper::ShowItemInfoObj(SellableItem* item, const std::string& nameTag, const std::string& infoTag, bool alignToLeft) {
    if (auto* info = itemInfoObj.get()) info->SetActive(true);
    if (auto* label = itemInfoTMP.get())
        label->alignment = alignToLeft ? engine::TextAnchor::UpperLeft : engine::TextAnchor::UpperCenter;
    auto* loc = engine::LiveInstance(localizationManagerSocket);
    // Without the scene's localization service the table is read directly.
    auto text = [&](const std::string& key) {
        return (loc ? loc->GetSellableItemsString(key) : engine::LocalizedString{"SellableItems", key}).GetLocalizedString();
    };
    if (auto* name = itemNameTMP.get()) name->SetText(text(nameTag));
    if (auto* info = itemInfoTMP.get()) info->SetText(text(infoTag));
    if (auto* level = levelTMP.get()) level->SetText(text("LevelLine"));
    // Comes after the plain texts are set, because it fills the same level and description labels
    // with the item's numbers; set afterwards, the plain templates would overwrite them.
    if (item) item->PutNumbersIntoInfoTMP(levelTMP.get(), itemInfoTMP.get(), false);
}

// Adds the item to the event, which itself carries just the kind. The first live match is used,
// and the manager is told even when none is found, so its listeners can receive a null item.
void Shopkeeper::InvokeOnItemTake(Frame::TakeableItem*, const Frame::EventArgs* e) {
    const auto* args = dynamic_cast<const SellableEventArgs*>(e);
    if (!args) return;
    SellableItem* found = nullptr;
    for (const auto& ref : _sellableItems)
        if (SellableItem* item = ref.get(); item && item->ItemType() == args->ItemType) {
            found = item;
            break;
        }
    if (IShopkeeperManager* m = Manager()) m->RaiseItemTakeEvent(e, found);
}

void Shopkeeper::TurnOnKuliokReceiveCollider() {
    if (auto* c = kuliokReceiveCollider.get()) c->SetEnabled(true);
}

void Shopkeeper::TurnOffKuliokReceiveCollider() {
    if (auto* c = kuliokReceiveCollider.get()) c->SetEnabled(false);
}

// Works only aboard the bus and while interaction isn't forbidden. It records who is interacting,
// and the manager is then asked to open the shop for this seller.
void Shopkeeper::Interact(engine::GameObject* interactor) {
    if (!_isInBus || _forbidInteraction) return;
    _interactor = interactor;
    _inInteraction = true;
    if (IShopkeeperManager* m = Manager()) m->ActivateShopState(this);
    if (auto* s = interactSound.get()) s->Play();
    if (auto* s = hmmSound.get()) s->Play();
}

// Changes just the given bits and keeps the others. With binary 0101 set and 0110 passed,
// switching on gives 0111 and switching off gives 0001. No count is kept: one call that switches a
// bit off lifts it whoever set it.
void Shopkeeper::SetConstraint(engine::RigidbodyConstraints c, bool on) {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    const auto now = static_cast<std::uint32_t>(body->constraints());
    const auto bits = static_cast<std::uint32_t>(c);
    body->SetConstraints(static_cast<engine::RigidbodyConstraints>(on ? (now | bits) : (now & ~bits)));
}

// Opens the counter and pins the seller in place. The hover handler goes on all goods, but only
// unsold ones are shown. DeactivateInteraction removes the handlers, so the two calls have to
// alternate to keep one subscription per item.
void Shopkeeper::ActivateInteraction(engine::GameObject* interactor) {
    _inInteraction = true;
    _interactor = interactor;
    for (const auto& ref : _sellableItems)
        if (SellableItem* item = ref.get()) item->OnShowOutline.Add(this, &Shopkeeper::ShowItemInfoObj);
    if (auto* anim = animationsController.get()) anim->UnwrapHands();
    for (SellableItem* item : UnsoldItems()) {
        engine::Ref<SellableItem> held = item;
        item->RenderItem([held] {
            if (SellableItem* i = held.get())
                if (engine::Animator* a = i->PriceLabelAnimator()) a->SetTrigger("Bounce");
        });
    }
    if (auto* body = meshObject.get()) body->SetLayer(renderedAboveLayer);
    Vector3 p = transform().position();
    // The height is corrected before the position is frozen, so the seller is held at the bus
    // floor height worked out on entry.
    p.y = _floorYPos;
    transform().SetPosition(p);
    // Turning about the vertical axis is frozen for physics because Update turns the transform
    // itself to face the customer.
    SetConstraint(engine::RigidbodyConstraints::FreezePosition | engine::RigidbodyConstraints::FreezeRotationY, true);
    if (auto* body = rb.get()) {
        body->SetVelocity(Vector3(0.f));
        body->SetAngularVelocity(Vector3(0.f));
    }
    if (ShopkeeperAI* ai = aiController.get()) {
        ai->TurnOffOwnAgent();
        ai->TurnOffTieToShadowAgent();
    }
}

// Returns the seller to walking. Clearing the interaction flag stops the turning in Update, and
// the freeze is lifted before the agents take over again. Goods are hidden and renewed, so
// renewable ones are unsold at the next visit.
void Shopkeeper::DeactivateInteraction() {
    _interactor.reset();
    _inInteraction = false;
    SetConstraint(engine::RigidbodyConstraints::FreezePosition | engine::RigidbodyConstraints::FreezeRotationY, false);
    for (const auto& ref : _sellableItems)
        if (SellableItem* item = ref.get()) {
            item->OnShowOutline.Remove(this, &Shopkeeper::ShowItemInfoObj);
            item->HideItem({}, false);
            item->Renew();
        }
    if (auto* info = itemInfoObj.get()) info->SetActive(false);
    if (auto* anim = animationsController.get()) anim->WrapHands();
    if (auto* body = meshObject.get()) body->SetLayer(defaultLayer);
    if (ShopkeeperAI* ai = aiController.get()) {
        ai->TurnOnOwnAgent();
        ai->TurnOnTieToShadowAgent();
    }
}

void Shopkeeper::Update() {
    if (!_inInteraction) return;
    engine::GameObject* who = _interactor.get();
    if (!who) return;
    Vector3 d = who->transform().position() - transform().position();
    // Without the height difference the seller turns upright instead of tilting towards a higher
    // or lower customer.
    d.y = 0.f;
    // Normalizing a zero vector would give NaN, so a customer at the same spot leaves the rotation
    // as it is.
    if (glm::length(d) < 1e-5f) return;
    const engine::Quaternion to = engine::Quat::LookRotation(glm::normalize(d));
    // rotateSpeed is in radians per second. At 2 and a frame of 0.02 seconds the step is 0.04
    // radians, or about 2.3 degrees.
    const float maxDegrees = glm::degrees(rotateSpeed * engine::Time::deltaTime);
    transform().SetRotation(engine::Quat::RotateTowards(transform().rotation(), to, maxDegrees));
}

void Shopkeeper::OnTriggerEnter(engine::Collider& other) {
    // The layer number is turned into a mask bit, so layer 3 tests the value 8. The flag makes
    // boarding happen once, however many bus colliders are entered later.
    if (_busBehaviourSet || !(busMask & (1 << other.gameObject().layer()))) return;
    _isInBus = true;
    OnEnteredBus.Raise();
    engine::Transform* bus = other.transform().parent();
    transform().SetParent(bus, true);
    float standOn = 0.f;
    if (IShopkeeperManager* m = Manager()) standOn = m->BusStandOnYPos();
    // The standing height is local to the bus and is converted to world space: 0.5 in an
    // unrotated, unscaled bus at height 2 gives 2.5. Without a parent it is taken as a world
    // height.
    _floorYPos = bus ? bus->TransformPoint(Vector3(0.f, standOn, 0.f)).y : standOn;
    ShopkeeperAI* ai = aiController.get();
    if (ai) {
        ai->SpawnShadowAgent();
        if (engine::NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(false);
        ai->SetBusBehaviour();
    }
    _busBehaviourSet = true;
    if (bus) _busUnit = bus->gameObject().GetComponentInParent<Bus::BusUnit>();
    if (IShopkeeperManager* m = Manager()) StartCoroutine(m->PlayAlertImageAnimation());
}

void Shopkeeper::OnDestroy() {
    // Interact refuses from here on, since it requires the seller to be in the bus.
    _isInBus = false;
}

void Shopkeeper::StartWaitAndDisappear() {
    // The routine is started on the AI component, so it is that component and not the seller that
    // runs it.
    if (ShopkeeperAI* ai = aiController.get()) ai->StartCoroutine(ai->WaitAndDisappear());
}

void Shopkeeper::FreezeRbPosition() {
    // Shares its bits with ActivateInteraction, so the end of a shop visit also lifts a freeze
    // made here.
    SetConstraint(engine::RigidbodyConstraints::FreezePosition, true);
}

void Shopkeeper::UnfreezeRbPosition() {
    SetConstraint(engine::RigidbodyConstraints::FreezePosition, false);
}

void Shopkeeper::SetOwnAgentDestination(const Vector3& destination) {
    if (ShopkeeperAI* ai = aiController.get()) ai->SetOwnAgentDestination(destination);
}

void Shopkeeper::RemoveShopkeeperWithDelayWrapper(float delay) {
    StartCoroutine(RemoveShopkeeperWithDelay(delay));
}

// Each step waits for the one before: the shadow agent is destroyed and the manager told only once
// the shrinking to zero scale has finished.
engine::Routine Shopkeeper::RemoveShopkeeperWithDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (auto* s = shrinkSound.get()) s->Play();
    co_await Utils::StaticUtils::ChangeScale(engine::Ref<engine::Transform>(&transform()), Vector3(0.f), 0.75f);
    if (ShopkeeperAI* ai = aiController.get()) ai->DestroyShadowAgent();
    if (IShopkeeperManager* m = Manager()) m->RemoveShopkeeper();
}

}  // namespace Shopkeepers
