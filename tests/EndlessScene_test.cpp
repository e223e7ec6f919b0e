// The endless scene played headless: the bus goes round its ring meeting new stops, the chunks
// behind it go, and the run is stored when the shift ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/geom/SplineContainer.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Label.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/EndlessChunk.h"
#include "game/bus/EndlessManager.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/DataPersistanceManager.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/GameContent.h"
#include "tests/support/FakePassengersManager.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using Scenes::ShiftResult;
using testing_support::RouteHarness;

// The side of a ring tile of the endless layout.
constexpr float kTile = 40.f;

// The data folder is declared before the world and so is destroyed after it: whatever the world
// stores while it lives or goes down still has its scoped folder.
struct EndlessSceneTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    EndlessSceneTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The end-of-game flag is static, so a run lost in one test would otherwise leave the next one
    // starting as already ended.
    ~EndlessSceneTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    Endless::EndlessManager* endless() const { return world.FindObjectOfType<Endless::EndlessManager>(); }
    // Those being removed included.
    int LiveChunks() const { return static_cast<int>(world.FindObjectsOfType<Endless::EndlessChunk>().size()); }
};

// One long run is watched by a predicate that RunUntil calls again and again. It counts laps,
// keeps the highest numbers of chunks and passengers seen, and notes the first rider left without
// a chunk; the checks after the run judge what it gathered.
TEST_F(EndlessSceneTest, TheBusGoesRoundTheRingLapAfterLapMeetingNewStops) {
    RouteHarness h(world, Scenes::kEndlessScene);
    ASSERT_TRUE(h.loaded());
    ASSERT_TRUE(h.driver()->isEndless);
    testing_support::ScriptedConductor conductor(h);
    conductor.restockTicketsBelow = 8;
    h.SetConductor(&conductor);
    Endless::EndlessManager* m = endless();
    ASSERT_NE(m, nullptr);
    const int ring = static_cast<int>(m->chunkLocations.size());
    // The four corner tiles carry no stop. A ring of 16 locations, for example, has 12 stops per
    // lap, and the run below then goes on until 2 * 12 + 2 = 26 stops have been reached.
    const int stopsPerLap = ring - 4;

    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    ASSERT_NE(crowd, nullptr);
    int wraps = 0, mostChunks = 0, frame = 0;
    std::size_t mostAlive = 0;
    std::string leftBehind;
    float lastT = h.driver()->DistancePercentage();
    const bool done = h.RunUntil(
        [&] {
            const float t = h.driver()->DistancePercentage();
            // The position on the track is a fraction that falls back when the bus passes the
            // ring's start. A drop from 0.99 to 0.01 counts as a lap, while a small step back such
            // as 0.40 to 0.39 does not.
            if (t < lastT - 0.5f) ++wraps;
            lastT = t;
            // The scene is looked over twice a second; a chunk lasts far longer than that.
            if (++frame % 30 == 0) {
                // Chunks and passengers are read in the same frame, so a rider is compared with
                // the chunks that exist at that very moment and not with an older list.
                const auto chunks = world.FindObjectsOfType<Endless::EndlessChunk>();
                mostChunks = std::max(mostChunks, static_cast<int>(chunks.size()));
                const auto alive = crowd->AllPassengers();
                mostAlive = std::max(mostAlive, alive.size());
                for (Passengers::Passenger* p : alive) {
                    // Riders who have boarded are left out, since they travel with the bus and
                    // need not be near the chunk they came from.
                    if (p->HasEnteredBus()) continue;
                    const engine::Vector3 at = p->transform().position();
                    // The distance is taken on the ground, without height. Three quarters of a 40
                    // m tile is 30 m, just over the 28.3 m from a tile's middle to its corner, so
                    // a rider anywhere on a standing tile is accepted.
                    const bool onAChunk = std::any_of(chunks.begin(), chunks.end(), [&](Endless::EndlessChunk* c) {
                        const engine::Vector3 d = c->transform().position() - at;
                        return std::hypot(d.x, d.z) < 0.75f * kTile;
                    });
                    // Only the first finding is kept, so the message tells where and after how
                    // many stops the trouble began.
                    if (!onAChunk && leftBehind.empty())
                        leftBehind = "a rider who never got on at (" + std::to_string(at.x) + ", " +
                                     std::to_string(at.z) + ") after " + std::to_string(h.report().stops.size()) +
                                     " stops";
                }
            }
            // Past t = 1 twice and on into the third lap's new stops.
            return wraps >= 2 && static_cast<int>(h.report().stops.size()) >= 2 * stopsPerLap + 2;
        },
        1500.0);
    // The message tells a bus that got stuck from one that was merely slow: it gives the laps and
    // stops reached when the 1500 seconds ran out.
    ASSERT_TRUE(done) << wraps << " laps, " << h.report().stops.size() << " stops";
    EXPECT_EQ(leftBehind, "") << "riders left at a stop go with its chunk";
    // Aboard and at the few stops standing: not the crowds of every stop since the start.
    EXPECT_LE(mostAlive, 24u);
    EXPECT_EQ(h.shiftLog()->Result(), ShiftResult::Going) << "an endless run has no end of the route";
    EXPECT_EQ(h.report().wonEnds, 0);
    // Each stop reached once, in the order they were built, and each was a new one.
    const auto& stops = h.report().stops;
    // The index keeps growing over the laps instead of starting again at 0, so a stop that was
    // skipped or reported twice would shift the numbers after it.
    for (std::size_t i = 0; i < stops.size(); ++i) EXPECT_EQ(stops[i].current, static_cast<int>(i));
    EXPECT_EQ(m->StopsSurvived(), static_cast<int>(stops.size()));
    // The counter must be strictly ahead of the stops reached, because chunks have to stand before
    // the bus gets to them.
    EXPECT_GT(m->StraightChunkCounter(), static_cast<int>(stops.size()));
    // The chunks behind the bus go: never more than the ones ahead and the few just left.
    EXPECT_LE(mostChunks, 11);
    // The bounds grow with the ring: at 12 stops per lap, more than 36 riders must board and more
    // than 12 must be served.
    EXPECT_GT(h.report().passengersBoarded, 3 * stopsPerLap) << "the new stops' crowds board too";
    EXPECT_GT(conductor.served(), stopsPerLap) << "the conductor serves them round after round";
    // The track it follows is the ring: the bus is on it, wherever t wrapped to.
    const engine::Vector3 on = h.driver()->track->EvaluatePosition(h.driver()->DistancePercentage());
    // Height is left out again; the bus may stand at most half a metre from the track point that
    // its own fraction gives.
    engine::Vector3 bus = h.bus()->transform().position();
    EXPECT_LT(std::hypot(bus.x - on.x, bus.z - on.z), 0.5f);
}

