// Ticket inspectors in the Suburbs route scene, played headless through the route harness.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenStick.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/DoorButton.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/IStopRiders.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/player/DialogueController.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "game/visitors/CatchPlayerTrigger.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerAI.h"
#include "game/visitors/ControllerManager.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using Controllers::Controller;
using Controllers::ControllerManager;
using Controllers::ControllerStrategy;
using Passengers::Passenger;
using testing_support::RouteHarness;

// Plays shifts of the route headless and checks how a ticket inspector boards, checks riders,
// holds boarding and alighting while aboard, and chases the player over an unpaid ride. Each test
// calls Load first, because the harness and the inspector service are null until then. After that
// the tests advance the game through RunUntil, whose predicates both end the wait and sample
// states that last only some frames. Prepare settles whether riders are honest, so the test and
// not chance decides what a check finds.
std::vector<Passenger*> Aboard(RouteHarness& h) {
    std::vector<Passenger*> out;
    if (auto* crowd = h.crowd())
        for (engine::GameObject* o : crowd->PassengersInBus())
            if (auto* p = o ? o->GetComponent<Passenger>() : nullptr) out.push_back(p);
    return out;
}

// Honest: paid in cash and holds a ticket. Otherwise it offers no payment at all.
void Prepare(Passenger& p, bool honest) {
    if (!honest) {
        p.SetPaymentType(Passengers::PaymentTypes::None);
        return;
    }
    // Payment type, paid flag and ticket are set together, because a rider counts as honest here
    // only with all three.
    p.SetPaymentType(Passengers::PaymentTypes::Cash);
    p.SetHasPaid(true);
    p.SetGotTicket(true);
}

// Member order matters: the harness is built on the world, so it is declared after it and
// destroyed before it, and the data folder outlives both.
struct InspectorSceneTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    std::unique_ptr<RouteHarness> h;
    ControllerManager* service = nullptr;

    // Scenes and prefabs are registered in the constructor, so they are known before Load builds a
    // harness from a scene.
    InspectorSceneTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The game-end flag is static and outlives the world. A shift played to its end would
    // otherwise leak into the next test of the same process.
    ~InspectorSceneTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    void Load(std::uint64_t seed, int scene = Scenes::kSuburbsDayScene) {
        // Seeding comes before the harness is built, so random draws made while the scene loads
        // follow the seed too. The tests rely on this where they demand that a seed brings riders.
        engine::Random::InitState(seed);
        h = std::make_unique<RouteHarness>(world, scene);
        // Fatal assertions expand to a plain return, which is why Load returns void. A failure
        // here leaves Load, not the test body that called it.
        ASSERT_TRUE(h->loaded());
        // A quiet bus: a broken window knocks riders down, out of the inspector's reach.
        h->bus()->enableBreakableWindows = false;
        service = world.FindObjectOfType<ControllerManager>();
        ASSERT_TRUE(service);
    }
    // Looked up afresh on each call, and null when there is no inspector. It is already set while
    // the inspector is still at its stop, so use Boarded() to ask whether it is inside.
    Controller* Inspector() const { return service->ControllerInBus().get(); }
    bool Boarded() const { return Inspector() && Inspector()->IsInBus(); }
    Bus::Stops::BusStop* Stop(int i) const { return h->driver()->busStops[static_cast<std::size_t>(i)].get(); }
};

