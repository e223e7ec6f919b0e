/*
 * Builds rules by kind name or from their asset files, applies them against fake managers and
 * checks the number each one shows, whom it bans and what it changes. The fixture publishes a fake
 * crowd and a fake rules manager through shared sockets, and the balance and ticket price tests
 * publish a manager of their own the same way. A test sets the range fields first, then calls
 * Apply, then reads the result, because Apply is where the random value is drawn. Equal bounds, or
 * integer bounds one apart, make that draw predictable.
 */
#include "game/bus/SuddenRule.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/bus/DoorButton.h"
#include "game/bus/rules/BalanceRule.h"
#include "game/bus/rules/BanningRule.h"
#include "game/bus/rules/RuleDoorBreak.h"
#include "game/bus/rules/RuleTicketPriceChange.h"
#include "game/bus/rules/RuleWeakerGravity.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "tests/support/FakePassengersManager.h"

using namespace engine;
using namespace SuddenRules;
using Passengers::AgeGroups;
using Passengers::Sex;
using Item = Passengers::AdditionalItems::AdditionalItem;

namespace {

// Stands in for the real manager so that the fine multiplier is the one thing a test can vary. The
// other answers are neutral zeros, false or no action, and the event has no listener here.
struct FakeRulesManager : Component, ISuddenRulesManager {
    float multiplier = 1.f;
    Event<> applied;
    float FinesMultiplier() const override { return multiplier; }
    Event<>& OnSuddenRuleApplied() override { return applied; }
    void PrepareApplyRandomRule() override {}
    int GetTotalRuleViolatorsAmount() override { return 0; }
    int GetTotalFineForRuleViolators() override { return 0; }
    bool IsPassengerRuleViolator(const Passengers::Passenger&) override { return false; }
};

// Members are destroyed in reverse order, so the world, declared first, outlives the pointers and
// the factories below it. The vector holds an owning reference to every factory made by Board, so
// an item lives until the fixture goes, however the passenger keeps it.
struct RulesTest : testing::Test {
    World world;
    testing_support::FakePassengersManager* crowd = nullptr;
    FakeRulesManager* manager = nullptr;
    std::vector<std::shared_ptr<Passengers::PassengerAdditionalItemsFactory>> factories;

    RulesTest() {
        crowd = GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
        // Assets::Shared hands out one socket per type, which is how a rule reaches this crowd
        // without being given it. The cast picks the interface part of the component, the type the
        // socket works with.
        Assets::Shared<Passengers::PassengersManagerSocket>()->Instance =
            static_cast<Passengers::IPassengersManager*>(crowd);
        manager = GameObject::Create("Rules")->AddComponent<FakeRulesManager>();
        // Must be in place before a banning rule is applied, as its fine takes the multiplier from
        // here at that moment.
        Assets::Shared<SuddenRulesManagerSocket>()->Instance = static_cast<ISuddenRulesManager*>(manager);
    }

