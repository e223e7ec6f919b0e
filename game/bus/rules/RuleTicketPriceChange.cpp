/*
 * Keeps the shown ticket price in step with the money manager, either by reading it or by drawing
 * and setting a higher one.
 */
#include "game/bus/rules/RuleTicketPriceChange.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"

namespace SuddenRules::Rules {

RuleTicketPriceChange::RuleTicketPriceChange() {
    moneyManagerSocket = engine::Assets::Shared<Player::MoneyManagerSocket>();
}

void RuleTicketPriceChange::ApplyInitial() {
    if (Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket))
        _newTicketCost = money->TicketCost();
}

void RuleTicketPriceChange::Apply() {
    Player::IMoneyManager* money = engine::LiveInstance(moneyManagerSocket);
    if (!money) return;
    const int c = money->TicketCost();
    // A price of 10 with increases 2 and 5 draws 12 to 14; a repeated Apply starts from the raised
    // price.
    _newTicketCost = engine::Random::Range(c + minTicketPriceIncrease, c + maxTicketPriceIncrease);
    money->SetTicketCost(_newTicketCost);
}

}  // namespace SuddenRules::Rules
