/*
 * Swaps the item's object for a drop: the holder's events lead to Activate, whose checks let
 * Release run a single time.
 */
#include "game/passengers/items/ReleasingAdditionalItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/passengers/Passenger.h"

namespace Passengers {

using namespace engine;

void ReleasingAdditionalItem::Start() {
    // Without a holder nothing is subscribed, so SetHolder has to come before Start.
    if (Passenger* h = Holder()) {
        h->OnGettingHit.AddFor(this, [this] { Activate(); });
        h->OnKnockedOut.AddFor(this, [this](Passenger*) { Activate(); });
    }
}

GameObject* ReleasingAdditionalItem::Release() {
    // The object goes at the end of the frame, so its pose can still be read here.
    Destroy(&gameObject());
    GameObject* drop = Instantiate(dropPrefab, transform().position(), transform().rotation());
    _isActivated = true;
    if (Passenger* h = Holder()) h->SetAdditionalItemsFactory(nullptr);
    return drop;
}

void ReleasingAdditionalItem::Activate() {
    // Deactivate clears _isActivated, so the pending destruction is tested too; otherwise a hit
    // later in the same frame could make a second drop.
    if (!_canBeUsed || _isActivated || gameObject().destroyRequested()) return;
    Release();
}

void ReleasingAdditionalItem::Deactivate(bool) {
    if (_isActivated) _isActivated = false;
}

}  // namespace Passengers
