#pragma once
// Base of the hub's usable objects: each has its own camera, a point the player looks at and a
// place the player stands while using it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Hub {

class InteractableHubObject : public engine::Component, public Frame::IInteractable {
public:
    /// The object's camera: priority 1 while in use, 0 otherwise.
    engine::Ref<engine::VirtualCamera> interactVirtualCamera;
    /// Where the player looks and stands while using it.
    engine::Ref<engine::Transform> lookAtLevel;
    engine::Ref<engine::Transform> standLocation;
    /// The hand cursor is offered while in use.
    bool withHanding = true;
    /// The proceed input ends the use.
    bool proceedEndsInteraction = true;

    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject* interactor) override = 0;
    /// The player's hub-object view made this the object in use; `interactor` is the view's object.
    virtual void ActivateInteraction(engine::GameObject* interactor) = 0;
    /// The use ends.
    virtual void DeactivateInteraction() = 0;

    engine::Transform* LookAtLevel() const { return lookAtLevel.get(); }
    engine::Transform* StandLocation() const { return standLocation.get(); }
    bool WithHanding() const { return withHanding; }
    bool ProceedEndsInteraction() const { return proceedEndsInteraction; }

protected:
    /// Priority 1, and live over the player's view camera of the same priority.
    void RaiseCamera();
    void LowerCamera();
};

}  // namespace Hub
