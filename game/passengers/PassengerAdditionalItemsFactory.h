#pragma once
// Base of the extra-item factories: a shared asset per kind of extra item. A passenger keeps
// the factory of the item it carries; rules against a kind test the factory's kind.

#include "game/passengers/AdditionalItem.h"

namespace Passengers {

class PassengerAdditionalItemsFactory {
public:
    AdditionalItems::AdditionalItem additionalItemType = AdditionalItems::AdditionalItem::None;

    virtual ~PassengerAdditionalItemsFactory() = default;
    AdditionalItems::AdditionalItem AdditionalItemType() const { return additionalItemType; }
};

}  // namespace Passengers
