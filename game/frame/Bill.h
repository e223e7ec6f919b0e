#pragma once
// Banknotes. A Bill is a shared data asset, one per denomination, compared by identity: the
// same asset object stands for every banknote of its value in a scene.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"

namespace Player {

/// One denomination (assets/data/money/bill_<value>.json).
struct Bill {
    int value = 0;
    /// The denomination's value.
    int Value() const { return value; }

    template <class F>
    void Fields(F& f) {
        f("value", value, engine::FieldRange(1, std::numeric_limits<int>::max()));
    }
};

using BillPtr = std::shared_ptr<const Bill>;
using BillList = std::vector<BillPtr>;

/// A denomination with an amount; the scene's list of denominations is made of these.
struct BillsAmount {
    BillPtr Bill;
    /// Carried in the data; no operation reads it.
    int Amount = 0;
};

/// The list asset's form: {"initialAmounts": [{"bill": "money/bill_5", "amount": 3}]}.
struct BillsAmountEntry {
    std::string bill;
    int amount = 0;

    template <class F>
    void Fields(F& f) {
        f("bill", bill);
        f("amount", amount, engine::FieldRange(0, std::numeric_limits<int>::max(), true));
    }
};
struct BillsAmountList {
    std::vector<BillsAmountEntry> initialAmounts;

    template <class F>
    void Fields(F& f) {
        f("initialAmounts", initialAmounts);
    }
};

/// The scene's denominations from a list asset (assets/data/<path>.json): an object with
/// "initialAmounts", each entry naming its bill asset and an amount. Each bill asset is loaded
/// once per world, so identities agree everywhere. An entry without a bill is skipped; bad
/// fields are reported as in every data asset.
std::vector<BillsAmount> LoadBillsAmounts(std::string_view path);

/// What is wrong with a scene's denominations: a missing banknote, a value that is not above 0,
/// a value listed twice, or no banknote of 1 (without which some amounts cannot be split).
/// Empty when nothing is.
std::vector<std::string> CheckDenominations(const std::vector<BillsAmount>& denominations);

/// Bill → count, kept in the order the bills were first added, so runs repeat exactly.
class BillCounts {
public:
    using Entry = std::pair<BillPtr, int>;

    /// The count of `bill`; 0 when absent.
    int Get(const BillPtr& bill) const;
    bool Contains(const BillPtr& bill) const;
    /// The count of `bill`, made (at 0) when absent.
    int& operator[](const BillPtr& bill);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    std::vector<Entry>::iterator begin() { return entries_.begin(); }
    std::vector<Entry>::iterator end() { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

/// Sum of value × count.
int TotalOf(const BillCounts& counts);
/// Sum of the values of a list.
int TotalOf(const BillList& bills);

}  // namespace Player
