/*
 * Passes presses, breaks and the sensor's hold on to the doors that still exist. Each door decides
 * for itself whether to obey an open or a plain close, so the bulk calls here check no marks.
 */
#include "game/bus/DoorButton.h"

#include "engine/anim/Animator.h"
#include "game/bus/BusDoor.h"

namespace Bus::Doors {

void DoorButton::SetOpenedBySensor(bool value) {
    _openedBySensor = value;
    for (auto& d : doors)
        if (auto* door = d.get()) door->SetOpenedBySensor(value);
}

// Each door flips by its own state, so a pair out of step swaps: open and shut becomes shut and
// open.
void DoorButton::Interact(engine::GameObject*) {
    if (_isBroken || _openedBySensor) return;
    if (auto* a = animator.get()) a->SetTrigger("Press");
    for (auto& d : doors) {
        BusDoor* door = d.get();
        if (!door) continue;
        if (door->IsOpen())
            door->Close(false);
        else
            door->Open();
    }
}

void DoorButton::Break() {
    _isBroken = true;
    for (auto& d : doors)
        if (auto* door = d.get()) door->Break();
}

void DoorButton::OpenDoors() {
    for (auto& d : doors)
        if (auto* door = d.get()) door->Open();
}

void DoorButton::CloseDoors() {
    for (auto& d : doors)
        if (auto* door = d.get()) door->Close(false);
}

}  // namespace Bus::Doors