TEST_F(InspectorSceneTest, TheLastStopBringsTheHighestLevelWhoChecksThoseAboardAndLeavesBeforeTheWin) {
    Load(7);
    testing_support::ScriptedConductor conductor(*h);
    h->SetConductor(&conductor);
    // Stops are counted from 0, so a route of 6 stops has 5 as its last index.
    const int last = static_cast<int>(h->driver()->busStops.size()) - 1;
    // This wait ends when the inspector exists, not when it boards. The riders can therefore be
    // made honest before it starts checking them.
    ASSERT_TRUE(h->RunUntil([&] { return Inspector() != nullptr; }, 400.0));
    EXPECT_TRUE(Stop(last)->SpawnedNPCs());
    EXPECT_EQ(Stop(last)->ControllerObject(), &Inspector()->gameObject());
    // The highest level, straight from its asset.
    auto top = engine::Assets::Load<ControllerStrategy>("inspectors/level_3");
    ASSERT_TRUE(top);
    ASSERT_TRUE(Inspector()->LevelStrategy());
    // The expected values come from the loaded asset and not from literals, so the level can be
    // retuned without touching this test.
    EXPECT_FLOAT_EQ(Inspector()->LevelStrategy()->MaxHealth(), top->maxHealth);
    EXPECT_EQ(Inspector()->LevelStrategy()->PassengersToCheckAmount(), top->passengersToCheckAmount);
    EXPECT_FLOAT_EQ(Inspector()->Health(), top->maxHealth);

    const std::vector<Passenger*> aboard = Aboard(*h);
    ASSERT_GT(aboard.size(), 0u) << "this seed must leave riders for the last stop";
    for (Passenger* p : aboard) Prepare(*p, true);
    // The inspector cannot check more riders than are aboard. With an amount of 5, 3 riders give 3
    // expected checks and 8 riders give 5.
    const int expectedChecks = std::min(static_cast<int>(aboard.size()), top->passengersToCheckAmount);
    EXPECT_EQ(Inspector()->aiController->PassengersToCheckAmount(), expectedChecks);

    ASSERT_TRUE(h->RunUntil([&] { return Boarded(); }, 60.0));
    // Aboard: the doors close and are held shut.
    EXPECT_TRUE(h->bus()->isBlock);
    // Sets, because the predicate below sees the same rider on many frames and each rider must
    // count once.
    std::set<Passenger*> checked;
    std::set<Passenger*> givenUp;
    engine::Ref<Controller> inspector = Inspector();
    const bool gone = h->RunUntil(
        [&] {
            // Being checked is a passing state, so it has to be sampled during the run. Sampling
            // comes before the end test, so the final frame is included. The riders are read again
            // each time because the crowd may change.
            for (Passenger* p : Aboard(*h)) {
                if (p->IsBeingChecked()) checked.insert(p);
                // The inspector may already be gone on this frame, so the pointer is tested before
                // its AI is asked.
                if (Controller* c = Inspector(); c && c->aiController->GaveUpOn(p)) givenUp.insert(p);
            }
            return !service->ControllerInBus();
        },
        200.0);
    ASSERT_TRUE(gone);
    // Riders standing in the aisle can keep the inspector from others; it gives those up and
    // leaves. It never leaves early while a rider it could still reach waits unchecked.
    EXPECT_LE(static_cast<int>(checked.size()), expectedChecks);
    // Only a shortfall needs explaining. With 3 checks expected and 2 seen, each rider still
    // aboard must have been checked or given up on; with 3 seen, the others may stay unchecked.
    if (static_cast<int>(checked.size()) < expectedChecks) {
        for (Passenger* p : Aboard(*h)) EXPECT_TRUE(checked.count(p) || givenUp.count(p)) << "left a reachable rider unchecked";
    }
    EXPECT_GT(checked.size(), 0u);
    // Read before RunShift, because the next line plays on to the win and the order could no
    // longer be seen.
    EXPECT_EQ(h->report().wonEnds, 0) << "the win waits for the inspector";
    EXPECT_EQ(h->RunShift(30.0), Scenes::ShiftResult::Won);
    EXPECT_EQ(h->report().lostEnds, 0);
}

// A slow level, so that the inspector of a stop marked in the scene is still aboard at the next.
std::shared_ptr<const ControllerStrategy> SlowLevel() {
    // Built in memory and not loaded from an asset, so the hold test does not depend on the tuning
    // of the game's own levels.
    auto l = std::make_shared<ControllerStrategy>();
    l->maxHealth = 5.f;
    l->maxShadowAgentSpeed = 2.f;
    l->passengersToCheckAmount = 5;
    l->checkAnimationsMultiplier = 0.12f;
    return l;
}

