/*
 * Checks the ring of track chunks from layout and stop numbering to delayed removal, the run
 * clock, saving and the trigger that requests chunks. Templates made in code stand in for real
 * chunks, and a fake grading lets a test decide when the run counts as graded. The fixture builds
 * a ring of a chosen size and lets the manager start; the tests then ask for chunks by index, step
 * time and look at the slots and at what still hangs under each location.
 */
#include "game/bus/EndlessManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "game/bus/BusStop.h"
#include "game/bus/ChunksActionTrigger.h"
#include "game/bus/EndlessChunk.h"
#include "game/frame/GameData.h"
#include "game/frame/Layers.h"
#include "tests/support/BusTestFakes.h"

namespace {

using Endless::EndlessManager;

// A grading that says what the test tells it.
class FakeGrading : public engine::Component, public Routes::Assessment::IAssessmentManager {
public:
    bool assessed = false;
    float percentage = 0.f;
    char note = 'F';
    int gradings = 0;
    bool IsEndless() const override { return true; }
    bool IsNight() const override { return false; }
    float ScorePercentage() const override { return percentage; }
    char Note() const override { return note; }
    bool IsAssessed() const override { return assessed; }
    void IncreaseMaxScoreWithoutMoneyGoal(float) override {}
    void IncreaseCurrentScoreWithoutMoneyGoal(float) override {}
    void DeductRuleViolatorsPenalty() override {}
    void InitializeAssessment(bool, bool) override {
        assessed = true;
        ++gradings;
    }
    void ShowPeriodicAssessmentBarAfterTime() override {}
    void SetMaxScore() override {}
};

engine::Prefab ChunkTemplate(const std::string& name, bool corner) {
    // The name and the corner flag are captured by value because the lambda runs later, when a
    // chunk is instantiated, after this function has returned.
    return engine::Prefab{name, [name, corner] {
                              auto* go = engine::GameObject::Create(name);
                              auto* c = go->AddComponent<Endless::EndlessChunk>();
                              c->isCorner = corner;
                              if (!corner) {
                                  auto* stop = engine::GameObject::Create("Stop");
                                  // Parented so that the stop is placed and turned together with
                                  // its chunk.
                                  stop->transform().SetParent(&go->transform(), false);
                                  c->busStop = stop->AddComponent<Bus::Stops::BusStop>();
                              }
                              return go;
                          }};
}

struct EndlessManagerTest : testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::shared_ptr<Endless::EndlessManagerSocket> socket = std::make_shared<Endless::EndlessManagerSocket>();
    std::shared_ptr<Routes::Assessment::AssessmentManagerSocket> gradingSocket =
        std::make_shared<Routes::Assessment::AssessmentManagerSocket>();
    FakeGrading* grading = nullptr;
    EndlessManager* m = nullptr;

    // A ring of `locations` at 10 m apart, `initial` of them built at the start.
    void Make(int locations, int initial, std::vector<int> table) {
        grading = engine::GameObject::Create("Grading")->AddComponent<FakeGrading>();
        gradingSocket->Instance = static_cast<Routes::Assessment::IAssessmentManager*>(grading);
        auto* o = engine::GameObject::Create("Endless");
        // Kept inactive while its fields are filled, because Awake needs the socket to register
        // and Start sizes the ring from the locations. Activating it at the end runs both with
        // everything set.
        o->SetActive(false);
        m = o->AddComponent<EndlessManager>();
        m->endlessManagerSocket = socket;
        m->assessmentManagerSocket = gradingSocket;
        for (int i = 0; i < locations; ++i) {
            auto* loc = engine::GameObject::Create("Location " + std::to_string(i));
            loc->transform().SetPosition({10.f * static_cast<float>(i), 0.f, 0.f});
            m->chunkLocations.emplace_back(&loc->transform());
            m->indecesRotationsY.push_back({i, 90.f});
        }
        m->straightChunksPrefabs = {ChunkTemplate("Straight", false)};
        m->cornerChunksPrefabs = {ChunkTemplate("Corner", true)};
        for (std::size_t k = 0; k < table.size(); ++k) m->chunkIndexPassengersAmounts.push_back({static_cast<int>(k), table[k]});
        m->initialChunks = initial;
        o->SetActive(true);
        // One frame lets Start run, so the initial chunks stand when this returns.
        world->StepFrames(1);
    }
    bool IsCorner(int i) const {
        auto* go = m->ChunkAt(i);
        return go && go->GetComponent<Endless::EndlessChunk>()->IsCorner();
    }
    Bus::Stops::BusStop* StopAt(int i) const {
        auto* go = m->ChunkAt(i);
        return go ? go->GetComponent<Endless::EndlessChunk>()->BusStop() : nullptr;
    }
    // Counts what hangs under the location, including removed chunks that wait to be destroyed;
    // ChunkAt sees only the one in the slot.
    int ChunksUnder(int i) const { return static_cast<int>(m->chunkLocations[static_cast<std::size_t>(i)]->childCount()); }
};

