#pragma once
// Moves the world's gravity towards zero (or away from it) on every axis by a drawn share of
// its size. Loading another scene puts the default gravity back.

#include "game/bus/rules/BalanceRule.h"

namespace SuddenRules::Rules {

class RuleWeakerGravity final : public PercentageRule {
public:
    void Apply() override;
};

}  // namespace SuddenRules::Rules
