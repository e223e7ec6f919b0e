#pragma once
// The player's view that steers to the hub object in use, as the state machine reaches it.

namespace Hub {
class InteractableHubObject;
}

namespace Player {

class IHubObjectInteractionView {
public:
    virtual ~IHubObjectInteractionView() = default;
    /// Stores the object and tells it that the player now uses it.
    virtual void SetActiveHubObject(Hub::InteractableHubObject* hubObject) = 0;
};

}  // namespace Player
