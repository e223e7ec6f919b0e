#pragma once
// Breaks one door button of the bus, drawn at random; its number is that button's order id.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/bus/SuddenRule.h"

namespace Bus::Doors {
class DoorButton;
}

namespace SuddenRules::Rules {

class RuleDoorBreak final : public SuddenRule {
public:
    template <class F>
    void Fields(F& f) {
        SuddenRule::Fields(f);
    }
    void ReadFields(engine::FieldReader& f) override { Fields(f); }

    /// Takes every door button of the loaded scene.
    void FillSceneFields() override;
    /// Without door buttons nothing is broken and an error is logged.
    void Apply() override;
    int GetRuleViolatorsAmount() override { return 0; }
    int GetFineForRuleViolators() override { return 0; }
    /// Empty when no button was broken.
    std::string TryGetNumber() override;
    bool IsPassengerRuleViolator(const Passengers::Passenger&) override { return false; }

    engine::Ref<Bus::Doors::DoorButton> ChosenDoorButton() const { return _chosenDoorButton; }

private:
    std::vector<engine::Ref<Bus::Doors::DoorButton>> _doorButtons;
    engine::Ref<Bus::Doors::DoorButton> _chosenDoorButton;
};

}  // namespace SuddenRules::Rules
