#pragma once
// The money service of a scene, reached through its socket: the banknotes in the bag, the
// route earnings, the ticket price and the conversions between an amount and banknotes.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Socket.h"
#include "game/frame/Bill.h"

namespace engine {
struct LocalizedString;
}

namespace Player {

class IMoneyManager {
public:
    virtual ~IMoneyManager() = default;
    /// Sum of value × count of the banknotes in the bag.
    virtual int TotalAmount() const = 0;
    /// The ticket price of the scene.
    virtual int TicketCost() const = 0;
    virtual void SetTicketCost(int value) = 0;
    /// The registered denominations by value.
    virtual const std::map<int, BillPtr>& AllBills() const = 0;
    /// Largest registered banknote value (0 with none registered).
    virtual int MaxBillValue() const = 0;
    /// The bag's content: banknote → count.
    virtual const BillCounts& PlayerBills() const = 0;
    /// Rebuilds the bag from the stored total money.
    virtual void SetInitialBillsAmounts() = 0;
    /// Rebuilds the bag with 5 banknotes of every denomination.
    virtual void SetMaxBillsAmounts() = 0;
    /// Puts banknotes into the bag without counting them as earnings.
    virtual void AddBillsToBag(const BillList& bills, const engine::LocalizedString* actionDescriptionLocalizedString = nullptr,
                               const std::vector<std::string>* numbersToPut = nullptr) = 0;
    /// Puts banknotes into the bag and counts their sum as earnings.
    virtual void EarnBillsToBag(const BillList& bills, const engine::LocalizedString* actionDescriptionLocalizedString = nullptr,
                                const std::vector<std::string>* numbersToPut = nullptr) = 0;
    /// Pays `amount` out of the bag, largest banknotes first with change back, and lowers the
    /// earnings by what was paid. A bag that holds less gives what it holds. Returns what was paid.
    virtual int DeductAmountFromBag(int amount, const engine::LocalizedString* actionDescriptionLocalizedString = nullptr,
                                    const std::vector<std::string>* numbersToPut = nullptr) = 0;
    /// Changes the route earnings by a signed amount (never below 0).
    virtual void AddMoneyEarned(int amount) = 0;
    /// Puts banknotes into the paper bag.
    virtual void AddBillsToKuliok(const BillList& bills) = 0;
    /// Pays the total fine of the current sudden-rule violators out of the bag.
    virtual void DeductRuleViolatorsPenalty() = 0;
    /// Splits an amount into banknotes; `randomize` changes nothing.
    virtual BillList GetBillsFromAmount(int amount, bool randomize) const = 0;
    /// True when the bag holds at least `amount`.
    virtual bool HasEnoughMoney(int amount) const = 0;
    /// True when the route earnings reach the route's money goal (always with no goal).
    virtual bool WasMoneyGoalAchieved() const = 0;
    /// What the route has earned so far.
    virtual int MoneyEarnedOnRoute() const = 0;
    /// Redraws the money display.
    virtual void RenderAmount() = 0;
    /// The steal flash of the HUD; a routine the caller starts.
    virtual engine::Routine PlayStealImageAnimation() = 0;
};

using MoneyManagerSocket = engine::Socket<IMoneyManager>;

}  // namespace Player
