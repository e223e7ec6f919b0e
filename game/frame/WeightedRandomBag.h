#pragma once
// Picks one item at random from weighted entries: an item's chance is its weight over the sum
// of the weights. Owners fill it from their preset entries (ClearBag, then
// InitializePremadeEntries) and afterwards only draw.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"

namespace Utils {

template <class T>
class WeightedRandomBag {
public:
    /// One weighted item; copied on every hand-over.
    struct Entry {
        double weight = 0.0;
        /// The bag's sum of weights up to and including this entry, set when it is added.
        double accumulatedWeight = 0.0;
        T item{};

        template <class F>
        void Fields(F& f) {
            f("weight", weight, engine::FieldRange(0, 1e12));
            f("item", item);
        }
    };

private:
    std::vector<Entry> entries;

public:
    /// The preset entries, set as data.
    std::vector<Entry> PremadeEntries;

private:
    double accumulatedWeight = 0.0;
    engine::Rng rand;
    std::function<double()> draw_;

public:
    WeightedRandomBag() = default;

    /// The preset entries as data, for the field-list reader of the assets that hold a bag.
    template <class F>
    void Fields(F& f) {
        f("PremadeEntries", PremadeEntries, engine::kOptionalField);
    }

    /// Adds every preset entry, in order.
    void InitializePremadeEntries() {
        for (const Entry& e : PremadeEntries) AddEntry(e);
    }
    void AddEntry(T item, double weight) {
        accumulatedWeight += weight;
        entries.push_back(Entry{weight, accumulatedWeight, std::move(item)});
    }
    /// Adds a copy of `entry`; its own stored sum is ignored and replaced by the bag's.
    void AddEntry(const Entry& entry) {
        accumulatedWeight += entry.weight;
        Entry copy = entry;
        copy.accumulatedWeight = accumulatedWeight;
        entries.push_back(std::move(copy));
    }
    /// The item of the first entry whose running sum reaches u × the total for a uniform u in
    /// [0, 1); T's default value (the 0 enumerator, or none) when the bag is empty.
    T GetRandom() {
        const double u = draw_ ? draw_() : rand.NextDouble();
        const double r = u * accumulatedWeight;
        for (const Entry& e : entries)
            if (e.accumulatedWeight >= r) return e.item;
        return T{};
    }
    /// Removes every entry; the preset entries stay.
    void ClearBag() {
        entries.clear();
        accumulatedWeight = 0.0;
    }

    /// The live entries, in insertion order.
    const std::vector<Entry>& Entries() const { return entries; }
    /// The sum of the live entries' weights.
    double AccumulatedWeight() const { return accumulatedWeight; }
    /// Takes u from `draw` instead of the bag's own generator (tests); empty restores it.
    void SetUniformDraw(std::function<double()> draw) { draw_ = std::move(draw); }
};

/// Reads a bag's preset entries from data: {"PremadeEntries": [{"weight": 3, "item": ...}]}
/// (an entry's stored sum, if any, is ignored). Throws on malformed data, as asset loading expects.
template <class T>
void from_json(const engine::Json& j, WeightedRandomBag<T>& bag) {
    bag.PremadeEntries.clear();
    auto it = j.find("PremadeEntries");
    if (it == j.end() || it->is_null()) return;  // absent: no preset entries
    for (const engine::Json& e : it->get_ref<const engine::Json::array_t&>()) {
        typename WeightedRandomBag<T>::Entry entry;
        e.at("weight").get_to(entry.weight);
        e.at("item").get_to(entry.item);
        bag.PremadeEntries.push_back(std::move(entry));
    }
}

}  // namespace Utils
