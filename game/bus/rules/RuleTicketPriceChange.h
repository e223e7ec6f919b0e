#pragma once
// Raises the ticket price by a drawn amount; its number is the price in force, shown on the
// bus from the scene's start.

#include <memory>

#include "game/bus/SuddenRule.h"
#include "game/frame/IMoneyManager.h"

namespace SuddenRules::Rules {

class RuleTicketPriceChange final : public SuddenRule {
public:
    RuleTicketPriceChange();

    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    int minTicketPriceIncrease = 0;
    /// Excluded from the draw.
    int maxTicketPriceIncrease = 0;

    template <class F>
    void Fields(F& f) {
        SuddenRule::Fields(f);
        f("minTicketPriceIncrease", minTicketPriceIncrease);
        f("maxTicketPriceIncrease", maxTicketPriceIncrease);
    }
    void ReadFields(engine::FieldReader& f) override { Fields(f); }

    /// Takes the current price as the number, without changing it.
    void ApplyInitial();
    /// Nothing to take from the scene.
    void FillSceneFields() override {}
    void Apply() override;
    int GetRuleViolatorsAmount() override { return 0; }
    int GetFineForRuleViolators() override { return 0; }
    std::string TryGetNumber() override { return std::to_string(_newTicketCost); }
    bool IsPassengerRuleViolator(const Passengers::Passenger&) override { return false; }

    int NewTicketCost() const { return _newTicketCost; }

private:
    int _newTicketCost = 0;
};

}  // namespace SuddenRules::Rules
