#pragma once
// Moves the world's gravity towards zero (or away from it) on every axis by a drawn share of
// its size. Loading another scene puts the default gravity back.

#include "game/bus/SuddenRule.h"

namespace SuddenRules::Rules {

class RuleWeakerGravity final : public SuddenRule {
public:
    /// Fractions; both ends can be drawn.
    float minPercentageChange = 0.f;
    float maxPercentageChange = 0.f;

    template <class F>
    void Fields(F& f) {
        SuddenRule::Fields(f);
        f("minPercentageChange", minPercentageChange);
        f("maxPercentageChange", maxPercentageChange);
    }
    void ReadFields(engine::FieldReader& f) override { Fields(f); }

    void FillSceneFields() override {}
    void Apply() override;
    int GetRuleViolatorsAmount() override { return 0; }
    int GetFineForRuleViolators() override { return 0; }
    std::string TryGetNumber() override { return PercentageText(_newPercentage); }
    bool IsPassengerRuleViolator(const Passengers::Passenger&) override { return false; }

    float NewPercentage() const { return _newPercentage; }

private:
    float _newPercentage = 0.f;
};

}  // namespace SuddenRules::Rules