// With 16 locations the divisor is 4, so 0, 4, 8 and 12 are corners and the other 12 carry stops.
TEST_F(EndlessManagerTest, RegistersAndBuildsCornersEveryQuarterOfTheRing) {
    Make(16, 16, {2});
    EXPECT_EQ(socket->Instance.get(), static_cast<Endless::IEndlessManager*>(m));
    EXPECT_EQ(m->CornerDivisor(), 4);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(m->ChunkAt(i), nullptr);
        EXPECT_EQ(IsCorner(i), i % 4 == 0);
        // Placed at its location, turned as the location says, and under it.
        EXPECT_NEAR(m->ChunkAt(i)->transform().position().x, 10.f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(m->ChunkAt(i)->transform().parent(), m->chunkLocations[static_cast<std::size_t>(i)].get());
        // A turn of 90 degrees about the vertical axis takes the forward direction from z to x.
        EXPECT_NEAR(glm::length(m->ChunkAt(i)->transform().forward() - engine::Vector3(1.f, 0.f, 0.f)), 0.f, 1e-4f);
    }
    EXPECT_EQ(m->BusStops().size(), 12u);
}

// Locations 0 and 4 are corners and take no number, so location 5 gets index 3. That is past the
// three table entries, so its crowd stays at the last one, 5.
TEST_F(EndlessManagerTest, StopsAreNumberedInBuildOrderAndTheCrowdFollowsTheTable) {
    Make(16, 6, {2, 3, 5});
    // Locations 1, 2, 3 and 5 are straight.
    const int built[] = {1, 2, 3, 5};
    const int expected[] = {2, 3, 5, 5};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        auto* s = StopAt(built[k]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Index(), k);
        EXPECT_EQ(s->minPassengers, expected[k]);
        EXPECT_EQ(s->maxPassengers, expected[k]);
    }
    m->SpawnChunksByIndeces({6, 7});
    EXPECT_EQ(StopAt(6)->Index(), 4);
    EXPECT_EQ(StopAt(7)->Index(), 5);
    EXPECT_EQ(StopAt(7)->maxPassengers, 5) << "the table stays at its last entry";
    ASSERT_EQ(m->BusStops().size(), 6u);
    EXPECT_EQ(m->BusStops().front()->Index(), 0) << "in location order";
}

// Location 3 is built at the start and twice more, so three chunks hang there until the delay runs
// out. After it only the newest, the one in the slot, is left.
TEST_F(EndlessManagerTest, BuildingIntoAnOccupiedSlotRemovesTheOldChunk) {
    Make(16, 4, {2});
    m->SpawnChunksByIndeces({3});
    m->SpawnChunksByIndeces({3});
    EXPECT_EQ(ChunksUnder(3), 3) << "the old ones stay for a while";
    world->StepSeconds(EndlessManager::kRemoveDelay + 0.1f);
    EXPECT_EQ(ChunksUnder(3), 1);
    EXPECT_NE(m->ChunkAt(3), nullptr);
}

