/*
 * Stands in for the player's money with one integer instead of real bills. DeductAmountFromBag is
 * the one method that changes the total, while TotalAmount and HasEnoughMoney read it. The calls
 * that add or earn money leave it alone, so a test that needs another sum sets total itself, then
 * checks deducted and flashes afterwards.
 */
#pragma once
// A money service for tests: a bag of a plain total that counts what is taken from it and how
// often the steal image was flashed; everything else does nothing.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/frame/IMoneyManager.h"

namespace testing_support {

struct FakeMoneyManager : engine::Component, Player::IMoneyManager {
    int total = 20;
    int deducted = 0;
    int flashes = 0;
    std::map<int, Player::BillPtr> bills;
    Player::BillCounts counts;
    int TotalAmount() const override { return total; }
    int TicketCost() const override { return 3; }
    void SetTicketCost(int) override {}
    const std::map<int, Player::BillPtr>& AllBills() const override { return bills; }
    int MaxBillValue() const override { return 0; }
    const Player::BillCounts& PlayerBills() const override { return counts; }
    void SetInitialBillsAmounts() override {}
    void SetMaxBillsAmounts() override {}
    void AddBillsToBag(const Player::BillList&, const engine::LocalizedString*, const std::vector<std::string>*) override {}
    void EarnBillsToBag(const Player::BillList&, const engine::LocalizedString*, const std::vector<std::string>*) override {}
    int DeductAmountFromBag(int amount, const engine::LocalizedString*, const std::vector<std::string>*) override {
        // No more is paid than the bag holds: from 20, a request for 25 pays 20 and leaves 0, and
        // the next request pays 0.
        const int paid = std::min(amount, total);
        total -= paid;
        deducted += paid;
        return paid;
    }
    void AddMoneyEarned(int) override {}
    void AddBillsToKuliok(const Player::BillList&) override {}
    void DeductRuleViolatorsPenalty() override {}
    // Empty for any amount, even one that total covers.
    Player::BillList GetBillsFromAmount(int, bool) const override { return {}; }
    bool HasEnoughMoney(int amount) const override { return total >= amount; }
    bool WasMoneyGoalAchieved() const override { return true; }
    int MoneyEarnedOnRoute() const override { return 0; }
    void RenderAmount() override {}
    engine::Routine PlayStealImageAnimation() override {
        // Counted inside the coroutine, so it rises when the body runs.
        ++flashes;
        co_return;
    }
};

}  // namespace testing_support
