/*
 * Checks the weighted bag's draws, sums and preset data. Most draw tests fix u through DrawAt, so
 * the item expected follows from the running sums by hand; the frequency and copy tests use the
 * engine's seeded random source instead and call InitState first, because that source is shared.
 * The last test reads preset entries from JSON and checks what is kept and what is logged.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "game/frame/WeightedRandomBag.h"

using Utils::WeightedRandomBag;

namespace {

enum class Kind { None = 0, First = 1, Second = 2, Third = 3 };
constexpr std::array<Kind, 4> Enumerators(Kind) { return {Kind::None, Kind::First, Kind::Second, Kind::Third}; }

// Draws once at a chosen u. The fixed draw stays set on the bag, so a later plain GetRandom on it
// gives the same u again.
template <class T>
T DrawAt(WeightedRandomBag<T>& bag, double u) {
    bag.SetUniformDraw([u] { return u; });
    return bag.GetRandom();
}

// Weights 1 and 3 give running sums 1 and 4, so r is u × 4: u = 0.5 gives r = 2, which passes 1
// and stops at 4, the second entry. The nextafter cases pin the switch to the first double above
// 0.25.
TEST(WeightedRandomBagTest, DrawsAtTheBoundaries) {
    WeightedRandomBag<Kind> bag;
    bag.AddEntry(Kind::First, 1);
    bag.AddEntry(Kind::Second, 3);
    struct Case {
        double u;
        Kind expected;
    };
    const Case cases[] = {
        {0.0, Kind::First},
        {0.2499999, Kind::First},
        {0.25, Kind::First},  // r = 1 equals the first running sum
        {std::nextafter(0.25, 1.0), Kind::Second},
        {0.5, Kind::Second},
        {std::nextafter(1.0, 0.0), Kind::Second},
    };
    for (const Case& c : cases) EXPECT_EQ(DrawAt(bag, c.u), c.expected) << c.u;
}

TEST(WeightedRandomBagTest, ZeroWeights) {
    WeightedRandomBag<Kind> after;
    after.AddEntry(Kind::First, 2);
    after.AddEntry(Kind::Second, 0);
    // Both running sums are 2, so the first entry reaches any r before the zero-weight one is
    // looked at.
    for (double u : {0.0, 0.5, std::nextafter(1.0, 0.0)}) EXPECT_EQ(DrawAt(after, u), Kind::First) << u;

    WeightedRandomBag<Kind> first;
    first.AddEntry(Kind::First, 0);
    first.AddEntry(Kind::Second, 1);
    // The sums are 0 and 1. Only r = 0 stops at the leading zero-weight entry, since 0 >= 0 holds;
    // the tiny u after it already passes on.
    EXPECT_EQ(DrawAt(first, 0.0), Kind::First);
    EXPECT_EQ(DrawAt(first, 1e-12), Kind::Second);

    WeightedRandomBag<Kind> none;
    none.AddEntry(Kind::Second, 0);
    none.AddEntry(Kind::Third, 0);
    // With a total of 0, r is 0 for every u, so the first entry wins; the default is for a bag
    // without entries.
    for (double u : {0.0, 0.7, std::nextafter(1.0, 0.0)}) EXPECT_EQ(DrawAt(none, u), Kind::Second) << u;
}

TEST(WeightedRandomBagTest, EmptyBagGivesTheDefault) {
    WeightedRandomBag<Kind> kinds;
    EXPECT_EQ(kinds.GetRandom(), Kind::None);
    WeightedRandomBag<const int*> templates;
    EXPECT_EQ(templates.GetRandom(), nullptr);
    static const int prefab = 1;
    templates.AddEntry(&prefab, 1);
    templates.ClearBag();
    EXPECT_EQ(templates.GetRandom(), nullptr);
    EXPECT_EQ(templates.AccumulatedWeight(), 0.0);
}

TEST(WeightedRandomBagTest, PresetEntriesAreCopiedWithTheBagsOwnSums) {
    WeightedRandomBag<Kind> bag;
    // The values are in member order: weight, stored sum, item.
    bag.PremadeEntries = {{1, 99, Kind::First}, {3, -5, Kind::Second}};  // stored sums are ignored
    bag.ClearBag();
    bag.InitializePremadeEntries();
    ASSERT_EQ(bag.Entries().size(), 2u);
    EXPECT_EQ(bag.Entries()[0].accumulatedWeight, 1.0);
    EXPECT_EQ(bag.Entries()[1].accumulatedWeight, 4.0);
    EXPECT_EQ(bag.PremadeEntries[0].accumulatedWeight, 99.0) << "the preset list is not changed";

    // Twice without clearing doubles every entry: same chances, double sum.
    bag.InitializePremadeEntries();
    // The running sums are now 1, 4, 5 and 8, so First still holds 2 of 8.
    ASSERT_EQ(bag.Entries().size(), 4u);
    EXPECT_EQ(bag.AccumulatedWeight(), 8.0);
    EXPECT_EQ(DrawAt(bag, 0.125), Kind::First);
    EXPECT_EQ(DrawAt(bag, std::nextafter(0.125, 1.0)), Kind::Second);
    EXPECT_EQ(DrawAt(bag, 0.5), Kind::Second);  // r = 4: still the first copy of Second
    EXPECT_EQ(DrawAt(bag, 0.625), Kind::First);  // r = 5: the second copy of First

    bag.ClearBag();
    EXPECT_TRUE(bag.Entries().empty());
    EXPECT_EQ(bag.PremadeEntries.size(), 2u);
}

TEST(WeightedRandomBagTest, DrawsGiveAboutOneInFour) {
    engine::Random::InitState(1234);
    WeightedRandomBag<Kind> bag;
    bag.AddEntry(Kind::First, 1);
    bag.AddEntry(Kind::Second, 3);
    int first = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) first += bag.GetRandom() == Kind::First;
    // The standard deviation of the share is about 0.0014 for 100000 draws, so 0.01 leaves some
    // seven deviations of room.
    EXPECT_NEAR(first / double(n), 0.25, 0.01);

}

// Each call moves the shared random source on by n draws, so the order of the calls decides the
// results.
std::vector<int> Draws(WeightedRandomBag<int>& bag, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(bag.GetRandom());
    return out;
}

// Bags draw from the one seeded source: a copy does not replay its source's draws, and a run
// started again with the same seed draws the same items.
TEST(WeightedRandomBagTest, CopiesDrawOnAndSeededRunsRepeat) {
    engine::Random::InitState(99);
    WeightedRandomBag<int> bag;
    for (int i = 0; i < 100; ++i) bag.AddEntry(i, 1);
    WeightedRandomBag<int> copy = bag;
    const std::vector<int> fromBag = Draws(bag, 20);
    const std::vector<int> fromCopy = Draws(copy, 20);
    EXPECT_NE(fromBag, fromCopy);

    engine::Random::InitState(99);
    // After the reseed one bag repeats both earlier lists in turn, which shows that the sequence
    // belongs to the source and not to a bag.
    WeightedRandomBag<int> again = copy;
    EXPECT_EQ(Draws(again, 20), fromBag);
    EXPECT_EQ(Draws(again, 20), fromCopy);
}

TEST(WeightedRandomBagTest, PresetEntriesFromData) {
    WeightedRandomBag<Kind> bag;
    engine::LogCapture log;
    EXPECT_EQ(engine::ReadFields(engine::Json::parse(R"({"PremadeEntries": [{"weight": 2, "item": 3},
                                                     {"weight": 0.5, "item": 1, "accumulatedWeight": 7}]})"),
                                 bag, "data/bag.json"),
              0);
    // The stray accumulatedWeight key in the second entry is passed over without a log entry.
    EXPECT_EQ(log.entries().size(), 0u);
    ASSERT_EQ(bag.PremadeEntries.size(), 2u);
    EXPECT_EQ(bag.PremadeEntries[0].item, Kind::Third);
    EXPECT_EQ(bag.PremadeEntries[1].weight, 0.5);
    bag.InitializePremadeEntries();
    EXPECT_EQ(bag.AccumulatedWeight(), 2.5);

    WeightedRandomBag<Kind> empty;
    EXPECT_EQ(engine::ReadFields(engine::Json::parse("{}"), empty, "data/bag.json"), 0);
    EXPECT_TRUE(empty.PremadeEntries.empty());

    // An entry with a bad weight, a bad item or without either is reported and left out, so
    // it is never drawn with a default in its place.
    WeightedRandomBag<Kind> bad;
    engine::ReadFields(engine::Json::parse(R"({"PremadeEntries": [{"item": 1, "weight": -3}, {"weight": 1, "item": 2},
                                                                  {"weight": 1, "item": 7}, {"weight": 1}]})"),
                       bad, "data/bag.json");
    // The indices in the messages are positions in the input, not in the shortened list that is
    // kept.
    EXPECT_TRUE(log.Contains("data/bag.json: field \"PremadeEntries[0].weight\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("data/bag.json: field \"PremadeEntries[2].item\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("data/bag.json: field \"PremadeEntries[3].item\" is missing", engine::LogLevel::Warning));
    ASSERT_EQ(bad.PremadeEntries.size(), 1u);
    EXPECT_EQ(bad.PremadeEntries[0].item, Kind::Second);
}

}  // namespace
