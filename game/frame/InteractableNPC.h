#pragma once
// Base of the NPCs the player talks to (passengers and the travelling seller): an interactable
// with fixed default answers, plus what the player's NPC view needs to place the camera and
// the player beside it.

#include "engine/core/Component.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Transform;
}

namespace Frame {

class InteractableNPC : public engine::Component, public IInteractable {
public:
    /// Always usable unless a subclass says otherwise.
    bool IsInteractable() const override;
    /// Talking costs nothing.
    int InteractCost() const override;
    /// A click starts the interaction.
    bool IsHold() const override;
    float HoldTime() const override;

    /// The point the player's camera aims at while this is the active NPC.
    virtual engine::Transform* LookAtLevel() const = 0;
    /// How far from the NPC the player is placed during the interaction.
    virtual float InteractionDistance() const = 0;
    /// Whether the NPC sits; the player's placement then tests the seated obstacles.
    virtual bool IsSitting() const = 0;
    virtual void SetIsSitting(bool value) = 0;
    /// The player clicked the NPC.
    void Interact(engine::GameObject* interactor) override = 0;
    /// The NPC became the active NPC of the player's NPC view; `interactor` is the view's object.
    virtual void ActivateInteraction(engine::GameObject* interactor) = 0;
    /// The interaction with the NPC ends.
    virtual void DeactivateInteraction() = 0;
};

}  // namespace Frame
