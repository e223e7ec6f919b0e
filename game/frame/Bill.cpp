/*
 * Loads banknote denominations, checks them, and counts and totals bills. The pointers that
 * LoadBillsAmounts gets from the assets serve as keys in BillCounts, whose lookups scan in
 * insertion order and compare identity, not value.
 */
#include "game/frame/Bill.h"

#include <algorithm>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Player {

std::vector<BillsAmount> LoadBillsAmounts(std::string_view path) {
    std::vector<BillsAmount> out;
    auto list = engine::Assets::Load<BillsAmountList>(path);
    if (!list) return out;
    for (const BillsAmountEntry& e : list->initialAmounts) {
        if (e.bill.empty()) continue;  // reported by the reader
        BillsAmount ba;
        ba.Bill = engine::Assets::Load<Bill>(e.bill);
        // A bill asset that fails to load drops its entry, so callers get a shorter list without
        // null bills.
        if (!ba.Bill) continue;
        ba.Amount = e.amount;
        out.push_back(std::move(ba));
    }
    return out;
}

std::vector<std::string> CheckDenominations(const std::vector<BillsAmount>& denominations) {
    std::vector<std::string> problems;
    std::vector<int> seen;
    for (const BillsAmount& ba : denominations) {
        if (!ba.Bill) {
            problems.push_back("a denomination has no banknote");
            continue;
        }
        const int v = ba.Bill->Value();
        if (v <= 0) problems.push_back("the banknote value " + std::to_string(v) + " is not above 0");
        // Searched before v is added, or each value would match itself. A value listed three times
        // is reported twice.
        if (std::find(seen.begin(), seen.end(), v) != seen.end())
            problems.push_back("the value " + std::to_string(v) + " is listed twice");
        seen.push_back(v);
    }
    if (std::find(seen.begin(), seen.end(), 1) == seen.end()) problems.push_back("there is no banknote of 1");
    return problems;
}

int BillCounts::Get(const BillPtr& bill) const {
    for (const auto& [b, n] : entries_)
        if (b == bill) return n;
    return 0;
}

bool BillCounts::Contains(const BillPtr& bill) const {
    for (const auto& e : entries_)
        if (e.first == bill) return true;
    return false;
}

// Adding a bill may reallocate the entries, so a returned reference is only good until the next
// new bill is added.
int& BillCounts::operator[](const BillPtr& bill) {
    for (auto& e : entries_)
        if (e.first == bill) return e.second;
    entries_.emplace_back(bill, 0);
    return entries_.back().second;
}

int TotalOf(const BillCounts& counts) {
    int sum = 0;
    // Entries with a null bill count as nothing: two bills of 5 and a null entry total 10.
    for (const auto& [b, n] : counts)
        if (b) sum += b->Value() * n;
    return sum;
}

int TotalOf(const BillList& bills) {
    int sum = 0;
    for (const auto& b : bills)
        if (b) sum += b->Value();
    return sum;
}

}  // namespace Player
