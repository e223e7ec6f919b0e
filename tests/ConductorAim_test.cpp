// The conductor in the Suburbs day scene: the aim finds a seated passenger and the interact
// starts the talk, and the door side of the aisle is walkable from the front door to the back.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/NPCInteractionView.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"

namespace {

struct ConductorAim : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    std::unique_ptr<testing_support::RouteHarness> h;
    Player::InteractableRaycast* ray = nullptr;

    ConductorAim() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        h = std::make_unique<testing_support::RouteHarness>(world, Scenes::kSuburbsDayScene);
        ray = world.FindObjectOfType<Player::InteractableRaycast>();
    }
    ~ConductorAim() override {
        engine::InputFeed::ReleaseAll();
        GameEnd::GameEndManager::IsGameEnd = false;
    }
};

TEST_F(ConductorAim, TheAimFindsASeatedPassengerAndInteractStartsTheTalk) {
    ASSERT_TRUE(h->loaded());
    ASSERT_NE(ray, nullptr);
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    Passengers::Passenger* seated = nullptr;
    ASSERT_TRUE(h->RunUntil(
        [&] {
            for (Passengers::Passenger* p : crowd->PassengersInBusList())
                if (auto* ai = p->aiController.get(); ai && ai->IsSitting()) seated = p;
            return seated != nullptr;
        },
        120.0));
    // Everyone is aboard once the bus drives on.
    ASSERT_TRUE(h->RunUntil([&] { return !h->bus()->IsStopped(); }, 60.0));
    h->StepFrames(60);
    // From the aisle level with the seat, look at the passenger's chest.
    engine::Transform& body = ray->transform();
    const engine::Vector3 seat = body.parent()->InverseTransformPoint(seated->transform().position());
    body.SetLocalPosition(engine::Vector3(0.15f, body.localPosition().y, seat.z));
    h->StepFrames(2);
    const engine::Vector3 chest = seated->transform().position() + engine::Vector3(0.f, 0.85f, 0.f);
    engine::Transform& eye = ray->mainCamera->transform();
    eye.SetRotation(engine::Quat::LookRotation(chest - eye.position()));
    h->Step();
    ASSERT_NE(ray->InteractableObject(), nullptr) << "the aim sees passengers";
    EXPECT_EQ(dynamic_cast<Passengers::Passenger*>(ray->InteractableObject()), seated);
    ray->Interact();
    h->StepFrames(30);
    auto* state = body.gameObject().GetComponent<Frame::StateController>();
    EXPECT_EQ(state->CurrentState(), Frame::States::DialogueState);
    EXPECT_TRUE(body.gameObject().GetComponent<Player::NPCInteractionView>()->enabled());
}

// The door side of the aisle is clear of seats and poles: the conductor walks it to the back.
TEST_F(ConductorAim, TheDoorSideOfTheAisleLeadsFromTheFrontDoorToTheBack) {
    ASSERT_TRUE(h->loaded());
    engine::Transform& body = ray->transform();
    body.SetLocalPosition(engine::Vector3(0.8f, 0.f, 3.f));
    body.SetLocalRotation(engine::Quat::Euler(0.f, 180.f, 0.f));
    ray->mainCamera->transform().SetLocalRotation(engine::Quat::Euler(0.f, 0.f, 0.f));
    h->StepFrames(2);
    engine::InputFeed::PressKey(engine::KeyCode::W);
    h->StepFrames(4 * 60);
    engine::InputFeed::ReleaseKey(engine::KeyCode::W);
    const engine::Vector3 at = body.localPosition();
    EXPECT_LT(at.z, -2.5f) << "stopped at z " << at.z;
    EXPECT_NEAR(at.x, 0.8f, 0.15f);
}

}  // namespace
