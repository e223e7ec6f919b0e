/*
 * Reads banknotes and their starting amounts from JSON, checks a list of denominations, and counts
 * and totals bills. Loading logs or skips bad entries and returns what remains, while
 * CheckDenominations reports problems as text and changes nothing. BillCounts is a small list
 * searched from the front, with bills matched by their BillPtr and not by value.
 */
#include "game/player/Bill.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Player {

void from_json(const engine::Json& j, Bill& b) {
    if (!j.is_object() || !j.contains("value") || !j["value"].is_number_integer())
        throw std::runtime_error("a bill needs an integer \"value\"");
    b.value = j["value"].get<int>();
}

std::vector<BillsAmount> LoadBillsAmounts(std::string_view path) {
    std::vector<BillsAmount> out;
    auto json = engine::Assets::ReadJson("data/" + std::string(path) + ".json");
    // An unreadable file gives an empty list, which CheckDenominations then reports as having no
    // banknote of 1.
    if (!json) return out;
    if (!json->is_object() || !json->contains("initialAmounts") || !(*json)["initialAmounts"].is_array()) {
        engine::Debug::LogError("Denominations " + std::string(path) + " need an \"initialAmounts\" array");
        return out;
    }
    for (const auto& e : (*json)["initialAmounts"]) {
        if (!e.is_object() || !e.contains("bill") || !e["bill"].is_string()) {
            engine::Debug::LogError("Denominations " + std::string(path) + ": an entry without a bill was skipped");
            continue;
        }
        BillsAmount ba;
        ba.Bill = engine::Assets::Load<Bill>(e["bill"].get<std::string>());
        if (!ba.Bill) continue;
        // A missing or non-integer amount leaves the entry in the list with the amount BillsAmount
        // starts with.
        if (e.contains("amount") && e["amount"].is_number_integer()) ba.Amount = e["amount"].get<int>();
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
        if (std::find(seen.begin(), seen.end(), v) != seen.end())
            problems.push_back("the value " + std::to_string(v) + " is listed twice");
        // Added even when it is a repeat, so a value listed three times is reported twice.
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

// Looking up an absent bill here inserts it with 0, after which Contains is true for it. Use Get
// to read without adding an entry.
int& BillCounts::operator[](const BillPtr& bill) {
    for (auto& e : entries_)
        if (e.first == bill) return e.second;
    entries_.emplace_back(bill, 0);
    return entries_.back().second;
}

// Two 10s and one 5 give 10 * 2 + 5 * 1 = 25. Entries with a null bill add nothing.
int TotalOf(const BillCounts& counts) {
    int sum = 0;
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
