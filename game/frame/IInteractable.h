#pragma once
// Anything the player can aim at and use: bus devices, NPCs, ragdoll bones, pickups, hub objects
// and placeable devices. The interaction ray reads the four properties to decide how a use works.

namespace engine {
class GameObject;
}

namespace Frame {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    /// The object can be used right now.
    virtual bool IsInteractable() const = 0;
    /// Money needed for one use; 0 means free.
    virtual int InteractCost() const = 0;
    /// A use needs the interact input held for HoldTime instead of a click.
    virtual bool IsHold() const = 0;
    /// Seconds of holding for one hold use.
    virtual float HoldTime() const = 0;
    /// Performs the use; `interactor` is the object of the player's interaction component.
    virtual void Interact(engine::GameObject* interactor) = 0;
};

}  // namespace Frame
