// The road along each route, a ribbon on the track, and the door steps' knock triggers that
// push a body thrown out of the bus clear of the doorway.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"
#include "engine/geom/SplineContainer.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/bus/SplineCuboid.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/passengers/PassengersManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "game/scenes/GameContent.h"
#include "game/passengers/spills/KnockPassengerTrigger.h"
#include "tests/support/RouteHarness.h"

namespace {

using engine::Vector3;
using testing_support::RouteHarness;

struct RouteRoadTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    RouteRoadTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~RouteRoadTest() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

// What a ray straight down from above a point of the ground meets first.
std::string GroundAt(Vector3 p) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(p + Vector3(0.f, 3.f, 0.f), Vector3(0.f, -1.f, 0.f), hit, 10.f, ~0,
                                  engine::QueryTriggerInteraction::Ignore))
        return "nothing";
    return hit.collider->gameObject().name() + (std::abs(hit.point.y) < 0.05f ? "" : " (not level with the track)");
}

TEST_F(RouteRoadTest, EveryRouteHasItsRoadAlongTheTrack) {
    for (int scene : {Scenes::kSuburbsDayScene, Scenes::kSuburbsNightScene, Scenes::kCountrysideDayScene,
                      Scenes::kCountrysideNightScene, Scenes::kBeachDayScene, Scenes::kBeachNightScene,
                      Scenes::kSpaceDayScene, Scenes::kSpaceNightScene}) {
        SCOPED_TRACE(scene);
        world.LoadSceneNow(scene);
        world.StepFrames(2);
        const auto ribbons = world.FindObjectsOfType<Splines::SplineCuboid>();
        ASSERT_EQ(ribbons.size(), 1u);
        ASSERT_TRUE(ribbons[0]->meshFilter && ribbons[0]->meshFilter->sharedMesh());
        EXPECT_GT(ribbons[0]->meshFilter->sharedMesh()->vertexCount(), 0);
        const engine::SplineContainer* track = world.FindObjectOfType<Bus::RouteController>()->track.get();
        ASSERT_NE(track, nullptr);
        for (float t : {0.02f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.98f}) {
            SCOPED_TRACE(t);
            Vector3 forward = track->EvaluateTangent(t);
            forward.y = 0.f;
            const Vector3 right = glm::cross(Vector3(0.f, 1.f, 0.f), glm::normalize(forward));
            const Vector3 at = track->EvaluatePosition(t);
            // The road's middle lies left of the track, its right edge 2 m right of it.
            EXPECT_EQ(GroundAt(at - right * 2.5f), "Road");
            EXPECT_EQ(GroundAt(at - right * 6.5f), "Road");
            EXPECT_NE(GroundAt(at + right * 2.6f).rfind("Road", 0), 0u) << "the road ends at the kerb";
        }
    }
}

// A ragdoll dropped on an entrance's outside step is pushed away from the bus; with the step's
// trigger off it stays lying there.
TEST_F(RouteRoadTest, ABodyThrownOutClearsTheDoorway) {
    constexpr float kStepOuterEdge = Scenes::BusShape::kWidth / 2.f + 1.2f;
    for (bool knock : {true, false}) {
        SCOPED_TRACE(knock);
        RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        h.StepFrames(2);
        const auto steps = world.FindObjectsOfType<Utils::Triggers::KnockPassengerTrigger>();
        ASSERT_EQ(steps.size(), 2u) << "one at each entrance";
        if (!knock)
            for (auto* s : steps) s->gameObject().SetActive(false);
        engine::Transform& bus = h.bus()->transform();
        auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        const Vector3 step = bus.TransformPoint({Scenes::BusShape::kWidth / 2.f + 0.5f, 0.1f, Scenes::BusShape::kEntranceZ[1]});
        engine::GameObject* body = crowd->SpawnPassenger(step, nullptr, nullptr);
        ASSERT_NE(body, nullptr);
        auto* ragdoll = body->GetComponent<Passengers::Passenger>()->ragdollController.get();
        ASSERT_NE(ragdoll, nullptr);
        h.StepFrames(1);
        // Where a kick out of the door leaves it: on the step, fallen (off its own walk).
        if (auto* ai = body->GetComponent<Passengers::PassengerAI>())
            if (auto* agent = ai->OwnAgent()) agent->SetEnabled(false);
        body->transform().SetPosition(step);
        ragdoll->EnableRagdoll(true);
        ASSERT_TRUE(h.bus()->IsStopped());
        h.StepFrames(90);  // the bus still waits for its start
        ASSERT_TRUE(h.bus()->IsStopped());
        const float out = bus.InverseTransformPoint(ragdoll->ragdollRoot->position()).x;
        if (knock)
            EXPECT_GT(out, kStepOuterEdge) << "pushed off the step";
        else
            EXPECT_LT(out, kStepOuterEdge) << "without the push it lies on the step";
        world.Destroy(body);
    }
}

}  // namespace
