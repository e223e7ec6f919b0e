/*
 * Lists the scene's door buttons, then breaks one of them at random. FillSceneFields has to run
 * before Apply, which draws only from that list.
 */
#include "game/bus/rules/RuleDoorBreak.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/bus/DoorButton.h"

namespace SuddenRules::Rules {

void RuleDoorBreak::FillSceneFields() {
    _doorButtons.clear();
    for (Bus::Doors::DoorButton* b : engine::FindObjectsOfType<Bus::Doors::DoorButton>()) _doorButtons.emplace_back(b);
}

void RuleDoorBreak::Apply() {
    // Cleared first, so that after a failed Apply TryGetNumber returns nothing instead of an
    // earlier button's id.
    _chosenDoorButton = nullptr;
    if (_doorButtons.empty()) {
        engine::Debug::LogError("RuleDoorBreak: the scene has no door button to break");
        return;
    }
    engine::Rng fresh;
    // The upper bound is excluded: three buttons give index 0, 1 or 2.
    _chosenDoorButton = _doorButtons[static_cast<std::size_t>(fresh.Range(0, static_cast<int>(_doorButtons.size())))];
    if (Bus::Doors::DoorButton* b = _chosenDoorButton.get()) b->Break();
}

std::string RuleDoorBreak::TryGetNumber() {
    const Bus::Doors::DoorButton* b = _chosenDoorButton.get();
    return b ? std::to_string(b->OrderId()) : std::string();
}

}  // namespace SuddenRules::Rules
