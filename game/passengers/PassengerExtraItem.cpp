// Passenger: making, pausing and switching off its extra item.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/passengers/items/PassengerAdditionalItem.h"

namespace Passengers {

// False as well when there is no item, so it does not tell whether the passenger has one.
bool Passenger::AdditionalItemFullyDeactivated() const {
    const PassengerAdditionalItem* item = _additionalItem.get();
    return item && !item->CanBeUsed();
}

void Passenger::CreateAdditionalItem() {
    // An existing item is kept, so repeated calls never make a second one.
    if (!_additionalItemsFactory || _additionalItem) return;
    PassengerAdditionalItem* item = _additionalItemsFactory->CreateItem(additionalItemSpawnLocation.get(), this);
    if (!item) return;
    _additionalItem = item;
    item->ApplyInitialEffect();
    if (PassengerMaterial* m = materialController.get()) {
        m->SetAdditionalRenderer(&item->gameObject(), item->DefaultMat(), item->TranslucentMat());
        // A passenger that is already sandy passes the look on to its new item, which the material
        // controller must know first.
        if (_isSandy) m->SetSandyColor();
    }
}

void Passenger::ActivateAdditionalItem() {
    if (PassengerAdditionalItem* item = _additionalItem.get()) item->Activate();
}

void Passenger::FullyDeactivateItem() {
    if (PassengerAdditionalItem* item = _additionalItem.get()) item->FullyDeactivate();
}

void Passenger::FullyDeactivateAdditionalItem() {
    if (!_additionalItem) return;
    FullyDeactivateItem();
    // Set only when an item existed, so a passenger without one never counts as switched off.
    _itemFullyDeactivated = true;
}

// Switches the item off until the current interaction ends, and only if the item asks for that.
void Passenger::TryTemporarilyDeactivateAdditionalItem() {
    PassengerAdditionalItem* item = _additionalItem.get();
    if (!item || !item->DeactivatedInInteraction()) return;
    item->Deactivate(false);
    engine::Ref<PassengerAdditionalItem> once(item);
    // The handler needs its own token to unsubscribe, but AddFor returns it only after the lambda
    // is made. Sharing it lets the lambda see the value assigned later, and removing it keeps the
    // next interaction's end from activating the item again.
    auto token = std::make_shared<engine::Event<>::Token>(0);
    *token = OnInteractionEnd.AddFor(item, [this, once, token] {
        OnInteractionEnd.Remove(*token);
        if (PassengerAdditionalItem* i = once.get()) i->Activate();
    });
}

}  // namespace Passengers
