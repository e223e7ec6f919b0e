// A passenger thrown out of the bus with the HUD in the scene: the grab button goes once.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/player/UIManager.h"
#include "tests/support/PassengerTestScene.h"

namespace Passengers {
namespace {

using namespace engine;

// Thrown out by its bones leaving the bus: the throw-out and the grab release come once, in
// that frame; a passenger grabbed afterwards stays grabbed while the first one is still around.
TEST(PassengerFlyOut, ReleasesGrabOnlyOnce) {
    World world;
    testscene::BusScene scene;
    scene.Build(Vector3(0.f, 0.f, 30.f));
    testscene::PassengerParts a = scene.MakePassenger(Vector3(0.f, 0.f, 25.f));
    a.passenger->destroyDelay = 1.f;
    a.passenger->bonesOutOfBusPercentToFlyOut = 0.5f;
    GameObject* hud = GameObject::Create("Hud");
    auto* ui = hud->AddComponent<Player::UIManager>();
    GameObject* grab = GameObject::Create("Grab", &hud->transform());
    ui->grabButton = grab->AddComponent<Button>();
    scene.Board(world, a, Vector3(0, 0.02f, 0.8f));
    ASSERT_TRUE(a.passenger->IsInBus());
    int kicked = 0;
    a.passenger->OnKickedOut.Add([&](Passenger*) { ++kicked; });
    grab->SetActive(true);
    a.ai->canStandUp = false;
    // Flung out through the side.
    a.ai->HandleGettingHit(Vector3(0, 80, 300), 1.f, ForceMode::Impulse);
    for (int i = 0; i < 120 && kicked == 0; ++i) world.StepFrames(1);
    ASSERT_EQ(kicked, 1);
    EXPECT_FALSE(grab->activeSelf());
    // The player grabs someone else while A is still around.
    grab->SetActive(true);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(grab->activeSelf());
    EXPECT_EQ(kicked, 1);
    EXPECT_EQ(scene.crowd->removed.size(), 0u);
    world.StepSeconds(1.5f);
    EXPECT_EQ(scene.crowd->removed.size(), 1u);
}

}  // namespace
}  // namespace Passengers
