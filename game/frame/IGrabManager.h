#pragma once
// The player's grab of ragdolled passengers, as the passengers reach it: a passenger thrown
// out of the bus makes the player let go. The grab manager registers itself here when it
// wakes; a scene without one leaves it empty.

#include "engine/core/Object.h"

namespace Frame {

class IGrabManager {
public:
    virtual ~IGrabManager() = default;

    /// The grab manager of the scene now running; empty without one.
    static inline engine::Ref<IGrabManager> instance;

    /// Lets go of whichever passenger is grabbed.
    virtual void ReleasePassenger() = 0;
};

}  // namespace Frame
