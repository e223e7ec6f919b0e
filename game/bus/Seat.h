#pragma once
// A seat of the bus: where a passenger walks to first and where it sits. The crowd service
// holds the bus's seats; passengers take and free them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Bus::Seats {

class Seat : public engine::Component {
public:
    /// Where a seated passenger is placed (its local pose is read through the shadow bus).
    engine::Ref<engine::Transform> sitDownLocation;
    /// Where a passenger heading for the seat walks to first.
    engine::Ref<engine::Transform> goToLocation;

    engine::Transform* SitDownLocation() const { return sitDownLocation.get(); }
    engine::Transform* GoToLocation() const { return goToLocation.get(); }
    bool IsOccupied() const { return _isOccupied; }
    void SetIsOccupied(bool value) { _isOccupied = value; }

private:
    bool _isOccupied = false;
};

}  // namespace Bus::Seats
