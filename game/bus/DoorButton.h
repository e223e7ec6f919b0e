#pragma once
// The button of a pair of doors: a press toggles them. A broken button (a sudden rule) breaks
// its doors with it; the door sensor holds them open while the player is near.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IInteractable.h"

namespace engine {
class Animator;
}

namespace Bus::Doors {

class BusDoor;

class DoorButton : public engine::Component, public Frame::IInteractable {
public:
    int orderId = 0;
    std::vector<engine::Ref<BusDoor>> doors;
    float openTime = 0.f;
    engine::Ref<engine::Animator> animator;

private:
    bool _isBroken = false;
    bool _openedBySensor = false;

public:
    int OrderId() const { return orderId; }
    bool IsBroken() const { return _isBroken; }
    bool OpenedBySensor() const { return _openedBySensor; }
    /// Also marks each of its doors.
    void SetOpenedBySensor(bool value);

    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject* interactor) override;

    void Break();
    void OpenDoors();
    void CloseDoors();
};

}  // namespace Bus::Doors