struct HoldCase {
    // Becomes part of the generated test name, so it must be unique among the cases and hold only
    // letters and digits.
    const char* name;
    bool breakEveryDoor;
};

class InspectorHoldTest : public InspectorSceneTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(InspectorHoldTest, AnInspectorAboardHoldsBoardingAndAlightingUntilItIsGone) {
    Load(11);
    // Replaced after Load, which finds the service, and before AddController asks for an
    // inspector. With a single entry, the slow level is the only one to choose from.
    service->controllerStrategies = {SlowLevel()};
    // The long wait must not lose the shift to an angry crowd.
    Bus::RouteController* d = h->driver();
    d->controllerInitialDiscontentThreshold = d->controllerLowerDiscontentThreshold =
        d->controllerUpperDiscontentThreshold = 1.f;
    testing_support::ScriptedConductor conductor(*h);
    h->SetConductor(&conductor);
    Stop(2)->AddController(false);
    ASSERT_TRUE(h->RunUntil([&] { return Boarded(); }, 300.0));
    const std::vector<Passenger*> aboard = Aboard(*h);
    ASSERT_GT(aboard.size(), 0u);
    // Everyone is honest, because a scammer would turn the stay into a chase of the player.
    for (Passenger* p : aboard) Prepare(*p, true);
    // One rider gets off at the next stop.
    engine::Ref<Passenger> leaver = aboard.front();
    // The inspector was added at stop 2, so 3 is the very next stop and the rider wants to get off
    // while the inspector is still aboard.
    leaver->SetDestinationBusStopIndex(3);
    // The doors are broken only after the inspector has boarded, so the damage affects how it
    // leaves and not how it got in.
    if (GetParam().breakEveryDoor)
        for (auto* b : world.FindObjectsOfType<Bus::Doors::DoorButton>()) b->Break();

    // The bus drives on with the inspector aboard and stops at the next stop.
    ASSERT_TRUE(h->RunUntil([&] { return h->driver()->CurrentStopIndex() == 3; }, 200.0));
    ASSERT_TRUE(service->ControllerInBus()) << "the inspector must still be aboard at the next stop";
    Bus::Stops::BusStop* next = Stop(3);
    ASSERT_FALSE(next->CurrentPassengers().empty());
    // -1 means not seen yet; frame counts are never negative.
    long goneFrame = -1, boardFrame = -1, alightFrame = -1;
    ASSERT_TRUE(h->RunUntil(
        [&] {
            const long f = engine::Time::frameCount;
            // Each event keeps only the first frame on which it was seen. All three are sampled in
            // the same call, so events of one frame get equal numbers.
            if (goneFrame < 0 && !service->ControllerInBus()) goneFrame = f;
            if (boardFrame < 0 && next->CurrentPassengers().empty()) boardFrame = f;
            // The rider's own navigation agent being switched on is taken as the start of
            // alighting. The reference is tested first, since the wait may outlast the rider.
            if (alightFrame < 0 && leaver && leaver->aiController->OwnAgent()->enabled()) alightFrame = f;
            return boardFrame >= 0 && alightFrame >= 0;
        },
        300.0));
    // The wait above does not ask for the inspector to be gone. A -1 here would mean that riders
    // boarded and alighted while it was still aboard.
    ASSERT_GE(goneFrame, 0);
    EXPECT_EQ(boardFrame, alightFrame);
    // With the inspector gone at frame 900, boarding and alighting both at 905 pass, while
    // boarding at 899 fails.
    EXPECT_GE(boardFrame, goneFrame);
    EXPECT_EQ(world.FindObjectsOfType<Controller>(true).size(), 0u);
    // And the bus drives on.
    const std::size_t departures = h->report().departures.size();
    const bool left = h->RunUntil([&] { return h->report().departures.size() > departures; }, 60.0);
    EXPECT_TRUE(left);
}