TEST_F(EndlessManagerTest, RemovedChunksGoLaterAndEmptySlotsAreLeftAlone) {
    Make(16, 3, {2});
    auto* old = m->ChunkAt(1);
    // Opened after the ring is built, so it counts only what the removal logs.
    engine::LogCapture log;
    // One index of each kind: 1 is occupied, 9 is inside the ring but empty, and 40 is outside it.
    // Only the first leads to a removal.
    m->RemoveChunksByIndeces({1, 9, 40});
    EXPECT_EQ(m->ChunkAt(1), nullptr) << "the slot is free at once";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    world->StepSeconds(EndlessManager::kRemoveDelay - 0.5f);
    EXPECT_EQ(ChunksUnder(1), 1) << "still visible";
    (void)old;
    world->StepSeconds(1.f);
    EXPECT_EQ(ChunksUnder(1), 0);
    // Of the three locations built, 0 is a corner and 1 is now gone, which leaves the stop at 2.
    EXPECT_EQ(m->BusStops().size(), 1u);
}

// Covers three kinds of rider: one still waiting, one sent to the bus who missed it, and one who
// got in. The first two must go with the chunk and the third must not be touched.
TEST_F(EndlessManagerTest, ARemovedChunkTakesTheRidersItsStopLeftOnTheKerb) {
    Make(16, 3, {3});
    auto crowdSocket = std::make_shared<Passengers::PassengersManagerSocket>();
    auto* crowd = engine::GameObject::Create("Crowd")->AddComponent<BusTest::FakeCrowd>();
    crowdSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
    Bus::Stops::BusStop* stop = StopAt(1);
    ASSERT_NE(stop, nullptr);
    stop->passengersManagerSocket = crowdSocket;
    for (int k = 0; k < 3; ++k) {
        auto* at = engine::GameObject::Create("SpawnLocation");
        at->transform().SetPosition({10.f, 0.f, static_cast<float>(k)});
        stop->spawnLocations.push_back(&at->transform());
    }
    stop->SpawnNPCs();
    ASSERT_EQ(crowd->spawned.size(), 3u);
    // References instead of plain pointers, because they turn empty when the rider is destroyed
    // and can still be tested afterwards.
    engine::Ref<engine::GameObject> waiting = &crowd->spawned[0]->gameObject();
    engine::Ref<engine::GameObject> missedTheBus = &crowd->spawned[1]->gameObject();
    engine::Ref<engine::GameObject> boarded = &crowd->spawned[2]->gameObject();
    // Two were sent to the bus; one of them got in, the other did not make it.
    stop->SetCurrentPassengers({waiting});
    crowd->spawned[2]->enteredBus = true;

    m->RemoveChunksByIndeces({1});
    // The riders are removed by the same delayed coroutine as the chunk, so at 4.5 s of the 5 s
    // delay nothing may have changed.
    world->StepSeconds(EndlessManager::kRemoveDelay - 0.5f);
    EXPECT_TRUE(waiting && missedTheBus) << "they stay while the chunk is still there";
    world->StepSeconds(1.f);
    EXPECT_EQ(ChunksUnder(1), 0);
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(missedTheBus);
    ASSERT_TRUE(boarded) << "one that got on leaves by its own way";
    EXPECT_FALSE(crowd->spawned[2]->removedWithStop);
}