TEST_F(EndlessSceneTest, PassengersOfAChunkBuiltDuringTheRunWalkToTheBusAndBoard) {
    RouteHarness h(world, Scenes::kEndlessScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    // The counter is read after a single frame, while the bus has not yet gone far enough to have
    // more chunks built.
    h.StepFrames(1);
    const int initialStops = endless()->StraightChunkCounter();
    ASSERT_EQ(initialStops, 6) << "the stops of the chunks built at the start";
    // The first stop whose chunk the triggers built.
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<int>(h.report().stops.size()) >= initialStops + 1; }, 600.0));
    // Only boardings after this point count, so the crowds of the first stops cannot hide a fault.
    // With 6 initial stops the count starts when the seventh is reached and ends when the ninth
    // is, and at least two riders must board in between.
    const int before = h.report().passengersBoarded;
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<int>(h.report().stops.size()) >= initialStops + 3; }, 600.0));
    EXPECT_GE(h.report().passengersBoarded - before, 2);
}

TEST_F(EndlessSceneTest, EveryRiderAtTheFirstStopsWalksInBeforeTheBusLeaves) {
    // Riders sent to the same door from either side of it used to give way to each other on
    // the kerb until the bus had gone.
    engine::Random::InitState(0x5EEDB05F4A2Eull);
    RouteHarness h(world, Scenes::kEndlessScene);
    ASSERT_TRUE(h.loaded());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    ASSERT_NE(crowd, nullptr);
    constexpr std::size_t kStops = 4;
    std::size_t checked = 0;
    std::set<Passengers::Passenger*> riders;
    bool wasStopped = h.bus()->IsStopped();
    std::string missed;
    const bool done = h.RunUntil(
        [&] {
            const bool stopped = h.bus()->IsStopped();
            const std::size_t reached = h.report().stops.size();
            // A departure is a frame in which the bus moves after one in which it stood. The
            // comparison with the stops already checked lets each stop be judged once, even if the
            // bus halts again on the way to the next.
            if (wasStopped && !stopped && reached > checked) {
                checked = reached;
                // The next stop's riders are not there yet, those missed earlier are far behind.
                const engine::Vector3 bus = h.bus()->transform().position();
                for (Passengers::Passenger* p : crowd->AllPassengers()) {
                    const engine::Vector3 d = p->transform().position() - bus;
                    // Beyond 15 m a passenger belongs to another stop and says nothing about this
                    // departure.
                    if (std::hypot(d.x, d.z) > 15.f) continue;
                    // Riders aboard are near the bus at every later departure too; the set counts
                    // each of them once.
                    riders.insert(p);
                    if (!p->HasEnteredBus() && missed.empty())
                        missed = p->FullName() + " was still outside when the bus left stop " +
                                 std::to_string(reached - 1) + ", " + std::to_string(std::hypot(d.x, d.z)) +
                                 " m from its middle";
                }
            }
            // This must come after the departure check, which needs the value from the previous
            // call.
            wasStopped = stopped;
            return checked >= kStops;
        },
        300.0);
    ASSERT_TRUE(done) << h.report().stops.size() << " stops";
    EXPECT_EQ(missed, "");
    // The lower bound of 10 keeps the test from passing merely because nobody was near the bus to
    // be missed.
    EXPECT_GE(riders.size(), 2u + 2u + 3u + 3u) << "the crowds of those stops";
}

