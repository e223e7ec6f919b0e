#pragma once
// Rules that raise one difficulty value of the route scene by a drawn percentage (a negative
// draw lowers it). They ban nobody and cost nothing.

#include <memory>

#include "game/bus/SuddenRule.h"
#include "game/frame/IBalanceManager.h"

namespace SuddenRules::Rules {

/// A rule that draws a share of change between its two bounds and shows it as a percentage.
class PercentageRule : public SuddenRule {
public:
    /// Fractions: 0.25 is 25 %; both ends can be drawn.
    float minPercentageChange = 0.f;
    float maxPercentageChange = 0.f;

    template <class F>
    void Fields(F& f) {
        SuddenRule::Fields(f);
        f("minPercentageChange", minPercentageChange);
        f("maxPercentageChange", maxPercentageChange);
    }
    void ReadFields(engine::FieldReader& f) override { Fields(f); }

    /// Nothing to take from the scene.
    void FillSceneFields() override {}
    int GetRuleViolatorsAmount() override { return 0; }
    int GetFineForRuleViolators() override { return 0; }
    std::string TryGetNumber() override { return PercentageText(_newPercentage); }
    bool IsPassengerRuleViolator(const Passengers::Passenger&) override { return false; }

    float NewPercentage() const { return _newPercentage; }

protected:
    /// Draws the share in force and keeps it for the number shown.
    float DrawPercentage();

private:
    float _newPercentage = 0.f;
};

/// Changes one of the balance values by the drawn percentage.
class BalanceRule : public PercentageRule {
public:
    BalanceRule();

    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;

    void Apply() override;

protected:
    virtual void Change(Balance::IBalanceManager& balance, float p) = 0;
};

class RuleMoreSandy final : public BalanceRule {
    void Change(Balance::IBalanceManager& b, float p) override { b.IncreaseSandyChanceByPercentage(p); }
};
class RuleMoreStinky final : public BalanceRule {
    void Change(Balance::IBalanceManager& b, float p) override { b.IncreaseStinkyChanceByPercentage(p); }
};
class RuleMoreWet final : public BalanceRule {
    void Change(Balance::IBalanceManager& b, float p) override { b.IncreaseWetChanceByPercentage(p); }
};
class RuleBusRandomShakeFrequencyChange final : public BalanceRule {
    void Change(Balance::IBalanceManager& b, float p) override { b.IncreaseBusRandomShakeFrequencyByPercentage(p); }
};
class RuleBusRandomShakeIntensityChange final : public BalanceRule {
    void Change(Balance::IBalanceManager& b, float p) override { b.IncreaseBusRandomShakeIntensityByPercentage(p); }
};
class RuleBusWindowBreakFrequencyChange final : public BalanceRule {
    void Change(Balance::IBalanceManager& b, float p) override { b.IncreaseBusWindowBreakFrequencyByPercentage(p); }
};

}  // namespace SuddenRules::Rules