INSTANTIATE_TEST_SUITE_P(Doors, InspectorHoldTest,
                         testing::Values(HoldCase{"LeavesByTheNearestUnbrokenDoor", false},
                                         HoldCase{"EveryDoorBrokenStillLetsItLeave", true}),
                         [](const testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

TEST_F(InspectorSceneTest, AScammerStartsTheChaseAndTheCaughtPlayerLosesTheShift) {
    Load(5);
    Stop(1)->AddController(false);
    ASSERT_TRUE(h->RunUntil([&] { return Inspector() != nullptr; }, 300.0));
    // Done while the inspector is only just there, so whichever of these riders it checks first
    // has not paid.
    for (Passenger* p : Aboard(*h)) Prepare(*p, false);
    int chases = 0;
    // Subscribed before the wait, so the first start of the chase is counted.
    Inspector()->aiController->OnActivateFollowPlayer.Add([&] { ++chases; });
    ASSERT_TRUE(h->RunUntil([&] { return chases > 0; }, 120.0));
    Controller* inspector = Inspector();
    EXPECT_TRUE(inspector->FoundScammer());
    EXPECT_TRUE(inspector->aiController->catchPlayerTrigger->gameObject().activeSelf());

    // A thrown passenger too slow to count: the serving buttons go, the joystick stays.
    Player::UIManager* hud = Player::UIManager::instance.get();
    ASSERT_TRUE(hud);
    // Shown on purpose: a button that was already hidden would pass the later check without
    // proving anything.
    hud->ShowInteractButton();
    std::vector<Passenger*> riders = Aboard(*h);
    ASSERT_FALSE(riders.empty()) << "this seed must bring riders to the inspector's stop";
    {
        auto* ragdoll = riders.front()->GetComponent<Passengers::PassengerRagdollController>();
        ASSERT_TRUE(ragdoll);
        engine::Transform* spine = ragdoll->RagdollRoot()->Find("Spine");
        ASSERT_TRUE(spine);
        engine::Collision weak;
        weak.collider = spine->gameObject().GetComponent<engine::Collider>();
        weak.rigidbody = spine->gameObject().GetComponent<engine::Rigidbody>();
        weak.relativeVelocity = engine::Vector3(0.5f, 0.f, 0.f);
        // The body is heavy enough to count as a hit. That leaves the low speed of 0.5 as the
        // reason why the health must not change.
        ASSERT_GE(weak.rigidbody->mass(), inspector->minMassToGetHit);
        const float health = inspector->Health();
        // Out of reach for this frame, so the catch does not end the chase before the check.
        inspector->TurnOffCatchPlayerTriggerCompletely();
        inspector->OnCollisionEnter(weak);
        h->Step();
        EXPECT_FLOAT_EQ(inspector->Health(), health);
        EXPECT_FALSE(hud->interactButton->gameObject().activeSelf());
        EXPECT_TRUE(hud->joystick->gameObject().activeInHierarchy());
        // Must be switched on again, or the wait below could not end with the player caught.
        inspector->TurnOnCatchPlayerTriggerCompletely();
    }

    // The standing player is reached and caught.
    Frame::StateController* state = world.FindObjectOfType<Frame::StateController>();
    ASSERT_TRUE(h->RunUntil([&] { return inspector->CaughtPlayer(); }, 60.0));
    EXPECT_EQ(state->CurrentState(), Frame::States::StunnedState);
    EXPECT_TRUE(h->bus()->IsStopped());
    EXPECT_EQ(inspector->aiController->catchPlayerTrigger->caughtVirtualCamera->priority,
              Controllers::CatchPlayerTrigger::kCaughtPriority);
    // The raised priority matters only while a brain on the main camera is running to choose
    // between virtual cameras, so the brain is checked as well.
    engine::CameraBrain* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
    ASSERT_TRUE(brain);
    EXPECT_TRUE(brain->enabled());
    EXPECT_EQ(h->RunShift(30.0), Scenes::ShiftResult::Lost);
    EXPECT_EQ(h->report().lostEnds, 1);
    EXPECT_EQ(h->report().wonEnds, 0);
    // The caught view has been thrown off the inspector.
    EXPECT_EQ(inspector->aiController->catchPlayerTrigger->caughtVirtualCamera->transform().parent(), nullptr);
}

}  // namespace
