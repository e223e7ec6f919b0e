#pragma once
// The handing state of the hub-object mode, as the state machine reaches it.

namespace Hub {

class IHubObjectController {
public:
    virtual ~IHubObjectController() = default;
    /// Whether the hand cursor is offered while the object is in use; offering it starts the
    /// handing stage.
    virtual void SetWithHanding(bool value) = 0;
};

}  // namespace Hub
