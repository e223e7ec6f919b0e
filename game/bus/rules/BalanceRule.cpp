#include "game/bus/rules/BalanceRule.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"

namespace SuddenRules::Rules {

BalanceRule::BalanceRule() { balanceManagerSocket = engine::Assets::Shared<Balance::BalanceManagerSocket>(); }

void BalanceRule::Apply() {
    _newPercentage = engine::Random::Range(minPercentageChange, maxPercentageChange);
    if (Balance::IBalanceManager* balance = balanceManagerSocket ? balanceManagerSocket->Instance.get() : nullptr)
        Change(*balance, _newPercentage);
}

}  // namespace SuddenRules::Rules
