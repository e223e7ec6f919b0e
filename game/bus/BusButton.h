#pragma once
// A plain button on the bus whose press raises an event the scene wires up.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Animator;
}

namespace Bus {

class BusButton : public engine::Component, public Frame::IInteractable {
public:
    engine::Ref<engine::Animator> animator;
    engine::Event<> OnPressed;

    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject* interactor) override;
};

}  // namespace Bus
