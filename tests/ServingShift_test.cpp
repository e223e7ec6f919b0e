// A whole Suburbs day shift served by the scripted conductor through the dialogue's buttons
// and the hand cursor, as a player serves it.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/StatsManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/FileDataHandler.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/MoneyManager.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/GameContent.h"
#include "game/bus/BusUnit.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/visitors/ControllerManager.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/TestSeed.h"

namespace {

struct ServingShift : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    ServingShift() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~ServingShift() override {
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
    }
};

TEST_F(ServingShift, ADayServedThroughTheDialogueEndsWonUnlessCaughtAndItsMoneyAndTicketsAddUp) {
    // Money in the bag to count change from.
    engine::Prefs::SetInt("TotalMoney", 300);
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    auto* roll = world.FindObjectOfType<Player::TicketRoll>();
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(crowd, nullptr);
    std::map<Passengers::Passenger*, int> servedEvents;
    crowd->OnPassengerWasServed.Add([&](Passengers::Passenger* p) { ++servedEvents[p]; });
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    // Riders the conductor could not serve stay aboard without a ticket: the last stop's
    // inspector chases the conductor for them, and the catch loses the shift however far the
    // bus has come.
    bool chased = false;
    auto* inspectors = world.FindObjectOfType<Controllers::ControllerManager>();
    ASSERT_NE(inspectors, nullptr);
    inspectors->OnActivateFollowPlayer().Add([&] { chased = true; });
    h.StepFrames(2);
    const int ticketsAtStart = roll->Amount();

    const Scenes::ShiftResult result = h.RunShift(400.0);
    EXPECT_EQ(result, chased ? Scenes::ShiftResult::Lost : Scenes::ShiftResult::Won);
    EXPECT_EQ(h.report().lostEnds, chased ? 1 : 0);
    EXPECT_EQ(h.report().wonEnds, chased ? 0 : 1);

    const auto& t = conductor.tally();
    SCOPED_TRACE(testing::Message() << "interactions " << conductor.interactions() << " handed " << t.handed
                                    << " tickets " << t.tickets << " fares " << t.fares << " refused " << t.refused);
    EXPECT_GT(t.handed, 3);
    EXPECT_GT(t.fares, 2);
    EXPECT_EQ(t.servedTwice, 0);
    for (const auto& [p, n] : servedEvents) EXPECT_EQ(n, 1);
    // Every ticket handed cost the roll exactly one.
    EXPECT_EQ(ticketsAtStart - roll->Amount(), t.tickets);
    // The earnings are the cash taken less the change, and the fares of cards and passes, less
    // the skip prices, with the rewards and fines of passengers thrown out.
    EXPECT_EQ(money->MoneyEarnedOnRoute(), t.expectedEarnings - h.report().ruleFines);
    // Each paid service moved the bag by the fare exactly.
    EXPECT_GT(t.bagDeltasChecked, 0);
    EXPECT_EQ(t.wrongBagDeltas, 0);
}

// Every stop pays the conductor a reward for each rider aboard who is no scammer and holds a
// ticket: with three honest ticket holders and a scammer aboard it adds three rewards to the bag,
// outside the route's earnings.
TEST_F(ServingShift, EachStopPaysTheRewardForEveryHonestTicketHolderAboard) {
    engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(3u));
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    auto* money = world.FindObjectOfType<Player::MoneyManager>();
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
    ASSERT_TRUE(money && crowd && rules);
    rules->suddenRulesOptions.clear();  // no rule breakers, so no fines at the stops
    ASSERT_GT(money->perNonScammerAtBusStopReward, 0);
    // Subscribed before the money service, so it sees the bag before the reward.
    int honestAtStop = -1, bagBeforeReward = 0, earnedBeforeReward = 0;
    crowd->OnBusStop().Add([&] {
        honestAtStop = 0;
        for (Passengers::Passenger* p : crowd->PassengersInBusList())
            if (!p->IsScammerOrNoTicket()) ++honestAtStop;
        bagBeforeReward = money->TotalAmount();
        earnedBeforeReward = money->MoneyEarnedOnRoute();
    });
    h.StepFrames(2);
    int bagAfterReward = 0;
    crowd->OnBusStop().Add([&] { bagAfterReward = money->TotalAmount(); });

    ASSERT_TRUE(h.RunUntil([&] { return crowd->PassengersInBusList().size() >= 4 && !h.bus()->IsStopped(); }, 300.0));
    const auto aboard = crowd->PassengersInBusList();
    for (std::size_t i = 0; i < aboard.size(); ++i) {
        Passengers::Passenger* p = aboard[i];
        if (i < 3) {
            p->SetPaymentType(Passengers::PaymentTypes::Cash);
            p->SetHasPaid(true);
            p->SetGotTicket(true);
        } else {
            p->SetPaymentType(Passengers::PaymentTypes::None);
        }
    }
    const std::size_t stops = h.report().stops.size();
    ASSERT_TRUE(h.RunUntil([&] { return h.report().stops.size() > stops; }, 120.0));
    EXPECT_EQ(honestAtStop, 3);
    EXPECT_EQ(bagAfterReward - bagBeforeReward, 3 * money->perNonScammerAtBusStopReward);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), earnedBeforeReward) << "not route earnings";
}

// A save from a player who has done everything a great many times: the counters it holds are at
// the most an int holds. A served shift counts stops, passengers, tickets and earnings on top;
// each stays at its maximum, in play and in the file written at the shift's end, and none wraps
// round to a negative count (the earnings may come down again by the change given).
TEST_F(ServingShift, CountersSavedAtTheirMaximumStayThereThroughAServedShift) {
    engine::Prefs::SetInt("TotalMoney", 300);
    DataPersistance::FileDataHandler file(engine::DataPath::Get().string(), Scenes::kSaveFileName, Scenes::kSaveEncrypted);
    {
        DataPersistance::GameData saved;
        for (const char* key : Stats::StatsManager::Keys()) saved.TrackedStats[key] = INT_MAX;
        file.Save(saved);
        engine::BackgroundWriter::Drain();
    }
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    h.StepFrames(2);
    Stats::IStatsManager* stats = engine::Assets::Shared<Stats::StatsManagerSocket>()->Instance.get();
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->StopsVisited(), INT_MAX) << "the save is read";

    // Won or lost to the last stop's inspector, the end of the shift grades and saves it.
    ASSERT_NE(h.RunShift(400.0), Scenes::ShiftResult::Going);
    ASSERT_GT(conductor.tally().tickets, 0) << "the shift counted something";
    EXPECT_EQ(stats->StopsVisited(), INT_MAX);
    EXPECT_EQ(stats->PassengersServed(), INT_MAX);
    EXPECT_EQ(stats->TicketsIssued(), INT_MAX);
    EXPECT_GT(stats->MoneyEarned(), INT_MAX - 1000);
    engine::BackgroundWriter::Drain();
    auto after = file.Load();
    ASSERT_TRUE(after) << "the ended shift saved";
    for (const char* key : Stats::StatsManager::Keys()) {
        int value = 0;
        EXPECT_TRUE(after->TrackedStats.TryGetValue(key, value)) << key;
        EXPECT_GT(value, INT_MAX - 1000) << key;
    }
}

}  // namespace
