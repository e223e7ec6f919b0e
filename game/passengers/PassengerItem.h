#pragma once
// A passenger's payment item (cash, card or travel pass): a takeable item with the collider the
// passenger switches on when it hands the item again.

#include "engine/core/Object.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class Collider;
}

namespace Passengers {

class PassengerItem : public Frame::TakeableItem {
public:
    engine::Ref<engine::Collider> unitCollider;

    engine::Collider* UnitCollider() const { return unitCollider.get(); }
};

}  // namespace Passengers
