#pragma once
// The hub-object state service of the hub, reached through its socket.

#include "engine/core/Object.h"
#include "engine/core/Socket.h"

namespace Hub {

class InteractableHubObject;

class IHubManager {
public:
    virtual ~IHubManager() = default;
    /// The hub object in use, or none.
    virtual engine::Ref<InteractableHubObject> ActiveHubObject() const = 0;
    /// True while the player is in the hub-object state.
    virtual bool IsHubObjectStateActive() const = 0;
    /// Remembers `obj` and switches the player into the hub-object state with it.
    virtual void ActivateHubObjectState(InteractableHubObject* obj) = 0;
    /// Ends the active object's interaction, forgets it and switches the player to the regular state.
    virtual void ActivateRegularState() = 0;
};

using HubManagerSocket = engine::Socket<IHubManager>;

}  // namespace Hub
