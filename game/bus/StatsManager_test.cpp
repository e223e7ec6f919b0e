/*
 * Exercises the statistics mostly through the socket's interface, as the rest of the game reaches
 * them, and compares the results with the map behind it. The fixture's tests run one component in
 * a bare world and hand it save records directly. The last test builds two scenes with a save
 * manager and checks that counts pass from one to the other.
 */
#include "game/bus/StatsManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/frame/GameData.h"

using namespace engine;
using Stats::StatsManager;

namespace {

// Each test gets a fresh world, socket and component, so no count carries over between tests.
struct StatsTest : testing::Test {
    World world;
    std::shared_ptr<Stats::StatsManagerSocket> socket = std::make_shared<Stats::StatsManagerSocket>();
    StatsManager* stats = nullptr;

    StatsTest() {
        auto* o = GameObject::Create("Stats");
        // The object stays inactive until the socket is assigned, because Awake registers the
        // component only if it finds a socket.
        o->SetActive(false);
        stats = o->AddComponent<StatsManager>();
        stats->statsManagerSocket = socket;
        o->SetActive(true);
    }
};

TEST_F(StatsTest, RegistersAndStartsEveryKeyAtZero) {
    EXPECT_EQ(socket->Instance.get(), static_cast<Stats::IStatsManager*>(stats));
    ASSERT_EQ(stats->TrackedStats().size(), 26u);
    for (const char* key : StatsManager::Keys()) EXPECT_EQ(stats->TrackedStats().at(key), 0) << key;
}

// Runs the same writes on all three records and on three counters, so the two rules are compared
// on equal terms.
TEST_F(StatsTest, RecordsKeepOnlyAGreaterValueCountersStoreWhatIsWritten) {
    struct Case {
        const char* key;
        int (Stats::IStatsManager::*get)() const;
        void (Stats::IStatsManager::*set)(int);
        bool record;
    };
    using I = Stats::IStatsManager;
    const Case cases[] = {
        {"MaxPassengersOnBoard", &I::MaxPassengersOnBoard, &I::SetMaxPassengersOnBoard, true},
        {"MostMoneyEarnedOnARoute", &I::MostMoneyEarnedOnARoute, &I::SetMostMoneyEarnedOnARoute, true},
        {"MostMoneyHeld", &I::MostMoneyHeld, &I::SetMostMoneyHeld, true},
        {"MoneyEarned", &I::MoneyEarned, &I::SetMoneyEarned, false},
        {"StopsVisited", &I::StopsVisited, &I::SetStopsVisited, false},
        {"PassengersUnpierced", &I::PassengersUnpierced, &I::SetPassengersUnpierced, false},
    };
    Stats::IStatsManager& s = *socket->Instance;
    for (const Case& c : cases) {
        (s.*c.set)(15);
        (s.*c.set)(12);
        // After 15 and then 12, a record still holds 15 while a counter has dropped to 12.
        EXPECT_EQ((s.*c.get)(), c.record ? 15 : 12) << c.key;
        (s.*c.set)(16);
        // 16 beats both stored values, so records and counters agree again.
        EXPECT_EQ((s.*c.get)(), 16) << c.key;
        EXPECT_EQ(stats->TrackedStats().at(c.key), 16) << c.key << " is read and written under its own key";
    }
}

// Earnings go 0, 20, 15 as the caller writes back a lower sum; the record is offered 20 and then
// 15 and stays at 20.
TEST_F(StatsTest, ANegativeEarningsChangeLowersTheCounterNotTheRecord) {
    Stats::IStatsManager& s = *socket->Instance;
    s.SetMoneyEarned(s.MoneyEarned() + 20);
    s.SetMostMoneyEarnedOnARoute(20);
    s.SetMoneyEarned(s.MoneyEarned() - 5);
    s.SetMostMoneyEarnedOnARoute(15);
    EXPECT_EQ(s.MoneyEarned(), 15);
    EXPECT_EQ(s.MostMoneyEarnedOnARoute(), 20);
}

TEST_F(StatsTest, EachPropertyReachesItsOwnKey) {
    Stats::IStatsManager& s = *socket->Instance;
    // Write a distinct value through every setter; each key then holds its own.
    s.SetRoutesCompleted(1);
    s.SetStopsVisited(2);
    s.SetPassengersServed(3);
    s.SetMoneyEarned(4);
    s.SetTicketsIssued(5);
    s.SetTicketsIssuedToScammers(6);
    s.SetTicketInspectorsMet(7);
    s.SetTicketInspectorsSentAway(8);
    s.SetGoodsBought(9);
    s.SetFightsStarted(10);
    s.SetFightsWon(11);
    s.SetPassengersEjected(12);
    s.SetInnocentPassengersEjected(13);
    s.SetValuablesStolen(14);
    s.SetMaxPassengersOnBoard(15);
    s.SetMostMoneyEarnedOnARoute(16);
    s.SetMostMoneyHeld(17);
    s.SetSodaBottlesCaught(18);
    s.SetChickensCaught(19);
    s.SetPicklesCollected(20);
    s.SetPassengersPerfumed(21);
    s.SetSpillsCleaned(22);
    s.SetPassengersWiped(23);
    s.SetBeachBallsCollected(24);
    s.SetHotCornsCollected(25);
    s.SetPassengersUnpierced(26);
    // The setters above run in the order of Keys(), so the expected value is the key's place in
    // the list, counted from 1. Moving a key in the list means moving its setter here too. Two
    // properties sharing a key would leave one key at the wrong value.
    int n = 1;
    for (const char* key : StatsManager::Keys()) EXPECT_EQ(stats->TrackedStats().at(key), n++) << key;
    EXPECT_EQ(stats->TrackedStats().size(), 26u);
}

TEST_F(StatsTest, LoadCopiesTheKeysItHoldsAndSaveKeepsForeignKeys) {
    stats->SetChickensCaught(4);
    DataPersistance::GameData data;
    data.TrackedStats["StopsVisited"] = 30;
    data.TrackedStats["MostMoneyHeld"] = 7;  // a load is not an offer: a lower record is taken too
    data.TrackedStats["OldCounter"] = 9;
    // Set before the load, so that the saved 7 has a higher record to replace.
    stats->SetMostMoneyHeld(50);
    stats->LoadData(data);
    EXPECT_EQ(stats->StopsVisited(), 30);
    EXPECT_EQ(stats->MostMoneyHeld(), 7);
    EXPECT_EQ(stats->ChickensCaught(), 4) << "a key the record lacks keeps its value";
    // Loading walks the component's own keys, so an unknown name in the record never enters the
    // map.
    EXPECT_EQ(stats->TrackedStats().count("OldCounter"), 0u);

    stats->SetStopsVisited(31);
    stats->SaveData(data);
    // The 26 known keys plus OldCounter make 27; StopsVisited and MostMoneyHeld were there already
    // and are overwritten, not added.
    EXPECT_EQ(data.TrackedStats.Count(), 27);
    EXPECT_EQ(data.TrackedStats["StopsVisited"], 31);
    EXPECT_EQ(data.TrackedStats["ChickensCaught"], 4);
    EXPECT_EQ(data.TrackedStats["OldCounter"], 9);
}

TEST(StatsCounters, AddingHoldsACounterBetweenZeroAndTheLargestInt) {
    struct Case {
        int value, amount, sum;
    };
    // Sums past either end stop at the limit: INT_MAX + 1 stays INT_MAX, and 2 - 5 gives 0 instead
    // of -3. The INT_MAX and INT_MIN amounts would overflow a plain int addition or come close to
    // it.
    const Case cases[] = {
        {3, 4, 7}, {INT_MAX - 1, 1, INT_MAX}, {INT_MAX, 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
        {20, -5, 15}, {2, -5, 0}, {0, INT_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Stats::Added(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}

// A stored count below 0 is none the game can have made; the largest int is kept as it stands.
TEST_F(StatsTest, LoadKeepsStoredCountsInTheRangeTheyGrowIn) {
    DataPersistance::GameData data;
    data.TrackedStats["StopsVisited"] = INT_MAX;
    data.TrackedStats["FightsWon"] = -2147483646;
    // Capturing starts before the load, which is when the warning is logged.
    LogCapture log;
    stats->LoadData(data);
    EXPECT_EQ(stats->StopsVisited(), INT_MAX);
    EXPECT_EQ(stats->FightsWon(), 0);
    EXPECT_TRUE(log.Contains("FightsWon", LogLevel::Warning));
}

// What a scene counted after its last save is still there in the next scene.
TEST(Stats, SurviveSceneChange) {
    constexpr int kRouteScene = 42, kHubScene = 43;
    ScopedDataFolder folder;
    World world;
    // Both scenes take their sockets from the shared assets, so the hub's components register
    // where the route's did.
    auto saveSocket = Assets::Shared<DataPersistance::DataPersistanceManagerSocket>();
    auto statsSocket = Assets::Shared<Stats::StatsManagerSocket>();
    auto build = [&](bool withLoader) {
        BuildScope scope;
        auto* save = GameObject::Create("Save")->AddComponent<DataPersistance::DataPersistanceManager>();
        save->dataPersistanceManagerSocket = saveSocket;
        save->fileName = "progress.save";
        GameObject::Create("Stats")->AddComponent<StatsManager>()->statsManagerSocket = statsSocket;
        // Only the route scene gets a loader, since it is the one that is left.
        if (withLoader)
            GameObject::Create("Loader")->AddComponent<Utils::AsyncLoader>()->dataPersistanceManagerSocket = saveSocket;
    };
    SceneManager::Register(kRouteScene, "Route", [&] { build(true); });
    SceneManager::Register(kHubScene, "Hub", [&] { build(false); });
    world.LoadSceneNow(kRouteScene);
    world.Step(1.f / 60.f);
    // This reference belongs to the route scene's component, so the checks after the change go
    // through the socket again.
    Stats::IStatsManager& s = *statsSocket->Instance;
    // The three counts exist only in memory and the test itself never saves, so finding them in
    // the hub shows that the scene change carried them over.
    for (int i = 0; i < 3; ++i) s.SetSpillsCleaned(s.SpillsCleaned() + 1);
    FindObjectOfType<Utils::AsyncLoader>()->LoadScene(kHubScene);
    // Gives the load a few frames to finish; the next check confirms that the hub is active.
    world.StepFrames(6);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, kHubScene);
    // Stops the test here if no component registered, as the next line dereferences the instance.
    ASSERT_TRUE(statsSocket->Instance);
    EXPECT_EQ(statsSocket->Instance->SpillsCleaned(), 3);
    // The registered builders refer to this function's local `build`, so they must not outlive it.
    SceneManager::Unregister(kRouteScene);
    SceneManager::Unregister(kHubScene);
}

}  // namespace