// The run is played normally for four stops, then lost on purpose by giving the driver a crowd at
// full discontent. The checks follow the result from the grading to the save file and on to the
// labels of the results panel.
TEST_F(EndlessSceneTest, ARunLostToTheAngryCrowdIsGradedAndStoredAsTheLastAndTheBestRun) {
    RouteHarness h(world, Scenes::kEndlessScene);
    ASSERT_TRUE(h.loaded());
    Endless::EndlessManager* m = endless();
    auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>();
    ASSERT_NE(grading, nullptr);
    // The cast matters: the socket holds a pointer to the interface, whose address can differ from
    // that of the whole object, so both sides are compared as the interface.
    ASSERT_EQ(m->assessmentManagerSocket->Instance.get(), static_cast<Routes::Assessment::IAssessmentManager*>(grading))
        << "the run is graded by the scene's own grading";
    EXPECT_TRUE(grading->IsEndless());
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    ASSERT_TRUE(h.RunUntil([&] { return h.report().stops.size() >= 4; }, 600.0));
    EXPECT_FALSE(grading->IsAssessed());
    auto* crowd = engine::GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
    crowd->averageDiscontent = 1.f;
    // Only the driver's socket is changed. The scene's own passengers manager stays in place, and
    // the grading keeps what it has gathered from it.
    h.driver()->passengersManagerSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
    ASSERT_TRUE(h.RunUntil([] { return GameEnd::GameEndManager::IsGameEnd; }, 30.0));
    EXPECT_EQ(h.report().angryEnds, 1);
    ASSERT_TRUE(grading->IsAssessed());
    EXPECT_EQ(grading->Note(), 'F') << "a lost run earns no grade";
    EXPECT_GT(grading->TotalLegalPassengers(), 0) << "the crowd's events reached the grading";
    // The time is taken after the end and compared again 60 frames later; it is also the value
    // expected in the save and on the label.
    const float time = m->TimeSpent();
    h.StepFrames(60);
    EXPECT_FLOAT_EQ(m->TimeSpent(), time) << "the clock stops once the run is graded";

    auto* save = world.FindObjectOfType<DataPersistance::DataPersistanceManager>();
    ASSERT_NE(save, nullptr);
    // Without reading the file again, the checks below could pass on values that were held in
    // memory but never written.
    save->LoadGame();  // what the file holds
    // The data folder is new and this is its first run, so the last and the best entry must be
    // equal: four stops, the stopped clock, the score and the failing grade.
    const DataPersistance::EndlessData expected{4, time, grading->ScorePercentage(), 'F'};
    EXPECT_EQ(save->gameData().LastEndlessData, expected);
    EXPECT_EQ(save->gameData().HighscoreEndlessData, expected);
    EXPECT_EQ(save->gameData().RoutesNotes.Count(), 0) << "an endless run grades no route";
    // This rules out a clock that never ran, which would satisfy the equality checks above with
    // zero on both sides.
    EXPECT_GT(time, 20.f);
    EXPECT_EQ(m->stopsSurvivedTMP->text(), "4");
    EXPECT_EQ(m->highscoreStopsSurvivedTMP->text(), "4");
    EXPECT_EQ(m->timeSpentTMP->text(), Endless::EndlessManager::FormatTimeSpent(time));
    // The results panel shows the run's numbers with the endless counters, and no money goal.
    ASSERT_TRUE(grading->resultsPanel.get());
    EXPECT_TRUE(grading->resultsPanel->activeInHierarchy());
    EXPECT_TRUE(m->stopsSurvivedTMP->gameObject().activeInHierarchy());
    ASSERT_TRUE(grading->endlessLegalPassengersServedTMP.get());
    EXPECT_EQ(grading->endlessLegalPassengersServedTMP->text(),
              "Passengers served: " + std::to_string(grading->LegalPassengersServed()) + "/" +
                  std::to_string(grading->TotalLegalPassengers()));
    EXPECT_FALSE(grading->moneyGoalTMP.get());
}

