/*
 * Checks that writes to the passenger's paid and ticket flags reach the icons, and that the icons
 * hide while somebody else is in dialogue. The fixture builds a passenger with two icon children
 * and a fake manager whose active passenger the tests set by hand. Since hiding is decided in
 * Update, the dialogue test steps a frame after each change before it looks.
 */
#include "game/passengers/PassengerIndicatorIcons.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/geom/MeshRenderer.h"
#include "game/frame/EnableWhenSeen.h"
#include "game/passengers/Passenger.h"
#include "tests/support/FakePassengersManager.h"

namespace Passengers {
namespace {

using namespace engine;

// The world is declared first, so it is built before the other members and destroyed after them.
class IconsTest : public ::testing::Test {
protected:
    World world;
    testing_support::FakePassengersManager* crowd = nullptr;
    Passenger* passenger = nullptr;
    PassengerIndicatorIcons* icons = nullptr;
    MeshRenderer* paid = nullptr;
    MeshRenderer* ticket = nullptr;
    Utils::EnableWhenSeen* seen = nullptr;
    std::shared_ptr<Material> yesPaid = std::make_shared<Material>("YesPaid", "Unlit");
    std::shared_ptr<Material> noPaid = std::make_shared<Material>("NoPaid", "Unlit");
    std::shared_ptr<Material> yesTicket = std::make_shared<Material>("YesTicket", "Unlit");
    std::shared_ptr<Material> noTicket = std::make_shared<Material>("NoTicket", "Unlit");

    // The animator sits on the same object as the renderer, because that is where the icon code
    // looks for it when it triggers the bounce.
    MeshRenderer* Icon(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        go->AddComponent<Animator>()->SetController(Assets::Load<AnimatorController>("animators/indicator_icon"));
        return go->AddComponent<MeshRenderer>();
    }

    void SetUp() override {
        crowd = GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
        auto socket = std::make_shared<PassengersManagerSocket>();
        // The fake is a component as well as a manager, and the cast picks the interface the
        // socket holds.
        socket->Instance = static_cast<IPassengersManager*>(crowd);
        GameObject* go = GameObject::Create("Passenger");
        passenger = go->AddComponent<Passenger>();
        icons = go->AddComponent<PassengerIndicatorIcons>();
        icons->passengersManagerSocket = socket;
        icons->regularController = passenger;
        // Through this link back, a flag written on the passenger reaches the icons.
        passenger->indicatorIconsController = icons;
        paid = Icon(go, "PaidIcon");
        ticket = Icon(go, "TicketIcon");
        icons->paidIconRenderer = paid;
        icons->ticketIconRenderer = ticket;
        icons->yesPaidMat = yesPaid;
        icons->noPaidMat = noPaid;
        icons->yesTicketMat = yesTicket;
        icons->noTicketMat = noTicket;
        seen = go->AddComponent<Utils::EnableWhenSeen>();
        seen->objectsToEnable = {&paid->gameObject(), &ticket->gameObject()};
        icons->enableWhenSeen = seen;
        // The AI reference stays empty, so in these tests Update decides by dialogue and fight
        // alone.
        world.StepFrames(1);
    }
};

// Every write of the flag sets the icon and bounces it, also after serving.
TEST_F(IconsTest, FlagWritesSetTheIconAndBounce) {
    passenger->SetHasPaid(true);
    EXPECT_EQ(paid->sharedMaterial(), yesPaid);
    EXPECT_TRUE(paid->gameObject().GetComponent<Animator>()->IsTriggerSet("Bounce"));
    // Frames pass here so that the first trigger can be used up and the next check sees a bounce
    // of its own.
    world.StepFrames(2);
    passenger->SetHasPaid(false);
    EXPECT_EQ(paid->sharedMaterial(), noPaid);
    EXPECT_TRUE(paid->gameObject().GetComponent<Animator>()->IsTriggerSet("Bounce"));
    passenger->SetGotTicket(true);
    EXPECT_EQ(ticket->sharedMaterial(), yesTicket);
    passenger->SetGotTicket(false);
    EXPECT_EQ(ticket->sharedMaterial(), noTicket);
}

// The active passenger goes from another one to this one and then to none, and just the first case
// hides the icons. The later checks read the component and not the icons, because Update doesn't
// show the icons itself.
TEST_F(IconsTest, ADialogueWithSomeoneElseHidesThemUntilItEnds) {
    Passenger* other = GameObject::Create("Other")->AddComponent<Passenger>();
    crowd->activePassenger = other;
    world.StepFrames(1);
    EXPECT_FALSE(seen->enabled());
    EXPECT_FALSE(paid->gameObject().activeSelf());
    EXPECT_FALSE(ticket->gameObject().activeSelf());
    crowd->activePassenger = passenger;
    world.StepFrames(1);
    EXPECT_TRUE(seen->enabled());
    crowd->activePassenger = nullptr;
    world.StepFrames(1);
    EXPECT_TRUE(seen->enabled());
}

}  // namespace
}  // namespace Passengers