// Three locations divide to 0, so even location 0, a corner in larger rings, is built as a
// straight. The short ring and the empty table each log an error, hence at least two.
TEST_F(EndlessManagerTest, ARingOfFewerThanFourLocationsHasNoCorners) {
    engine::LogCapture log;
    Make(3, 3, {});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(IsCorner(i));
    EXPECT_EQ(StopAt(0)->maxPassengers, 0) << "an empty table spawns nobody";
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(EndlessManagerTest, TheClockRunsUntilTheRunIsGraded) {
    Make(16, 1, {2});
    world->StepSeconds(2.f);
    EXPECT_NEAR(m->TimeSpent(), 2.f, 0.05f);
    // The clock reads this flag each frame, so the second 2 s must add nothing.
    grading->assessed = true;
    world->StepSeconds(2.f);
    EXPECT_NEAR(m->TimeSpent(), 2.f, 0.05f);
}

TEST(EndlessTimeText, HoursMinutesAndWholeSecondsWithinADay) {
    EXPECT_EQ(EndlessManager::FormatTimeSpent(125.9f), "0:02:05");
    EXPECT_EQ(EndlessManager::FormatTimeSpent(0.f), "0:00:00");
    // 25 hours and 61 seconds: the full day drops out, leaving 1 hour, 1 minute and 1 second.
    EXPECT_EQ(EndlessManager::FormatTimeSpent(3600.f * 25.f + 61.f), "1:01:01");
}

// Each case loads the same best again, so a record set by one does not carry over to the next.
TEST_F(EndlessManagerTest, SavingKeepsTheLastRunAndTheBestByStopsThenPercentage) {
    Make(16, 1, {2});
    struct Case {
        int stops;
        float percentage;
        bool becomesBest;
    };
    // The best so far: 4 stops at 0.5.
    const Case cases[] = {{5, 0.1f, true}, {4, 0.6f, true}, {4, 0.5f, false}, {4, 0.4f, false}, {3, 0.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stops) + " stops at " + std::to_string(c.percentage));
        DataPersistance::GameData data;
        data.HighscoreEndlessData = {4, 100.f, 0.5f, 'F'};
        m->LoadData(data);
        m->SetStopsSurvived(c.stops);
        grading->assessed = true;
        grading->percentage = c.percentage;
        m->SaveData(data);
        EXPECT_EQ(data.LastEndlessData.StopsAmount, c.stops);
        EXPECT_FLOAT_EQ(data.LastEndlessData.Score, c.percentage);
        EXPECT_EQ(data.LastEndlessData.Note, 70);
        // The records are compared whole. The old best carries 100 in its time field, far from the
        // short run here, so it differs from the last run even when stops, score and note all
        // match, as with 4 stops at 0.5.
        EXPECT_EQ(data.HighscoreEndlessData == data.LastEndlessData, c.becomesBest);
    }
}

// Seven stops would beat the empty record, so only the missing grading keeps the run out of it.
TEST_F(EndlessManagerTest, AnUngradedRunIsNotStored) {
    Make(16, 1, {2});
    DataPersistance::GameData data;
    m->SetStopsSurvived(7);
    m->SaveData(data);
    EXPECT_EQ(data.LastEndlessData, DataPersistance::EndlessData{});
    EXPECT_EQ(data.HighscoreEndlessData, DataPersistance::EndlessData{});
}

// Entries are reported by calling the handler directly, which leaves physics out of it. The
// straight chunk counter tells how often the trigger acted, since each build of location 5 adds
// one.
TEST_F(EndlessManagerTest, ATriggerActsOncePerPassWithinItsResetTime) {
    Make(16, 4, {2});
    auto* o = engine::GameObject::Create("Trigger");
    auto* t = o->AddComponent<Utils::Triggers::ChunksActionTrigger>();
    t->endlessManagerSocket = socket;
    t->chunksIndeces = {5};
    t->busMask = engine::LayerMask(Layers::kBusMask);
    t->resetTime = 2.f;
    auto* busPart = engine::GameObject::Create("BusInside");
    busPart->SetLayer(Layers::kBus);
    auto* busCollider = busPart->AddComponent<engine::BoxCollider>();
    auto* other = engine::GameObject::Create("Passer")->AddComponent<engine::BoxCollider>();

    t->OnTriggerEnter(*other);
    EXPECT_EQ(m->ChunkAt(5), nullptr) << "not the bus";
    t->OnTriggerEnter(*busCollider);
    t->OnTriggerEnter(*busCollider);
    // Of the four chunks built at the start, location 0 is a corner, so three counted. Two entries
    // in a row add one more, not two.
    EXPECT_EQ(m->StraightChunkCounter(), 4) << "three built at the start and one by the trigger";
    // Just past the reset time of 2 s, so the next entry counts as a new pass and builds location
    // 5 again.
    world->StepSeconds(2.1f);
    t->OnTriggerEnter(*busCollider);
    EXPECT_EQ(m->StraightChunkCounter(), 5);
}

}  // namespace
