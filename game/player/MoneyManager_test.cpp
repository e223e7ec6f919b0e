/*
 * Checks the money model against a frame scene built for each test: how amounts split into
 * banknotes, how payments take from the bag and give change, and how earnings, pockets, labels,
 * statistics and saved values follow. The fixture owns the world, and Build fills the scene and
 * points money at its manager; the helpers that turn values into banknotes go through money, so
 * they need Build first. Preferences and the passengers fake are put in place before Build,
 * because the scene picks them up while starting, whereas the rules and statistics fakes are
 * plugged into their sockets afterwards. Tests step the world by hand to move time on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/KuliokUnit.h"
#include "game/player/MoneyActionDescription.h"
#include "game/player/MoneyManager.h"
#include "tests/support/FakePassengersManager.h"
#include "tests/support/FakeStatsManager.h"
#include "tests/support/FrameScene.h"

using Player::BillList;
using Player::BillPtr;
using Player::MoneyManager;

namespace {

// ---- stand-ins for the services the money model calls ------------------------------------------

struct FakePassengers : testing_support::FakePassengersManager {
    // A fixed day keeps the fake independent of the machine's clock.
    FakePassengers() { today = engine::DateTime(2024, 3, 5); }
};

// Rules service whose answers are plain fields, so a test can change the fine between two calls on
// the same manager. The multiplier stays at 1, which leaves a fine at the number the test set.
struct FakeRules : engine::Component, SuddenRules::ISuddenRulesManager {
    engine::Event<> applied;
    int fine = 0;
    int violators = 0;
    float FinesMultiplier() const override { return 1.f; }
    engine::Event<>& OnSuddenRuleApplied() override { return applied; }
    void PrepareApplyRandomRule() override {}
    int GetTotalRuleViolatorsAmount() override { return violators; }
    int GetTotalFineForRuleViolators() override { return fine; }
    bool IsPassengerRuleViolator(const Passengers::Passenger&) override { return false; }
};

using FakeStats = testing_support::FakeStatsManager;

// ---- fixture ------------------------------------------------------------------------------------

struct MoneyTest : testing::Test {
    // Declared first, so it exists before the constructor writes preferences and is destroyed
    // after the other members.
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;
    MoneyManager* money = nullptr;

    // Every test starts with no saved money. A test that needs savings overwrites the value before
    // it calls Build, as the goal test does with 500.
    MoneyTest() {
        engine::Prefs::SetInt("firstAddMoney", 1);
        engine::Prefs::SetInt("TotalMoney", 0);
    }
    // Ends the world while the scene handles and the folder still exist. Left to member order, s
    // would be destroyed before the world, since it is declared after it.
    ~MoneyTest() override { world.reset(); }

    // Must run before money or the scene members are used. The stepped frame lets the components
    // do their first-frame work, so the tests see a scene that has already started.
    void Build(Scenes::FrameSceneOptions o = {}) {
        s = Scenes::BuildFrameScene(o);
        money = s.moneyManager.get();
        world->StepFrames(1);
    }
    // Gives the manager's own banknote object for a value. The value has to be one the manager
    // lists, because at() does not create missing entries.
    BillPtr Bill(int value) const { return money->AllBills().at(value); }
    BillList Bills(std::initializer_list<int> values) const {
        BillList out;
        for (int v : values) out.push_back(Bill(v));
        return out;
    }
    std::vector<int> Values(const BillList& bills) const {
        std::vector<int> out;
        for (const auto& b : bills) out.push_back(b->Value());
        return out;
    }
    // The manager's count for a denomination; Pocket reads the same number from the bag's side,
    // and comparing the two shows whether they are in step.
    int Count(int value) const { return money->PlayerBills().Get(Bill(value)); }
    int Pocket(int value) const {
        for (const auto& p : s.pockets)
            if (p->Bill()->Value() == value) return p->Amount();
        // Tells a denomination without a pocket apart from an empty pocket, which gives 0.
        return -1;
    }
    // The denominations limited to `values` (registered afresh, bag emptied).
    void UseDenominations(std::initializer_list<int> values) {
        // The outer loop runs over the manager's entries, so their order is kept whatever order
        // the values are passed in. A value listed twice would register its entry twice.
        std::vector<Player::BillsAmount> keep;
        for (const auto& ba : money->initialAmounts)
            for (int v : values)
                if (ba.Bill->Value() == v) keep.push_back(ba);
        money->initialAmounts = keep;
        // Needed after the list changes: narrowing initialAmounts alone would leave the earlier
        // registration and the bag as they were.
        money->SetAmountValue(0);
    }
};

// ---- splitting ----------------------------------------------------------------------------------

TEST_F(MoneyTest, SplitTakesOneOfEachDenominationPerPass) {
    Build();
    UseDenominations({20, 10, 5, 1});
    // The first pass takes 20, 10, 5 and 1, which is 36. Of the 4 left only the 1 fits, so four
    // more passes add a 1 each, making eight banknotes rather than two 20s.
    EXPECT_EQ(Values(money->GetBillsFromAmount(40, false)), (std::vector<int>{20, 10, 5, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Values(money->GetBillsFromAmount(40, true)), Values(money->GetBillsFromAmount(40, false)))
        << "randomize changes nothing";
}

TEST_F(MoneyTest, WithAOneEveryWholeAmountSplitsExactly) {
    Build();
    // Opened after Build, so that only warnings from the splits are counted.
    engine::LogCapture log;
    // The amounts cover a single banknote, several passes and an exact full set: 186 is 100 + 50 +
    // 20 + 10 + 5 + 1, one of each. For 37 the first pass gives 36 and a second adds the last 1.
    for (int amount : {1, 37, 40, 99, 186, 1234}) {
        int sum = 0;
        for (const auto& b : money->GetBillsFromAmount(amount, false)) sum += b->Value();
        EXPECT_EQ(sum, amount);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(MoneyTest, SplitWithoutAOneDropsTheRemainderWithAWarning) {
    Build();
    UseDenominations({10, 5});
    struct Case {
        int amount;
        std::vector<int> bills;
        const char* warning;
    };
    // From 12 the 10 is taken and the 2 left is smaller than a 5, so it is reported and dropped.
    // For 3 nothing fits and the whole amount is reported. Zero and negative amounts give an empty
    // list silently, and 15 comes out even.
    for (const Case& c : {Case{12, {10}, "Không thể chia nhỏ số tiền còn lại: 2"},
                          Case{3, {}, "Không thể chia nhỏ số tiền còn lại: 3"}, Case{0, {}, nullptr},
                          Case{-5, {}, nullptr}, Case{15, {10, 5}, nullptr}}) {
        // A capture per case keeps one case's warning from counting in the next.
        engine::LogCapture log;
        EXPECT_EQ(Values(money->GetBillsFromAmount(c.amount, false)), c.bills) << c.amount;
        if (c.warning) EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.amount;
        else EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << c.amount;
    }
}

TEST_F(MoneyTest, NoDenominationsGiveNoBanknotes) {
    Scenes::FrameSceneOptions o;
    o.isTutorial = true;  // nothing registers the denominations
    Build(o);
    EXPECT_TRUE(money->GetBillsFromAmount(40, false).empty());
    EXPECT_EQ(money->MaxBillValue(), 0);
    // Filling the bag works without registered denominations: five of each of the six banknotes
    // make 5 * 186 = 930.
    money->SetMaxBillsAmounts();
    EXPECT_EQ(money->TotalAmount(), 5 * (100 + 50 + 20 + 10 + 5 + 1));
    EXPECT_EQ(Pocket(50), 5);
}

// ---- paying -------------------------------------------------------------------------------------

TEST_F(MoneyTest, PayingBreaksTheLargestBanknoteAndGivesChange) {
    Build();
    money->AddBillsToBag(Bills({100, 10, 10}));
    ASSERT_EQ(money->TotalAmount(), 120);
    // The 100 alone covers the 15, so it is taken and the two 10s are left alone. The change is
    // 100 - 15 = 85, split into 50, 20, 10 and 5, which brings the bag to 20 + 85 = 105.
    EXPECT_EQ(money->DeductAmountFromBag(15), 15);
    EXPECT_EQ(money->TotalAmount(), 105);
    EXPECT_EQ(Count(100), 0);
    EXPECT_EQ(Count(50), 1);
    EXPECT_EQ(Count(20), 1);
    EXPECT_EQ(Count(10), 3) << "the two 10s stay and a third comes back as change";
    EXPECT_EQ(Count(5), 1);
    EXPECT_EQ(Count(1), 0);
    // Both the payment and the change have to reach the pockets, not just the manager's count.
    for (int v : {100, 50, 20, 10, 5, 1}) EXPECT_EQ(Pocket(v), Count(v)) << v;
    EXPECT_EQ(s.deductionLabel->text(), "<color=red>-</color>15");
}

TEST_F(MoneyTest, PayingTheWholeBagLeavesItEmptyWithoutChange) {
    Build();
    money->AddBillsToBag(Bills({50, 20, 5}));
    EXPECT_EQ(money->DeductAmountFromBag(75), 75);
    EXPECT_EQ(money->TotalAmount(), 0);
    for (int v : {100, 50, 20, 10, 5, 1}) EXPECT_EQ(Pocket(v), 0) << v;
}

TEST_F(MoneyTest, PayingZeroDoesNothing) {
    Build();
    money->AddBillsToBag(Bills({10}));
    // A marker text shows whether the label was written at all; an empty label could not tell
    // that.
    s.deductionLabel->SetText("before");
    EXPECT_EQ(money->DeductAmountFromBag(0), 0);
    EXPECT_EQ(s.deductionLabel->text(), "before");
    EXPECT_FALSE(s.deductionLabel->GetComponent<engine::Animator>()->IsTriggerSet("Appear"));
    EXPECT_EQ(money->TotalAmount(), 10);
}

TEST_F(MoneyTest, PayingMoreThanTheBagHoldsTakesWhatItHolds) {
    Build();
    // The earnings are set apart from the bag's contents, so the test can see which amount is
    // subtracted from them. The payment asks for 15 but finds 8, and the earnings drop by the 8
    // taken: 20 - 8 = 12. The return value and the label show 8 as well.
    money->AddMoneyEarned(20);
    money->AddBillsToBag(Bills({5, 1, 1, 1}));
    ASSERT_EQ(money->TotalAmount(), 8);
    EXPECT_EQ(money->DeductAmountFromBag(15), 8);
    EXPECT_EQ(money->TotalAmount(), 0);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 12);
    EXPECT_EQ(s.deductionLabel->text(), "<color=red>-</color>8");
    for (int v : {100, 50, 20, 10, 5, 1}) EXPECT_EQ(Pocket(v), 0) << v;
}

TEST_F(MoneyTest, ShopPaymentTouchesNeitherEarningsNorTheFlash) {
    Build();
    money->AddMoneyEarned(20);
    money->AddBillsToBag(Bills({20, 5}));
    s.deductionLabel->SetText("before");
    // Shop payments change the bag like other payments, 25 - 7 = 18, but keep the route's earnings
    // at 20 and the deduction label unwritten. Asking for 50 next takes the remaining 18 and
    // returns that, so a caller has to use the result rather than the price.
    EXPECT_EQ(money->DeductAmountFromBagForShop(7), 7);
    EXPECT_EQ(money->TotalAmount(), 18);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 20);
    EXPECT_EQ(s.deductionLabel->text(), "before");
    EXPECT_EQ(money->DeductAmountFromBagForShop(50), 18);
    EXPECT_EQ(money->TotalAmount(), 0);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 20);
}

TEST_F(MoneyTest, RuleBreakersFineIsPaidOutOfTheBag) {
    Build();
    auto* rules = engine::GameObject::Create("Rules")->AddComponent<FakeRules>();
    // The cast picks the interface part of the object, which also derives from Component. The
    // manager reads the socket when the penalty is deducted, so plugging it in after Build is
    // early enough.
    s.suddenRulesManagerSocket->Instance = static_cast<SuddenRules::ISuddenRulesManager*>(rules);
    money->AddBillsToBag(Bills({20}));
    // A fine of 0 has to leave the bag at 20; the fine of 7 then brings it to 13.
    rules->fine = 0;
    money->DeductRuleViolatorsPenalty();
    EXPECT_EQ(money->TotalAmount(), 20);
    rules->fine = 7;
    money->DeductRuleViolatorsPenalty();
    EXPECT_EQ(money->TotalAmount(), 13);
}

// ---- earnings, goal and money line --------------------------------------------------------------

TEST_F(MoneyTest, EarningsNeverGoBelowZero) {
    Build();
    auto* gm = s.gameManager.get();
    gm->startMoney = 3.f;
    money->AddMoneyEarned(5);
    // A loss larger than the earnings stops them at 0, while the day's money is expected to go
    // below zero, to -3.
    money->AddMoneyEarned(-8);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 0);
    EXPECT_FLOAT_EQ(gm->dayMoney, -3.f);
}

TEST_F(MoneyTest, EarnedBanknotesGoToTheBagAndTheEarnings) {
    Build();
    // Earning does two things at once, filling the bag and raising the earnings; the later
    // AddBillsToBag does just the first, so the earnings stay at 15 while the bag grows to 35.
    money->EarnBillsToBag(Bills({10, 5}));
    EXPECT_EQ(money->TotalAmount(), 15);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 15);
    EXPECT_FLOAT_EQ(s.gameManager->dayMoney, 15.f);
    EXPECT_EQ(s.additionLabel->text(), "<color=green>+15</color>");
    EXPECT_TRUE(s.additionLabel->GetComponent<engine::Animator>()->IsTriggerSet("Appear"));
    money->AddBillsToBag(Bills({20}));
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 15) << "added banknotes are not earnings";
}

TEST_F(MoneyTest, GoalIsMeasuredOnTheEarningsNotOnTheSavings) {
    // Saved before Build, which loads it into the bag. With 500 in the bag and a goal of 100, a
    // check on the bag's total would pass at once; the goal is met only when the earnings reach
    // it.
    engine::Prefs::SetInt("TotalMoney", 500);
    Build();
    ASSERT_EQ(money->TotalAmount(), 500);
    money->AddMoneyEarned(40);
    EXPECT_FALSE(money->WasMoneyGoalAchieved());
    EXPECT_EQ(s.moneyLabel->text(), "<color=#FF3B00>40</color>/<color=#1A7D1A>100</color>");
    // Reaching the goal exactly, 40 + 60 = 100, counts as achieved and changes the colour of the
    // first number.
    money->AddMoneyEarned(60);
    EXPECT_TRUE(money->WasMoneyGoalAchieved());
    EXPECT_EQ(s.moneyLabel->text(), "<color=#00D40A>100</color>/<color=#1A7D1A>100</color>");
}

TEST_F(MoneyTest, NoGoalHidesThePanelAndIsAlwaysMet) {
    Scenes::FrameSceneOptions o;
    o.routeMoneyGoal = -1;
    Build(o);
    EXPECT_FALSE(s.moneyGoalPanel->activeSelf());
    EXPECT_TRUE(money->WasMoneyGoalAchieved());
}

TEST_F(MoneyTest, StatisticsFollowEarningsAndTheBag) {
    Build();
    auto* stats = engine::GameObject::Create("Stats")->AddComponent<FakeStats>();
    s.statsManagerSocket->Instance = static_cast<Stats::IStatsManager*>(stats);
    money->EarnBillsToBag(Bills({50}));
    money->AddBillsToBag(Bills({20}));
    // The bag peaks at 50 + 20 = 70 before this payment and the route's earnings at 50, and both
    // records keep their peaks. The lifetime figure falls with the payment, 50 - 30 = 20.
    money->DeductAmountFromBag(30);
    EXPECT_EQ(stats->Get("MoneyEarned"), 20) << "a payment lowers the lifetime earnings";
    EXPECT_EQ(stats->Get("MostMoneyEarnedOnARoute"), 50);
    EXPECT_EQ(stats->Get("MostMoneyHeld"), 70);
}

// ---- bag in step, ticket price, per-stop reward, steal flash ------------------------------------

TEST_F(MoneyTest, BanknotesTakenByHandLeaveTheCount) {
    Build();
    money->AddBillsToBag(Bills({10, 10}));
    Player::BagPocket* ten = nullptr;
    for (const auto& p : s.pockets)
        if (p->Bill()->Value() == 10) ten = p.get();
    ASSERT_NE(ten, nullptr);
    int taken = 0;
    ten->ItemTaken.Add([&](const BillList& bills) { taken += static_cast<int>(bills.size()); });
    // Takes from the pocket directly, going round the manager, which has to follow the change by
    // itself. AddToPockets below tests the same in the other direction: 10 + 10 + 5 = 25.
    ten->TakeOneBill();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(Count(10), 1);
    EXPECT_EQ(money->TotalAmount(), 10);
    s.bag->AddToPockets(Bills({10, 5}));
    EXPECT_EQ(money->TotalAmount(), 25);
}

TEST_F(MoneyTest, StoredTicketPriceReplacesTheScenePriceUnlessZero) {
    for (int stored : {0, 7}) {
        // The old world is destroyed before the next is made. Assigning the new one straight away
        // would construct it while the old one still existed.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Prefs::SetInt("TicketPrice", stored);
        Build();
        // A stored 0 means no stored price, so the scene's 5 stays; a stored 7 replaces it.
        EXPECT_EQ(money->TicketCost(), stored == 0 ? 5 : 7);
    }
}

TEST_F(MoneyTest, PerStopRewardStaysSubscribedOncePerScene) {
    auto* passengers = engine::GameObject::Create("Passengers")->AddComponent<FakePassengers>();
    // Set before Build because the subscription is made while the scene starts.
    engine::Assets::Shared<Passengers::PassengersManagerSocket>()->Instance =
        static_cast<Passengers::IPassengersManager*>(passengers);
    Build();
    EXPECT_EQ(passengers->busStop.Count(), 1);
    // Restarting twice would leave three handlers if each restart subscribed without regard to the
    // earlier one, and each stop would then pay three times.
    money->RestartLevel();
    money->RestartLevel();
    EXPECT_EQ(passengers->busStop.Count(), 1) << "the night shift in the same scene pays once per stop";
    passengers->busStop.Raise();
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 0) << "the reward is not earnings";
}

TEST_F(MoneyTest, ASecondStealDuringTheFlashPlaysNoSecondFlash) {
    Build();
    money->AddBillsToBag(Bills({20}));
    // The coroutines run on a component of their own, as the thief's would, and not on the
    // manager.
    auto* thief = engine::GameObject::Create("Thief")->AddComponent<engine::Component>();
    money->DeductAmountFromBag(5);
    auto first = thief->StartCoroutine(money->PlayStealImageAnimation());
    EXPECT_TRUE(first);
    EXPECT_TRUE(money->StealAnimationPlaying());
    world->StepSeconds(0.5f);
    money->DeductAmountFromBag(5);
    thief->StartCoroutine(money->PlayStealImageAnimation());
    EXPECT_EQ(money->TotalAmount(), 10);
    // This is 2.1 seconds after the first flash began but 1.6 after the second call. The flag is
    // down by now because the second call left the first timer alone, though its payment still
    // counted.
    world->StepSeconds(1.6f);
    EXPECT_FALSE(money->StealAnimationPlaying()) << "the timer was not lengthened";
    world->StepSeconds(1.5f);
    EXPECT_FALSE(money->stealImage->gameObject().activeSelf());
}

TEST_F(MoneyTest, PaperBagCountsItsBanknotes) {
    Build();
    money->AddBillsToKuliok(Bills({10, 10, 5}));
    // The same content seen two ways: three single banknotes, but two entries because the 10s
    // share one.
    EXPECT_EQ(s.kuliok->GetBillsList().size(), 3u);
    EXPECT_EQ(s.kuliok->Bills().size(), 2u);
    EXPECT_EQ(s.kuliok->TotalAmount(), 25);
    EXPECT_EQ(money->TotalAmount(), 0) << "the paper bag is not the bag";
}

TEST_F(MoneyTest, ActionLinesKeepToTheirLimitAndCarryTheirNumbers) {
    Build();
    // The factory builds a line with its label as a child. The {0} in the label's text is where
    // the first number goes, so "5" gives "+5$".
    engine::Prefabs::Register("MoneyActionLine", [] {
        auto* go = engine::GameObject::Create("MoneyActionLine");
        auto* line = go->AddComponent<Player::MoneyActionDescription>();
        auto* label = engine::GameObject::Create("Text", &go->transform())->AddComponent<engine::Label>();
        label->SetText("+{0}$");
        line->descriptionTMP = label;
        line->disappearTime = 1.f;
        return go;
    });
    money->moneyActionDescriptionPrefab = engine::Prefab::Named("MoneyActionLine");
    money->moneyActionsLimit = 2;
    const engine::LocalizedString description{"money", "earned"};
    const std::vector<std::string> numbers{"5"};
    // Three additions against a limit of 2 leave two lines, and the last one in the list is the
    // newest.
    for (int i = 0; i < 3; ++i) money->AddBillsToBag(Bills({5}), &description, &numbers);
    ASSERT_EQ(money->MoneyActionDescriptions().size(), 2u);
    auto* newest = money->MoneyActionDescriptions().back().get();
    EXPECT_EQ(newest->descriptionTMP->text(), "+5$");
    EXPECT_TRUE(newest->WithNumbers());
    money->AddBillsToBag(Bills({5}));
    EXPECT_EQ(money->MoneyActionDescriptions().size(), 2u) << "no description, no line";
    // Longer than the line's 1 second, so both lines are gone, while the four 5s stay in the bag
    // as 20.
    world->StepSeconds(1.5f);
    EXPECT_TRUE(money->MoneyActionDescriptions().empty()) << "the lines go after their time";
    EXPECT_EQ(money->TotalAmount(), 20);
}

}  // namespace
