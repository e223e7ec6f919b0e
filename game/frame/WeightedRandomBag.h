#pragma once
// Picks one item at random from weighted entries: an item's chance is its weight over the sum
// of the weights. Owners fill it from their preset entries (ClearBag, then
// InitializePremadeEntries) and afterwards only draw. Draws come from the game's one random
// source, so a copied bag never replays another's draws and a seeded run repeats.

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Fields.h"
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

        /// An entry's stored sum, if the data has one, is ignored.
        template <class F>
        void Fields(F& f) {
            f("weight", weight, engine::FieldRange(0, std::numeric_limits<double>::max()));
            f("item", item);
        }
        /// An entry with a bad weight or item is left out rather than drawn with a default.
        bool AfterFields(engine::FieldReader& f) const { return f.issues() == 0; }
    };

private:
    std::vector<Entry> entries;

public:
    /// The preset entries, set as data.
    std::vector<Entry> PremadeEntries;

private:
    double accumulatedWeight = 0.0;
    std::function<double()> draw_;

public:
    WeightedRandomBag() = default;

    /// The data form: {"PremadeEntries": [{"weight": 3, "item": ...}]}; no list, no entries.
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
        const double u = draw_ ? draw_() : engine::Random::NextDouble();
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
    /// Takes u from `draw` instead of the game's random source (tests); empty restores it.
    void SetUniformDraw(std::function<double()> draw) { draw_ = std::move(draw); }
};

}  // namespace Utils
