// The Suburbs day shift with its crowd: passengers drawn at each stop walk in, ride inside the
// bus and walk out at their own stops, while the scripted conductor serves them.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerData.h"
#include "game/passengers/PassengersManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/ShiftLog.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using Passengers::AgeGroups;
using Passengers::PaymentTypes;
using Scenes::BusShape;
using testing_support::RouteHarness;

struct RouteCrowdTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    RouteCrowdTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        // One crowd every run: the checks follow particular riders through the shift.
        engine::Random::InitState(11);
    }
    ~RouteCrowdTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

// What the test saw of one passenger.
struct Seen {
    int startStop = -1;
    int destination = -1;
    bool boarded = false;
    bool alighted = false;
    int alightedAt = -1;
    bool sat = false, followed = false;
    /// Knocked about (by a neighbour's extra item, say), it may tumble out at any stop.
    bool hit = false;
};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST_F(RouteCrowdTest, SuburbsDayPassengersBoardRideInsideAndAlightAtTheirStops) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    // A quiet bus: riders drawn out through a broken window would not alight at their stops.
    h.bus()->enableBreakableWindows = false;
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    testing_support::ScriptedConductor conductor(h);
    h.SetConductor(&conductor);
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    ASSERT_NE(crowd, nullptr);
    ASSERT_EQ(h.crowd(), static_cast<Passengers::IPassengersManager*>(crowd)) << "the crowd serves the socket";
    Bus::RouteController* driver = h.driver();
    const auto route = driver->route;
    const int stopCount = static_cast<int>(driver->BusStops().size());
    const engine::DateTime today = crowd->CurrentDate();

    std::map<Passengers::Passenger*, Seen> seen;
    int framesOutside = 0;
    while (h.report().result == Scenes::ShiftResult::Going && engine::Time::time < 300.0) {
        h.Step();
        engine::Transform& bus = h.bus()->transform();
        const int current = driver->CurrentStopIndex();
        for (Passengers::Passenger* p : crowd->AllPassengers()) {
            auto [it, isNew] = seen.try_emplace(p);
            Seen& s = it->second;
            if (isNew) {
                SCOPED_TRACE(p->FullName());
                // Drawn from the route's tables: a type, a name from the lists, a date of birth
                // of its age group, a payment with its item factory, a stop further on.
                ASSERT_TRUE(p->GetPassengerData());
                const auto& types = route->PassengerTypes();
                EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const std::string& path) {
                    return Passengers::PassengerData::Load(path) == p->GetPassengerData();
                }));
                const auto space = p->FullName().find(' ');
                ASSERT_NE(space, std::string::npos);
                const std::string first = p->FullName().substr(0, space), last = p->FullName().substr(space + 1);
                EXPECT_TRUE(Contains(crowd->MaleNames(), first) || Contains(crowd->FemaleNames(), first)) << first;
                EXPECT_TRUE(Contains(crowd->Surnames(), last)) << last;
                const int age = today.Year() - p->DateOfBirth().Year();
                switch (p->GetPassengerData()->AgeGroup()) {
                case AgeGroups::Child: EXPECT_TRUE(age >= 6 && age <= 12) << age; break;
                case AgeGroups::Adult: EXPECT_TRUE(age >= 18 && age <= 40) << age; break;
                case AgeGroups::Older: EXPECT_TRUE(age >= 65 && age <= 80) << age; break;
                case AgeGroups::Unset: ADD_FAILURE() << "a type without an age group"; break;
                }
                EXPECT_NE(p->PaymentType(), PaymentTypes::Unset);
                if (p->PaymentType() != PaymentTypes::None) {
                    EXPECT_NE(crowd->FactoryFor(p->PaymentType()), nullptr);
                }
                // Spawned by the stop the bus is heading for.
                s.startStop = driver->NextStopIndex();
                s.destination = p->DestinationBusStopIndex();
                EXPECT_GT(s.destination == 0 ? stopCount : s.destination, s.startStop);
                EXPECT_LT(s.destination, stopCount);
            }
            if (p->IsInBus()) {
                s.boarded = true;
                s.hit = s.hit || p->HasBeenHit();
                if (!s.alighted) s.destination = p->DestinationBusStopIndex();
                if (auto* ai = p->aiController.get()) {
                    s.sat = s.sat || ai->IsSitting();
                    s.followed = s.followed || ai->FollowPlayer();
                }
                // Riding: while the bus drives, inside its box wherever it goes. (At a stop the
                // ones getting off walk out through the doors.)
                const engine::Vector3 local = bus.InverseTransformPoint(p->transform().position());
                const bool inside = std::fabs(local.x) < BusShape::kWidth / 2.f &&
                                    std::fabs(local.z) < BusShape::kLength / 2.f && local.y > -0.3f &&
                                    local.y < BusShape::kHeight;
                if (!inside && !p->IsFlying() && !h.bus()->IsStopped()) {
                    ++framesOutside;
                    ADD_FAILURE() << p->FullName() << " outside the bus at t=" << engine::Time::time << " local ("
                                  << local.x << ", " << local.y << ", " << local.z << ") sitting "
                                  << (p->aiController && p->aiController->IsSitting());
                    if (framesOutside > 5) return;
                }
            } else if (s.boarded && !s.alighted) {
                s.alighted = true;
                s.alightedAt = current;
                // Walking out needs a stop; a rider thrown out as a ragdoll may leave on the way.
                EXPECT_TRUE(h.bus()->IsStopped() || p->HasBeenHit()) << p->FullName() << " left a moving bus";
            }
        }
    }
    EXPECT_EQ(h.report().result, Scenes::ShiftResult::Won);
    // Every stop, then the halt at the end of the route.
    EXPECT_EQ(h.report().stops.size(), route->busStopsPercentages.size() + 1);

    // Every stop that draws passengers drew some; most walked in.
    std::set<int> startStops;
    int boarded = 0, alighted = 0, sat = 0, followed = 0;
    for (auto& [p, s] : seen) {
        startStops.insert(s.startStop);
        boarded += s.boarded;
        sat += s.sat;
        followed += s.followed;
        if (s.alighted) {
            ++alighted;
            if (!s.hit) {
                EXPECT_EQ(s.alightedAt, s.destination) << "left at its own stop";
            }
        }
    }
    for (int i = 0; i + 1 < stopCount; ++i) EXPECT_TRUE(startStops.count(i)) << "nobody at stop " << i;
    EXPECT_GE(boarded * 10, static_cast<int>(seen.size()) * 8) << boarded << " of " << seen.size() << " boarded";
    EXPECT_GT(alighted, 0);
    EXPECT_GT(sat, 0) << "somebody takes a seat";
    EXPECT_GT(conductor.served(), 0);

    const auto& r = h.report();
    EXPECT_EQ(r.passengersSpawned, static_cast<int>(seen.size()));
    EXPECT_EQ(r.passengersBoarded, boarded);
    // The harness also counts those removed at the end of the shift.
    EXPECT_GE(r.passengersAlighted, alighted);
    EXPECT_EQ(h.shiftLog()->PassengersCarried(), boarded);
    std::printf("spawned %d, boarded %d, alighted %d, sat %d, followed %d, served %d\n", r.passengersSpawned,
                r.passengersBoarded, r.passengersAlighted, sat, followed, conductor.served());
}

}  // namespace
