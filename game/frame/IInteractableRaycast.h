#pragma once
// The player's interaction ray, as the passengers reach it: a passenger thrown out of the bus
// stops being the one the grab button acts on.

namespace Player {

class IInteractableRaycast {
public:
    virtual ~IInteractableRaycast() = default;
    /// Forgets the ragdolled passenger the grab button acts on.
    virtual void ForgetGrabTarget() = 0;
};

}  // namespace Player
