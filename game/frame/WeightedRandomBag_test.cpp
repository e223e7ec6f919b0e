#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/frame/WeightedRandomBag.h"

using Utils::WeightedRandomBag;

namespace {

enum class Kind { None = 0, First = 1, Second = 2, Third = 3 };

template <class T>
T DrawAt(WeightedRandomBag<T>& bag, double u) {
    bag.SetUniformDraw([u] { return u; });
    return bag.GetRandom();
}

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
    for (double u : {0.0, 0.5, std::nextafter(1.0, 0.0)}) EXPECT_EQ(DrawAt(after, u), Kind::First) << u;

    WeightedRandomBag<Kind> first;
    first.AddEntry(Kind::First, 0);
    first.AddEntry(Kind::Second, 1);
    EXPECT_EQ(DrawAt(first, 0.0), Kind::First);
    EXPECT_EQ(DrawAt(first, 1e-12), Kind::Second);

    WeightedRandomBag<Kind> none;
    none.AddEntry(Kind::Second, 0);
    none.AddEntry(Kind::Third, 0);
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
    bag.PremadeEntries = {{1, 99, Kind::First}, {3, -5, Kind::Second}};  // stored sums are ignored
    bag.ClearBag();
    bag.InitializePremadeEntries();
    ASSERT_EQ(bag.Entries().size(), 2u);
    EXPECT_EQ(bag.Entries()[0].accumulatedWeight, 1.0);
    EXPECT_EQ(bag.Entries()[1].accumulatedWeight, 4.0);
    EXPECT_EQ(bag.PremadeEntries[0].accumulatedWeight, 99.0) << "the preset list is not changed";

    // Twice without clearing doubles every entry: same chances, double sum.
    bag.InitializePremadeEntries();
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

TEST(WeightedRandomBagTest, OwnGeneratorGivesAboutOneInFour) {
    engine::Random::InitState(1234);
    WeightedRandomBag<Kind> bag;
    bag.AddEntry(Kind::First, 1);
    bag.AddEntry(Kind::Second, 3);
    int first = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) first += bag.GetRandom() == Kind::First;
    EXPECT_NEAR(first / double(n), 0.25, 0.01);

    // Seeded through the global generator, so a seeded run repeats.
    engine::Random::InitState(99);
    WeightedRandomBag<Kind> a;
    engine::Random::InitState(99);
    WeightedRandomBag<Kind> b;
    for (auto* bg : {&a, &b}) {
        bg->AddEntry(Kind::First, 1);
        bg->AddEntry(Kind::Second, 1);
    }
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.GetRandom(), b.GetRandom());
}

TEST(WeightedRandomBagTest, PresetEntriesFromData) {
    auto bag = engine::Json::parse(R"({"PremadeEntries": [{"weight": 2, "item": 3}, {"weight": 0.5, "item": 1,
                                       "accumulatedWeight": 7}]})")
                   .get<WeightedRandomBag<Kind>>();
    ASSERT_EQ(bag.PremadeEntries.size(), 2u);
    EXPECT_EQ(bag.PremadeEntries[0].item, Kind::Third);
    EXPECT_EQ(bag.PremadeEntries[1].weight, 0.5);
    bag.InitializePremadeEntries();
    EXPECT_EQ(bag.AccumulatedWeight(), 2.5);
    EXPECT_TRUE(engine::Json::parse("{}").get<WeightedRandomBag<Kind>>().PremadeEntries.empty());
    EXPECT_THROW(engine::Json::parse(R"({"PremadeEntries": [{"item": 1}]})").get<WeightedRandomBag<Kind>>(),
                 std::exception);
}

}  // namespace