    // A passenger aboard; its object stays inactive, so only its identity is set.
    Passengers::Passenger* Board(AgeGroups age, Sex sex, Item item = Item::None) {
        auto* o = GameObject::Create("Passenger");
        o->SetActive(false);
        auto* p = o->AddComponent<Passengers::Passenger>();
        p->SetAgeGroup(age);
        p->SetSex(sex);
        // With Item::None no factory is set at all, so the bans on boys, girls and the old are
        // tested on passengers who carry nothing.
        if (item != Item::None) {
            auto f = std::make_shared<Passengers::PassengerAdditionalItemsFactory>();
            f->additionalItemType = item;
            factories.push_back(f);
            p->SetAdditionalItemsFactory(f);
        }
        // Rules see the passengers through this list, so boarding order and removal are entirely
        // in the test's hands.
        crowd->inBus.push_back(o);
        return p;
    }
};

// Uses EXPECT because a gtest ASSERT needs a function that returns void. An unknown kind therefore
// marks the test as failed but still returns null, and callers that cast to a derived rule check
// the result themselves where they go on to loop over cases.
std::shared_ptr<SuddenRule> Made(const char* kind) {
    auto rule = SuddenRule::Make(kind);
    EXPECT_NE(rule, nullptr) << kind;
    return rule;
}

TEST_F(RulesTest, EveryRuleAssetLoadsAsItsKindWithItsTextsInEveryLocale) {
    const std::vector<std::string> files = {
        "no_beer", "no_speakers", "no_guitars", "no_chicken", "no_pickle_jars", "no_sunscreens", "no_tridents",
        "no_corn_buckets", "no_mouthwash", "no_tube_borsch", "no_teleport_remotes", "no_boys", "no_girls",
        "no_grandpas", "no_grandmas", "more_sandy", "more_stinky", "more_wet", "bus_shake_frequency",
        "bus_shake_intensity", "bus_window_break_frequency", "weaker_gravity", "ticket_price_change", "door_break"};
    // Takes the key set of the first locale, "en", as the reference. Comparing whole sets catches
    // a key absent from a translation as well as one that exists only there.
    std::set<std::string> keys;
    for (const char* locale : {"en", "zh", "zh-Hant", "ja", "ko"}) {
        auto json = Assets::ReadJson(std::string("locales/") + locale + "/SuddenRules.json");
        ASSERT_TRUE(json) << locale;
        std::set<std::string> here;
        for (const auto& e : (*json)["entries"]) {
            // An empty text stops the test, since a blank name or description would otherwise go
            // unnoticed on screen.
            ASSERT_FALSE(e["value"].get<std::string>().empty());
            here.insert(e["key"].get<std::string>());
        }
        if (keys.empty()) keys = here;
        EXPECT_EQ(here, keys) << locale << " has the same keys as the others";
    }
    int banning = 0;
    // Starts after the locale files are read, so the final count covers only what loading the rule
    // assets logs.
    LogCapture log;
    for (const std::string& f : files) {
        auto rule = SuddenRule::Load("rules/" + f);
        ASSERT_NE(rule, nullptr) << f;
        // Compares pointers, not contents: a second load has to give the very same object, so a
        // field changed on a loaded rule is seen by everyone who loads that file.
        EXPECT_EQ(SuddenRule::Load("rules/" + f), rule) << "one shared asset per file";
        EXPECT_EQ(keys.count(rule->NameKey()), 1u) << f;
        EXPECT_EQ(keys.count(rule->DescriptionKey()), 1u) << f;
        banning += rule->IsBanningRule() ? 1 : 0;
    }
    // Of the 24 files, 11 ban an item and 4 ban a group of people, which makes 15. A new banning
    // rule needs its file in the list above and this number raised.
    EXPECT_EQ(banning, 15);
    // Warnings count as failures too, so an asset that loads with a complaint does not pass.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(RulesTest, AnUnknownKindIsNoRule) {
    EXPECT_EQ(SuddenRule::Make("RuleNoSmiles"), nullptr);
}

// Runs one scenario over a table. Item bans use an adult man as carrier, because the item alone
// should decide; bans on people use passengers without an item, because age and sex should decide
// together.
TEST_F(RulesTest, EachBanningRuleCountsAndFinesOnlyWhomItBans) {
    struct Case {
        const char* kind;
        AgeGroups age;
        Sex sex;
        Item item;
    };
    const Case cases[] = {
        {"RuleNoBeer", AgeGroups::Adult, Sex::Male, Item::Beer},
        {"RuleNoSpeakers", AgeGroups::Adult, Sex::Male, Item::Speaker},
        {"RuleNoGuitars", AgeGroups::Adult, Sex::Male, Item::Guitar},
        {"RuleNoChicken", AgeGroups::Adult, Sex::Male, Item::Chicken},
        {"RuleNoPickleJars", AgeGroups::Adult, Sex::Male, Item::PicklesJar},
        {"RuleNoSunscreens", AgeGroups::Adult, Sex::Male, Item::Sunscreen},
        {"RuleNoTridents", AgeGroups::Adult, Sex::Male, Item::Trident},
        {"RuleNoCornBuckets", AgeGroups::Adult, Sex::Male, Item::CornBucket},
        {"RuleNoMouthwash", AgeGroups::Adult, Sex::Male, Item::Mouthwash},
        {"RuleNoTubeBorsch", AgeGroups::Adult, Sex::Male, Item::TubeBorsch},
        {"RuleNoTeleportRemotes", AgeGroups::Adult, Sex::Male, Item::TeleportRemote},
        {"RuleNoBoys", AgeGroups::Child, Sex::Male, Item::None},
        {"RuleNoGirls", AgeGroups::Child, Sex::Female, Item::None},
        {"RuleNoGrandpas", AgeGroups::Older, Sex::Male, Item::None},
        {"RuleNoGrandmas", AgeGroups::Older, Sex::Female, Item::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // One fixture serves the whole loop, so passengers of the previous case are still listed
        // and would spoil the counts.
        crowd->inBus.clear();
        auto rule = std::dynamic_pointer_cast<Rules::BanningRule>(Made(c.kind));
        ASSERT_TRUE(rule);
        // The upper bound is exclusive for whole numbers, so 4 to 5 can only give 4, and the
        // fixture's multiplier of 1 leaves it at 4.
        rule->minFine = 4;
        rule->maxFine = 5;
        rule->Apply();
        ASSERT_EQ(rule->Fine(), 4);
        EXPECT_EQ(rule->GetFineForRuleViolators(), 0) << "nobody aboard breaks it";

        // Two identical breakers show that the amount counts people and the fine multiplies: 2 x 4
        // = 8. With a single one, the fine per head and the total would look alike.
        auto* breaker = Board(c.age, c.sex, c.item);
        Board(c.age, c.sex, c.item);
        // Near misses: another item, or the other sex, or the adult of that sex.
        auto* other = c.item != Item::None ? Board(c.age, c.sex, Item::Baby)
                                           : Board(c.age, c.sex == Sex::Male ? Sex::Female : Sex::Male);
        // For a ban on boys the crowd is now two boys, a girl and a man. Only the first two may
        // count, which proves that neither sex nor age is enough alone.
        if (c.item == Item::None) Board(AgeGroups::Adult, c.sex);
        EXPECT_TRUE(rule->IsPassengerRuleViolator(*breaker));
        EXPECT_FALSE(rule->IsPassengerRuleViolator(*other));
        EXPECT_EQ(rule->GetRuleViolatorsAmount(), 2);
        EXPECT_EQ(rule->GetFineForRuleViolators(), 8);
        // The number shown to the player is the fine for one passenger, not the total of 8.
        EXPECT_EQ(rule->TryGetNumber(), "4");
        if (c.item != Item::None) {
            breaker->SetAdditionalItemsFactory(nullptr);  // a released item ends the violation
            EXPECT_EQ(rule->GetRuleViolatorsAmount(), 1);
        }
    }
}

// Covers how a fine comes about: a whole number is drawn, multiplied by the manager's factor and
// cut to an integer. Here 7 x 1.5 = 10.5 becomes 10.
TEST_F(RulesTest, TheFineIsDrawnBelowItsMaximumAndTruncatedAfterTheMultiplier) {
    auto rule = std::dynamic_pointer_cast<Rules::BanningRule>(Made("RuleNoBeer"));
    rule->minFine = 7;
    rule->maxFine = 7;  // an empty range gives its lower bound
    manager->multiplier = 1.5f;
    rule->Apply();
    EXPECT_EQ(rule->Fine(), 10);
    // Raising the factor after Apply must not change a fine already in force; 7 x 3 would have
    // given 21.
    manager->multiplier = 3.f;
    EXPECT_EQ(rule->Fine(), 10) << "fixed when it came into force";
    rule->minFine = 2;
    rule->maxFine = 4;
    // Back to 1, so the set below holds the bare draws; a factor of 3 would turn 2 and 3 into 6
    // and 9.
    manager->multiplier = 1.f;
    std::set<int> seen;
    // With two equally likely values, 200 draws practically cannot miss one of them, so the set
    // shows both that 2 and 3 occur and that 4 does not.
    for (int i = 0; i < 200; ++i) {
        rule->Apply();
        seen.insert(rule->Fine());
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
}

// 0.125 and 0.375 are exact in binary, so their percentages are true halves: 12.5 goes down to 12
// and 37.5 up to 38, each to the even neighbour. Plain rounding away from zero would show 13 for
// the first.
TEST(SuddenRuleNumbers, PercentagesRoundHalvesToEven) {
    struct Case {
        float p;
        const char* shown;
    };
    for (const Case& c : {Case{0.125f, "12"}, Case{0.375f, "38"}, Case{-0.2f, "-20"}, Case{0.3f, "30"}, Case{0.f, "0"}})
        EXPECT_EQ(PercentageText(c.p), c.shown) << c.p;
}

TEST_F(RulesTest, NumberStringWrapsTheNumberInItsDecorations) {
    auto rule = Made("RuleMoreWet");
    // An unchecked cast, correct only because this kind is a balance rule.
    auto* balance = static_cast<Rules::BalanceRule*>(rule.get());
    // Equal bounds fix the draw at -0.2, so the text can be compared exactly.
    balance->minPercentageChange = balance->maxPercentageChange = -0.2f;
    rule->numberCustomBeginning = "+";
    rule->numberCustomEnd = "%";
    rule->Apply();
    // The decorations are joined on as they are: "+", then "-20", then "%". The prefix does not
    // look at the sign, so a rule that can draw negative values needs a prefix that suits them.
    EXPECT_EQ(rule->TryGetNumberString(), "+-20%");
}

// Records what the balance rules ask for.
struct FakeBalance : Component, Balance::IBalanceManager {
    std::string called;
    float p = 0.f;
    float AdditionalItemChance() const override { return 0; }
    float ValuablePickupableItemChance() const override { return 0; }
    float ValuablePickupableItemCostMultiplier() const override { return 0; }
    float AggressiveChance() const override { return 0; }
    float BusSpeed() const override { return 0; }
    float StinkyChance() const override { return 0; }
    float SandyChance() const override { return 0; }
    float WetChance() const override { return 0; }
    std::shared_ptr<const Utils::LuckyCharmLevelStrategy> LuckyCharmLevelStrategy() const override { return nullptr; }
    float BusRandomShakePassengersPercentageHit() const override { return 0; }
    float BusRandomShakePassengersKnockoutTime() const override { return 0; }
    float BusRandomShakeMinInterval() const override { return 0; }
    float BusRandomShakeMaxInterval() const override { return 0; }
    float BusWindowBreakMinInterval() const override { return 0; }
    float BusWindowBreakMaxInterval() const override { return 0; }
    void IncreaseAllChances() override {}
    void IncreaseAdditionalItemChance() override {}
    void IncreaseValuablePickupableItemChance() override {}
    void IncreaseAggressiveChance() override {}
    void SetLuckyCharmLevelStrategy(std::shared_ptr<const Utils::LuckyCharmLevelStrategy>) override {}
    // The six ByPercentage setters all end here. Only the latest call is kept, so a test has to
    // look after each Apply.
    void Record(const char* what, float v) {
        called = what;
        p = v;
    }
    void IncreaseBusRandomShakeFrequencyByPercentage(float v) override { Record("shake frequency", v); }
    void IncreaseBusRandomShakeIntensityByPercentage(float v) override { Record("shake intensity", v); }
    void IncreaseBusWindowBreakFrequencyByPercentage(float v) override { Record("window breaks", v); }
    void IncreaseStinkyChanceByPercentage(float v) override { Record("stinky", v); }
    void IncreaseSandyChanceByPercentage(float v) override { Record("sandy", v); }
    void IncreaseWetChanceByPercentage(float v) override { Record("wet", v); }
};

// Every balance rule must reach exactly its own setter with the percentage it drew. A copied rule
// that still called its neighbour's setter would fail by name.
TEST_F(RulesTest, EachBalanceRuleChangesItsOwnValueAndBansNobody) {
    auto* balance = GameObject::Create("Balance")->AddComponent<FakeBalance>();
    Assets::Shared<Balance::BalanceManagerSocket>()->Instance = static_cast<Balance::IBalanceManager*>(balance);
    // A boy with beer would break two of the banning rules, so he is a strict witness that a
    // balance rule reports no violators and no fine.
    auto* aboard = Board(AgeGroups::Child, Sex::Male, Item::Beer);
    const std::pair<const char*, const char*> cases[] = {
        {"RuleMoreSandy", "sandy"},
        {"RuleMoreStinky", "stinky"},
        {"RuleMoreWet", "wet"},
        {"RuleBusRandomShakeFrequencyChange", "shake frequency"},
        {"RuleBusRandomShakeIntensityChange", "shake intensity"},
        {"RuleBusWindowBreakFrequencyChange", "window breaks"},
    };
    for (const auto& [kind, what] : cases) {
        auto rule = std::dynamic_pointer_cast<Rules::BalanceRule>(Made(kind));
        ASSERT_TRUE(rule) << kind;
        rule->minPercentageChange = 0.1f;
        rule->maxPercentageChange = 0.3f;
        // Emptied so that a rule which calls nothing fails with an empty name rather than with the
        // name left by the case before.
        balance->called.clear();
        rule->Apply();
        EXPECT_EQ(balance->called, what) << kind;
        // Exact float equality is intended: the manager must receive the stored percentage itself,
        // not one computed again.
        EXPECT_EQ(balance->p, rule->NewPercentage()) << kind;
        EXPECT_GE(rule->NewPercentage(), 0.1f);
        EXPECT_LE(rule->NewPercentage(), 0.3f);
        EXPECT_EQ(rule->GetRuleViolatorsAmount(), 0);
        EXPECT_EQ(rule->GetFineForRuleViolators(), 0);
        EXPECT_FALSE(rule->IsPassengerRuleViolator(*aboard));
    }
}

TEST_F(RulesTest, WeakerGravityMovesEachAxisTowardZeroByItsShare) {
    // Gravity is global to the physics engine, so the starting value is set here instead of
    // relying on what an earlier test left.
    Physics::SetGravity({0.f, -9.81f, 0.f});
    auto rule = std::dynamic_pointer_cast<Rules::RuleWeakerGravity>(Made("RuleWeakerGravity"));
    rule->minPercentageChange = rule->maxPercentageChange = 0.3f;
    rule->Apply();
    const Vector3 g = Physics::gravity();
    EXPECT_FLOAT_EQ(g.x, 0.f);
    // A share of 0.3 keeps 0.7 of each axis: -9.81 x 0.7 = -6.867, while the zero axis stays zero.
    // The shown number is the share taken away, 30.
    EXPECT_NEAR(g.y, -6.867f, 1e-4f);
    EXPECT_EQ(rule->TryGetNumber(), "30");
    // Put back by hand, as this test loads no scene that would do it and later tests read the same
    // global.
    Physics::SetGravity({0.f, -9.81f, 0.f});
}

// A weaker gravity lasts for the rest of its scene only; the next scene starts from the default.
TEST_F(RulesTest, GravityResetOnSceneLoad) {
    auto rule = std::dynamic_pointer_cast<Rules::RuleWeakerGravity>(Made("RuleWeakerGravity"));
    rule->minPercentageChange = rule->maxPercentageChange = 0.3f;
    rule->Apply();
    ASSERT_NEAR(Physics::gravity().y, -6.867f, 1e-4f);
    // The next scene has an empty builder, so nothing in it can set gravity; any return to the
    // default comes from the scene load itself.
    SceneManager::Register(990, "Next", [] {});
    world.LoadSceneNow(990);
    // The registration outlives the world, so the number is released for other tests.
    SceneManager::Unregister(990);
    EXPECT_EQ(Physics::gravity(), Vector3(0.f, -9.81f, 0.f));
}

// Only the ticket price has behaviour: it is stored and read back. The bills and counts exist
// because two getters return references and need an object that lives as long as the component.
struct Money : Component, Player::IMoneyManager {
    int cost = 5;
    std::map<int, Player::BillPtr> bills;
    Player::BillCounts counts;
    int TotalAmount() const override { return 0; }
    int TicketCost() const override { return cost; }
    void SetTicketCost(int v) override { cost = v; }
    const std::map<int, Player::BillPtr>& AllBills() const override { return bills; }
    int MaxBillValue() const override { return 0; }
    const Player::BillCounts& PlayerBills() const override { return counts; }
    void SetInitialBillsAmounts() override {}
    void SetMaxBillsAmounts() override {}
    void AddBillsToBag(const Player::BillList&, const LocalizedString*, const std::vector<std::string>*) override {}
    void EarnBillsToBag(const Player::BillList&, const LocalizedString*, const std::vector<std::string>*) override {}
    int DeductAmountFromBag(int, const LocalizedString*, const std::vector<std::string>*) override { return 0; }
    void AddMoneyEarned(int) override {}
    void AddBillsToKuliok(const Player::BillList&) override {}
    void DeductRuleViolatorsPenalty() override {}
    Player::BillList GetBillsFromAmount(int, bool) const override { return {}; }
    bool HasEnoughMoney(int) const override { return false; }
    bool WasMoneyGoalAchieved() const override { return false; }
    int MoneyEarnedOnRoute() const override { return 0; }
    void RenderAmount() override {}
    // The co_return makes this a coroutine that finishes at once; with an empty body the function
    // would end without returning its Routine.
    Routine PlayStealImageAnimation() override { co_return; }
};

// ApplyInitial only takes over the current price of 5 for display. Apply raises the price and then
// shows the new one: 5 + 2 = 7.
TEST_F(RulesTest, TicketPriceShowsTheCurrentPriceThenRaisesItWithinItsRange) {
    auto* money = GameObject::Create("Money")->AddComponent<Money>();
    Assets::Shared<Player::MoneyManagerSocket>()->Instance = static_cast<Player::IMoneyManager*>(money);
    auto rule = std::dynamic_pointer_cast<Rules::RuleTicketPriceChange>(Made("RuleTicketPriceChange"));
    rule->ApplyInitial();
    EXPECT_EQ(rule->TryGetNumber(), "5");
    EXPECT_EQ(money->cost, 5);
    rule->minTicketPriceIncrease = rule->maxTicketPriceIncrease = 2;
    rule->Apply();
    EXPECT_EQ(money->cost, 7);
    EXPECT_EQ(rule->TryGetNumber(), "7");
    rule->minTicketPriceIncrease = 1;
    rule->maxTicketPriceIncrease = 3;
    std::set<int> increases;
    for (int i = 0; i < 100; ++i) {
        // Each Apply builds on the price left by the last, so the price keeps climbing and only
        // the difference tells what was drawn. Bounds 1 and 3 give 1 or 2, the upper one being
        // exclusive.
        const int before = money->cost;
        rule->Apply();
        increases.insert(money->cost - before);
    }
    EXPECT_EQ(increases, (std::set<int>{1, 2}));
}

TEST_F(RulesTest, DoorBreakBreaksOneButtonOfTheScene) {
    std::vector<Bus::Doors::DoorButton*> buttons;
    for (int i = 1; i <= 3; ++i) {
        auto* b = GameObject::Create("DoorButton")->AddComponent<Bus::Doors::DoorButton>();
        // Ids 2, 4 and 6 differ from the buttons' positions 1, 2 and 3, so a rule that showed the
        // position instead of the id would be caught.
        b->orderId = i * 2;
        buttons.push_back(b);
    }
    auto rule = std::dynamic_pointer_cast<Rules::RuleDoorBreak>(Made("RuleDoorBreak"));
    // Has to come after the buttons exist and before Apply, since this is where the rule gathers
    // the scene's buttons to choose from.
    rule->FillSceneFields();
    rule->Apply();
    int broken = 0;
    // Counts over the test's own list, so a second broken button is noticed even if the rule
    // reports just one.
    for (auto* b : buttons) broken += b->IsBroken() ? 1 : 0;
    EXPECT_EQ(broken, 1);
    ASSERT_TRUE(rule->ChosenDoorButton());
    EXPECT_TRUE(rule->ChosenDoorButton()->IsBroken());
    EXPECT_EQ(rule->TryGetNumber(), std::to_string(rule->ChosenDoorButton()->OrderId()));
}

// A scene without buttons must leave the rule applied without a crash: no number to show and
// exactly one error over both calls. The log capture starts after Make, so creation is not
// counted.
TEST(RuleDoorBreak, NoButtons) {
    World world;
    auto rule = SuddenRule::Make("RuleDoorBreak");
    LogCapture log;
    rule->FillSceneFields();
    rule->Apply();
    EXPECT_EQ(rule->TryGetNumber(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
