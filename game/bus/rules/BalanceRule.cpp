/*
 * Draws a percentage, keeps it for the number shown, and hands the same value to the subclass's
 * Change.
 */
#include "game/bus/rules/BalanceRule.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"

namespace SuddenRules::Rules {

BalanceRule::BalanceRule() { balanceManagerSocket = engine::Assets::Shared<Balance::BalanceManagerSocket>(); }

float PercentageRule::DrawPercentage() {
    _newPercentage = engine::Random::Range(minPercentageChange, maxPercentageChange);
    return _newPercentage;
}

void BalanceRule::Apply() {
    // The draw precedes the lookup, so the shown number changes even without a live manager.
    const float p = DrawPercentage();
    if (Balance::IBalanceManager* balance = engine::LiveInstance(balanceManagerSocket))
        Change(*balance, p);
}

}  // namespace SuddenRules::Rules
