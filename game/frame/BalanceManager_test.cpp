/*
 * Checks how the balance values start, step, change under percentages and load from data. Each
 * test gets its manager from the fixture's Make, which applies the scene values before Awake reads
 * them, then calls the public steps and compares the getters. The last two tests feed the manager
 * from the shipped asset and from deliberately bad JSON, and watch the log as well as the values.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/UpgradeLevelStrategy.h"

using Balance::BalanceManager;

namespace {

struct BalanceTest : testing::Test {
    // Declared before the socket, so the world exists when the socket is fetched and is destroyed
    // after the socket pointer is released.
    engine::World world;
    std::shared_ptr<Balance::BalanceManagerSocket> socket = engine::Assets::Shared<Balance::BalanceManagerSocket>();

    // Awake copies the initial values into the growing ones, so the scene values must be in place
    // first. The build scope holds Awake back until Make returns; without it, `set` would come too
    // late and the getters would still show 0. The object belongs to the world, so the returned
    // pointer is only good while the fixture lives.
    BalanceManager* Make(const std::function<void(BalanceManager&)>& set) {
        engine::BuildScope scope;
        auto* b = engine::GameObject::Create("Balance")->AddComponent<BalanceManager>();
        b->balanceManagerSocket = socket;
        set(*b);
        return b;
    }
};

TEST_F(BalanceTest, RegistersAndStartsFromTheInitialValues) {
    auto* b = Make([](BalanceManager& m) {
        m.initialAdditionalItemChance = 0.1f;
        m.initialValueablePickupableItemChance = 0.2f;
        m.initialAggressiveChance = 0.3f;
        m.initialBusSpeed = 9.f;
    });
    // The socket holds the interface, which is one of several bases of the manager, so the cast
    // picks that base's pointer for the comparison.
    EXPECT_EQ(socket->Instance.get(), static_cast<Balance::IBalanceManager*>(b));
    EXPECT_FLOAT_EQ(b->AdditionalItemChance(), 0.1f);
    EXPECT_FLOAT_EQ(b->ValuablePickupableItemChance(), 0.2f);
    EXPECT_FLOAT_EQ(b->AggressiveChance(), 0.3f);
    EXPECT_FLOAT_EQ(b->BusSpeed(), 9.f);
}

TEST_F(BalanceTest, EachStopStepsTheGrowingValuesWithinTheirBounds) {
    auto* b = Make([](BalanceManager& m) {
        m.initialAdditionalItemChance = 0.1f, m.additionalItemChanceIncrement = 0.05f, m.maxAdditionalItemChance = 0.2f;
        m.initialValueablePickupableItemChance = 0.f, m.valuablePickupableItemChanceIncrement = 0.1f;
        m.maxValuablePickupableItemChance = 0.25f;
        m.initialAggressiveChance = 0.5f, m.aggressiveChanceIncrement = -0.1f, m.maxAggressiveChance = 0.9f;
        m.initialBusSpeed = 8.f, m.busSpeedIncrement = 1.5f, m.maxBusSpeed = 10.f;
        // This chance and the shake interval are not growing values; they are set here so the
        // checks after the loop can show that stops leave them alone.
        m.stinkyChance = 0.3f;
        m.busRandomShakeMinInterval = 10.f;
    });
    struct Expected {
        float extra, valuable, aggressive, speed;
    };
    // Worked by hand: extra goes 0.1, 0.15, 0.2 and stays at its maximum; valuable would reach 0.3
    // at the third stop but is held at 0.25; aggressive would fall to 0.4 but is held at its
    // initial 0.5; speed goes 8, 9.5, then 11 cut to 10. The fourth row repeats the third to show
    // that values at a bound stay there.
    const Expected afterStop[] = {{0.15f, 0.1f, 0.5f, 9.5f}, {0.2f, 0.2f, 0.5f, 10.f}, {0.2f, 0.25f, 0.5f, 10.f},
                                  {0.2f, 0.25f, 0.5f, 10.f}};
    for (const Expected& e : afterStop) {
        b->IncreaseAllChances();
        EXPECT_NEAR(b->AdditionalItemChance(), e.extra, 1e-6f);
        EXPECT_NEAR(b->ValuablePickupableItemChance(), e.valuable, 1e-6f);
        EXPECT_NEAR(b->AggressiveChance(), e.aggressive, 1e-6f) << "a negative step never goes below the start";
        EXPECT_NEAR(b->BusSpeed(), e.speed, 1e-6f);
    }
    EXPECT_FLOAT_EQ(b->StinkyChance(), 0.3f);
    EXPECT_FLOAT_EQ(b->BusRandomShakeMinInterval(), 10.f);
}

TEST_F(BalanceTest, SingleStepsMoveOneValueOnly) {
    auto* b = Make([](BalanceManager& m) {
        // Every value has a step and room to grow, so a call that also moved another value would
        // show up instead of being clamped back to 0.
        m.additionalItemChanceIncrement = m.valuablePickupableItemChanceIncrement = m.aggressiveChanceIncrement = 0.1f;
        m.maxAdditionalItemChance = m.maxValuablePickupableItemChance = m.maxAggressiveChance = 1.f;
        m.busSpeedIncrement = 1.f, m.maxBusSpeed = 5.f;
    });
    b->IncreaseAggressiveChance();
    EXPECT_FLOAT_EQ(b->AggressiveChance(), 0.1f);
    EXPECT_FLOAT_EQ(b->AdditionalItemChance(), 0.f);
    b->IncreaseBusSpeed();
    EXPECT_FLOAT_EQ(b->BusSpeed(), 1.f);
    EXPECT_FLOAT_EQ(b->ValuablePickupableItemChance(), 0.f);
}

TEST_F(BalanceTest, LuckyCharmAddsItsIncreaseOnTopOfTheGrowingChance) {
    auto level = std::make_shared<Utils::LuckyCharmLevelStrategy>();
    level->valuablePickupableChanceIncrease = 0.05f;
    level->valuablePickupableCostMultiplier = 1.5f;
    auto* b = Make([](BalanceManager& m) {
        m.initialValueablePickupableItemChance = 0.1f, m.valuablePickupableItemChanceIncrement = 0.1f;
        m.maxValuablePickupableItemChance = 0.5f;
    });
    EXPECT_FLOAT_EQ(b->ValuablePickupableItemCostMultiplier(), 1.f) << "no level: worth unchanged";
    b->SetLuckyCharmLevelStrategy(level);
    // The charm is added when the chance is read and is not stored in the growing value: 0.1 +
    // 0.05 = 0.15 now, and after one step of 0.1 it is 0.2 + 0.05 = 0.25.
    EXPECT_NEAR(b->ValuablePickupableItemChance(), 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(b->ValuablePickupableItemCostMultiplier(), 1.5f);
    EXPECT_EQ(b->LuckyCharmLevelStrategy(), level);
    b->IncreaseValuablePickupableItemChance();
    EXPECT_NEAR(b->ValuablePickupableItemChance(), 0.25f, 1e-6f);
}

TEST_F(BalanceTest, SuddenRulePercentages) {
    auto* b = Make([](BalanceManager& m) {
        m.busRandomShakeMinInterval = 10.f, m.busRandomShakeMaxInterval = 20.f;
        m.busRandomShakePassengersPercentageHit = 0.2f, m.busRandomShakePassengersKnockoutTime = 2.f;
        m.busWindowBreakMinInterval = 30.f, m.busWindowBreakMaxInterval = 60.f;
        m.stinkyChance = 0.1f, m.sandyChance = 0.2f, m.wetChance = 0.4f;
    });
    // More frequent means shorter intervals: each is multiplied by 1 - p, so 10 becomes 5 and 20
    // becomes 10. Dividing by 1 + p would give 6.67 instead.
    b->IncreaseBusRandomShakeFrequencyByPercentage(0.5f);
    EXPECT_FLOAT_EQ(b->BusRandomShakeMinInterval(), 5.f);
    EXPECT_FLOAT_EQ(b->BusRandomShakeMaxInterval(), 10.f);
    // Intensity scales both the share of passengers hit and the knockout time by 1 + p: 0.2 * 1.5
    // = 0.3 and 2 * 1.5 = 3.
    b->IncreaseBusRandomShakeIntensityByPercentage(0.5f);
    EXPECT_FLOAT_EQ(b->BusRandomShakePassengersPercentageHit(), 0.3f);
    EXPECT_FLOAT_EQ(b->BusRandomShakePassengersKnockoutTime(), 3.f);
    b->IncreaseBusWindowBreakFrequencyByPercentage(-0.5f);
    EXPECT_FLOAT_EQ(b->BusWindowBreakMinInterval(), 45.f) << "a negative percentage lengthens";
    EXPECT_FLOAT_EQ(b->BusWindowBreakMaxInterval(), 90.f);
    // The percentages are relative to the current chance, not points added to it: 0.1 * 2 = 0.2,
    // 0.2 * 1.5 = 0.3 and 0.4 * 0.75 = 0.3.
    b->IncreaseStinkyChanceByPercentage(1.f);
    b->IncreaseSandyChanceByPercentage(0.5f);
    b->IncreaseWetChanceByPercentage(-0.25f);
    EXPECT_FLOAT_EQ(b->StinkyChance(), 0.2f);
    EXPECT_NEAR(b->SandyChance(), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(b->WetChance(), 0.3f);
}

TEST_F(BalanceTest, RulesNeverTakeTheShakeOrWindowIntervalsToZero) {
    auto* b = Make([](BalanceManager& m) {
        m.busRandomShakeMinInterval = 10.f, m.busRandomShakeMaxInterval = 20.f;
        m.busWindowBreakMinInterval = 30.f, m.busWindowBreakMaxInterval = 60.f;
    });
    // The changes pile up on one manager. p = 1 gives a factor of 0 and p = 1.5 a negative one, so
    // both need the floor of 0.1; 0.9 and 0.99 then shrink intervals that already sit on it.
    for (float p : {1.f, 1.5f, 0.9f, 0.99f}) {
        b->IncreaseBusRandomShakeFrequencyByPercentage(p);
        b->IncreaseBusWindowBreakFrequencyByPercentage(p);
        for (float v : {b->BusRandomShakeMinInterval(), b->BusRandomShakeMaxInterval(), b->BusWindowBreakMinInterval(),
                        b->BusWindowBreakMaxInterval()}) {
            EXPECT_GE(v, BalanceManager::kMinEventInterval) << "p=" << p;
            EXPECT_GT(v, 0.f);
        }
        // Equality is allowed because the floor can bring both ends of the range to the same
        // value.
        EXPECT_LE(b->BusRandomShakeMinInterval(), b->BusRandomShakeMaxInterval());
    }
}

TEST_F(BalanceTest, ShippedValuesAndLuckyCharmLevelsLoad) {
    // The capture has to exist before the load, since the reader reports missing and bad fields to
    // the log while it reads.
    engine::LogCapture log;
    auto values = engine::Assets::Load<Balance::BalanceValues>("balance/default");
    ASSERT_TRUE(values);
    EXPECT_EQ(log.entries().size(), 0u) << "every shipped value is read";
    auto* b = Make([&](BalanceManager& m) { m.SetValues(*values); });
    ASSERT_TRUE(b->LuckyCharmLevelStrategy());
    auto levels = engine::Assets::ReadJson("data/goods/lucky_charm_levels.json");
    ASSERT_TRUE(levels);
    const auto& list = (*levels)["luckyCharmLevelStrategies"];
    ASSERT_GE(list.size(), 2u);
    // Compares pointers: loading the same path again in one world yields the same asset object.
    EXPECT_EQ(b->LuckyCharmLevelStrategy(),
              engine::Assets::Load<Utils::LuckyCharmLevelStrategy>(list[0].get<std::string>()))
        << "the balance starts at the first level of the list";
    // Starting from 0 also demands that the first level's number is above 0; after that the
    // numbers must strictly rise along the list.
    int previous = 0;
    for (const auto& path : list) {
        auto level = engine::Assets::Load<Utils::LuckyCharmLevelStrategy>(path.get<std::string>());
        ASSERT_TRUE(level) << path;
        EXPECT_GT(level->LevelNumber(), previous);
        previous = level->LevelNumber();
    }
    EXPECT_LT(values->initialAdditionalItemChance, values->maxAdditionalItemChance);
    EXPECT_GT(values->busRandomShakeMinInterval, 0.f);
    EXPECT_LE(values->busRandomShakeMinInterval, values->busRandomShakeMaxInterval);
    EXPECT_LE(values->busWindowBreakMinInterval, values->busWindowBreakMaxInterval);
}

// A bad value keeps its default and names the file and the value; the rest are still read
// and reach the manager under the same names.
TEST_F(BalanceTest, BadValuesKeepTheirDefaults) {
    engine::LogCapture log;
    Balance::BalanceValues v;
    // A default other than 0 shows that a rejected field is left untouched rather than reset.
    v.stinkyChance = 0.25f;
    // Five fields are bad in different ways: 3 is above the chance limit of 1, "fast" is no
    // number, 0 is under the least interval of 0.1, 1e99 passes the range but does not fit a
    // float, and 7 is no string.
    const int issues = engine::ReadFields(engine::Json::parse(R"({"stinkyChance": 3, "initialBusSpeed": "fast",
        "busRandomShakeMinInterval": 0, "maxBusSpeed": 1e99, "wetChance": 0.5, "busSpeedIncrement": 0.75,
        "luckyCharmLevelStrategy": 7})"),
                                          v, "data/balance/test.json");
    // A lower bound, because fields absent from the JSON are reported too and the test does not
    // fix whether they count.
    EXPECT_GE(issues, 5);
    for (const char* field : {"stinkyChance", "initialBusSpeed", "busRandomShakeMinInterval", "maxBusSpeed",
                              "luckyCharmLevelStrategy"})
        EXPECT_TRUE(log.Contains(std::string("data/balance/test.json: field \"") + field + "\"", engine::LogLevel::Error))
            << field;
    EXPECT_TRUE(log.Contains("field \"sandyChance\" is missing", engine::LogLevel::Warning));
    EXPECT_FLOAT_EQ(v.stinkyChance, 0.25f);
    EXPECT_FLOAT_EQ(v.initialBusSpeed, 0.f);
    EXPECT_FLOAT_EQ(v.maxBusSpeed, 0.f);
    EXPECT_TRUE(v.luckyCharmLevelStrategyPath.empty());
    EXPECT_FLOAT_EQ(v.wetChance, 0.5f);

    auto* b = Make([&](BalanceManager& m) { m.SetValues(v); });
    EXPECT_FLOAT_EQ(b->WetChance(), 0.5f);
    EXPECT_FLOAT_EQ(b->busSpeedIncrement, 0.75f);
    EXPECT_FLOAT_EQ(b->StinkyChance(), 0.25f);
    // The rejected path stayed empty, so SetValues had no level to load.
    EXPECT_FALSE(b->LuckyCharmLevelStrategy());
}

}  // namespace