// The ring is worked out from the layout alone, with no world or scene. The knots form a square
// with sides of 160, which is four tiles of 40 per side and 16 locations, with corners at 0, 4, 8
// and 12.
TEST(EndlessRing, CornersEveryQuarterAndAClosedTrackThroughEveryTile) {
    Scenes::RouteLayout layout;
    layout.trackKnots = {{100, 0, 100}, {100, 0, 260}, {260, 0, 260}, {260, 0, 100}};
    layout.endless.locationsPerSide = 4;
    layout.endless.tileSize = 40.f;
    const Scenes::Ring ring = Scenes::MakeRing(layout);
    ASSERT_EQ(ring.locations.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(ring.locations[i].corner, i % 4 == 0) << i;
    // Location 1 lies one tile past the corner at (100, 100), so its z is 100 + 40 = 140, and that
    // side runs along z with yaw 0. Location 5 is one past the next corner, where the ring has
    // turned along x, hence 90 degrees.
    EXPECT_NEAR(ring.locations[1].position.z, 140.f, 1e-4f);
    EXPECT_NEAR(ring.locations[1].yaw, 0.f, 1e-3f);
    EXPECT_NEAR(ring.locations[5].yaw, 90.f, 1e-3f);
    // Every straight tile's middle is on the track, a corner tile's middle is not.
    for (const auto& loc : ring.locations) {
        float nearest = 1e9f;
        // Distances go to the knots only, not to the curve between them, which is why a straight
        // tile is allowed up to 8 rather than nearly zero.
        for (const auto& k : ring.knots) nearest = std::min(nearest, glm::length(k - loc.position));
        if (loc.corner)
            EXPECT_GT(nearest, 5.f);
        else
            EXPECT_LT(nearest, 8.f);
    }
    // Moving this knot from 260 to 250 leaves the second side 150 long, or 3.75 tiles. The check
    // reports what is wrong, so an empty result would mean that the layout was accepted.
    layout.trackKnots[2].x = 250.f;
    EXPECT_FALSE(Scenes::CheckEndlessLayout(layout).empty()) << "a side that is not whole tiles";
    layout.endless.locationsPerSide = 0;
    EXPECT_FALSE(Scenes::CheckEndlessLayout(layout).empty());
}

}  // namespace
