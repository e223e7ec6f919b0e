// A whole Suburbs day shift served by the scripted conductor through the dialogue's buttons
// and the hand cursor, as a player serves it.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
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
#include "game/scenes/pieces/RouteServicePieces.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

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

TEST_F(ServingShift, ADayServedThroughTheDialogueIsWonAndItsMoneyAndTicketsAddUp) {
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
    h.StepFrames(2);
    const int ticketsAtStart = roll->Amount();

    EXPECT_EQ(h.RunShift(400.0), Scenes::ShiftResult::Won);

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

    EXPECT_EQ(h.RunShift(400.0), Scenes::ShiftResult::Won);
    ASSERT_GT(conductor.tally().tickets, 0) << "the shift counted something";
    EXPECT_EQ(stats->StopsVisited(), INT_MAX);
    EXPECT_EQ(stats->PassengersServed(), INT_MAX);
    EXPECT_EQ(stats->TicketsIssued(), INT_MAX);
    EXPECT_GT(stats->MoneyEarned(), INT_MAX - 1000);
    engine::BackgroundWriter::Drain();
    auto after = file.Load();
    ASSERT_TRUE(after) << "the won shift saved";
    for (const char* key : Stats::StatsManager::Keys()) {
        int value = 0;
        EXPECT_TRUE(after->TrackedStats.TryGetValue(key, value)) << key;
        EXPECT_GT(value, INT_MAX - 1000) << key;
    }
}

}  // namespace
