// The player's seven modes: what is on and off after every switch, from every other mode, and
// which event fires.

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/InteractableHubObject.h"
#include "game/frame/InteractableNPC.h"
#include "game/frame/StateController.h"
#include "game/frame/Sway.h"
#include "game/hub/DecoratingController.h"
#include "game/hub/HubObjectController.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraController.h"
#include "game/player/DialogueController.h"
#include "game/player/HandController.h"
#include "game/player/HubObjectInteractionView.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/LegAttack.h"
#include "game/player/NPCInteractionView.h"
#include "game/player/PlayerController.h"
#include "tests/support/FrameScene.h"

using Frame::States;

namespace {

// The least an NPC needs to be a target for the state controller. It counts its activations and
// keeps the object that activated it, which lets the tests see what the view did with it; the
// other calls do nothing.
struct FakeNpc : Frame::InteractableNPC {
    int activations = 0;
    engine::GameObject* interactor = nullptr;
    engine::Transform* LookAtLevel() const override { return &transform(); }
    float InteractionDistance() const override { return 1.f; }
    bool IsSitting() const override { return false; }
    void SetIsSitting(bool) override {}
    void Interact(engine::GameObject*) override {}
    void ActivateInteraction(engine::GameObject* by) override {
        ++activations;
        interactor = by;
    }
    void DeactivateInteraction() override {}
};

// Stands in for a hub object and counts activations. Its withHanding flag comes from the base and
// is set by the test before the switch.
struct FakeHubObject : Hub::InteractableHubObject {
    int activations = 0;
    void Interact(engine::GameObject*) override {}
    void ActivateInteraction(engine::GameObject*) override { ++activations; }
    void DeactivateInteraction() override {}
};

// A bus device: interactable, but no NPC and no hub object.
struct Device : engine::Component, Frame::IInteractable {
    bool IsInteractable() const override { return true; }
    int InteractCost() const override { return 0; }
    bool IsHold() const override { return false; }
    float HoldTime() const override { return 0.f; }
    void Interact(engine::GameObject*) override {}
};

// What is on after a switch.
struct Look {
    // The order matters: the table of modes and Now() both fill these by position. The last two
    // stand for groups, the three bars and the leg attack with the hands, whose members Now()
    // checks against each other.
    bool player, dialogue, hubObject, decorating, npcView, hubView, ray, bars, kickAndHands;
    // Defaulted, so a flag added later is compared without a change here.
    bool operator==(const Look&) const = default;
};

// Google Test finds this operator when a comparison fails and prints the flags by name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "player " << l.player << " dialogue " << l.dialogue << " hubObject " << l.hubObject
              << " decorating " << l.decorating << " npcView " << l.npcView << " hubView " << l.hubView << " ray "
              << l.ray << " bars " << l.bars << " kickAndHands " << l.kickAndHands;
}

// One row per mode: the parts expected on afterwards and the key under which the fixture counts
// its event.
struct ModeCase {
    States mode;
    Look look;
    const char* event;  // nullptr: no event
};

// The flags follow the order in Look. RegularState, for example, reads as player, ray, bars and
// kickAndHands on and the rest off. The dialogue row has to stay second, because a test below
// reaches it as kModes[1].
const ModeCase kModes[] = {
    {States::RegularState, {true, false, false, false, false, false, true, true, true}, "Regular"},
    {States::DialogueState, {false, true, false, false, true, false, false, false, false}, "Dialogue"},
    {States::FightState, {false, false, false, false, true, false, false, false, false}, "Fight"},
    {States::ShopState, {false, false, false, false, true, false, false, false, false}, "Shop"},
    {States::HubObjectState, {false, false, true, false, false, true, false, false, false}, nullptr},
    {States::DecoratingState, {false, false, false, true, false, false, false, false, true}, nullptr},
    {States::StunnedState, {false, false, false, false, false, false, false, true, false}, "Stunned"},
};

// The scene is not built in the constructor, so each test can choose its options or leave the
// events without subscribers. The scene struct, the NPC and the hub object refer to things living
// in the world.
struct StateMachine : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;
    FakeNpc* npc = nullptr;
    FakeHubObject* hubObject = nullptr;
    std::map<std::string, int> raised;

    // Left to the usual reverse order, the map and the scene struct would go before the world. The
    // subscribers write to the map through this, so the world is taken down while they are still
    // there.
    ~StateMachine() override { world.reset(); }

    // Builds the scene, adds one target of each kind and counts the events by name. Call it once,
    // before the first Switch, since the controller comes from the built scene.
    void Build(bool withBars = true) {
        Scenes::FrameSceneOptions o;
        o.withBars = withBars;
        s = Scenes::BuildFrameScene(o);
        npc = engine::GameObject::Create("Passenger")->AddComponent<FakeNpc>();
        hubObject = engine::GameObject::Create("RoutesTable")->AddComponent<FakeHubObject>();
        auto& sc = *s.stateController;
        // Subscribed before the first frame, so an event raised while the scene starts is counted
        // too. Tests that compare counts clear the map first.
        sc.OnRegularState.Add([this] { ++raised["Regular"]; });
        sc.OnDialogueState.Add([this] { ++raised["Dialogue"]; });
        sc.OnFightState.Add([this] { ++raised["Fight"]; });
        sc.OnShopState.Add([this] { ++raised["Shop"]; });
        sc.OnStunnedState.Add([this] { ++raised["Stunned"]; });
        world->StepFrames(1);
    }

    // Picks a target of the kind the mode works with: the NPC for dialogue, fight and shop, the
    // hub object for its own mode, null for the rest.
    Frame::IInteractable* TargetFor(States m) {
        switch (m) {
            case States::DialogueState:
            case States::FightState:
            case States::ShopState:
                return npc;
            case States::HubObjectState:
                return hubObject;
            default:
                return nullptr;
        }
    }

    void Switch(States m) { s.stateController->ChangeState(m, TargetFor(m)); }

    // Reads the state from the scene's objects, not from the controller, and checks on the way
    // that parts meant to switch together agree.
    Look Now() const {
        // A scene built without bars has no routebar. The flag is then false and the other two
        // bars are left alone.
        const bool bars = s.routebar ? s.routebar->activeSelf() : false;
        if (s.routebar) {
            EXPECT_EQ(s.shortRoutebar->activeSelf(), bars);
            EXPECT_EQ(s.discontentBar->activeSelf(), bars);
        }
        // Counts as on when both the component and its object are on; the next check fails if just
        // one of them is.
        const bool kick = s.legAttack->enabled() && s.legAttack->gameObject().activeSelf();
        EXPECT_EQ(s.legAttack->enabled(), s.legAttack->gameObject().activeSelf()) << "the kick and its object go together";
        EXPECT_EQ(s.hands->activeSelf(), kick) << "the hands go with the kick";
        // Filled by position, in the order of Look's fields.
        return {s.playerController->enabled(), s.dialogueController->enabled(), s.hubObjectController->enabled(),
                s.decoratingController->enabled(), s.npcView->enabled(), s.hubView->enabled(), s.ray->enabled(), bars,
                kick};
    }
};

// Seven modes by seven give 49 switches, among them each mode to itself, which has to raise its
// event again as well.
TEST_F(StateMachine, EveryModeFromEveryModeSwitchesItsPartsAndRaisesItsEvent) {
    Build();
    for (const ModeCase& from : kModes) {
        for (const ModeCase& to : kModes) {
            Switch(from.mode);
            // Drops the events of getting into the starting mode, so what is counted belongs to
            // the second switch.
            raised.clear();
            Switch(to.mode);
            SCOPED_TRACE(testing::Message() << "from " << int(from.mode) << " to " << int(to.mode));
            EXPECT_EQ(s.stateController->CurrentState(), to.mode);
            EXPECT_EQ(Now(), to.look);
            int total = 0;
            // The sum over all names shows an event of another mode that a look at the expected
            // name would miss.
            for (auto& [name, n] : raised) total += n;
            if (to.event) {
                // Indexing the map adds a zero for a name that was not raised, so a missing event
                // fails as 0 against 1. The total was taken before and is not affected.
                EXPECT_EQ(raised[to.event], 1);
                EXPECT_EQ(total, 1) << "only the new mode's event";
            } else {
                EXPECT_EQ(total, 0);
            }
        }
    }
}

// Goes through the dialogue first because the movement controls are off there. Finding them on
// afterwards proves that the stunned mode turned them on.
TEST_F(StateMachine, StunnedShowsTheBarsAndTheMovementControlsWithTheRayKickAndHandsOff) {
    Build();
    Switch(States::DialogueState);
    ASSERT_FALSE(s.controlsUI->activeSelf());
    Switch(States::StunnedState);
    EXPECT_TRUE(s.routebar->activeSelf());
    EXPECT_TRUE(s.discontentBar->activeSelf());
    EXPECT_FALSE(s.ray->enabled());
    EXPECT_FALSE(s.hands->activeSelf());
    EXPECT_FALSE(s.playerController->enabled());
    EXPECT_TRUE(s.controlsUI->activeSelf()) << "the movement listens to the stunned mode";
}

// The camera controller and the sway are not part of Look, so they are followed here, off in the
// shop and on again after it.
TEST_F(StateMachine, HandSwayFollowsTheMovementThroughTheCamera) {
    Build();
    Switch(States::RegularState);
    EXPECT_TRUE(s.cameraController->enabled());
    EXPECT_TRUE(s.sway->enabled());
    Switch(States::ShopState);
    EXPECT_FALSE(s.cameraController->enabled());
    EXPECT_FALSE(s.sway->enabled());
    Switch(States::RegularState);
    EXPECT_TRUE(s.sway->enabled());
}

TEST_F(StateMachine, SceneWithoutBarsSwitchesEveryModeWithoutError) {
    Build(false);
    // Starts after the build, so only errors from the switches and the two frames after them
    // count.
    engine::LogCapture log;
    for (const ModeCase& m : kModes) {
        Switch(m.mode);
        // The same expectations as with bars, except that the bars' flag is false in every mode.
        EXPECT_EQ(Now(), (Look{m.look.player, m.look.dialogue, m.look.hubObject, m.look.decorating, m.look.npcView,
                               m.look.hubView, m.look.ray, false, m.look.kickAndHands}));
    }
    world->StepFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Changes to the dialogue twice without leaving it. The second call has to replace the passenger
// although the mode stays the same.
TEST_F(StateMachine, SecondDialogueRestartsTheViewWithTheSecondPassenger) {
    Build();
    auto* other = engine::GameObject::Create("Passenger2")->AddComponent<FakeNpc>();
    s.stateController->ChangeState(States::DialogueState, npc);
    EXPECT_EQ(s.npcView->ActiveNpc(), npc);
    // The NPC is handed the view's object as the one interacting with it.
    EXPECT_EQ(npc->interactor, &s.npcView->gameObject());
    s.stateController->ChangeState(States::DialogueState, other);
    EXPECT_EQ(s.npcView->ActiveNpc(), other);
    // Still one: the change to the second passenger must not activate the first again.
    EXPECT_EQ(npc->activations, 1);
    EXPECT_EQ(other->activations, 1);
    EXPECT_TRUE(s.npcView->enabled());
    EXPECT_FALSE(s.npcView->PlayerDirectionFound()) << "the view searches a spot afresh";
    Switch(States::RegularState);
    EXPECT_EQ(s.npcView->ActiveNpc(), nullptr) << "leaving forgets the NPC";
}

TEST_F(StateMachine, HubObjectModeHandsTheObjectToTheViewAndOffersTheHand) {
    Build();
    // Set before the switch, because entering the mode is what carries the flag over to the
    // controller.
    hubObject->withHanding = true;
    Switch(States::HubObjectState);
    EXPECT_EQ(s.hubView->ActiveHubObject(), hubObject) << "switching the view off and on keeps the object";
    // One activation, even though the view goes off and on during the switch.
    EXPECT_EQ(hubObject->activations, 1);
    EXPECT_TRUE(s.hubObjectController->WithHanding());
    EXPECT_TRUE(s.hubObjectController->IsHandingStage());
    EXPECT_TRUE(s.handController->enabled()) << "only the hand cursor remains";
    EXPECT_FALSE(s.hubObjectController->handingUI->activeSelf());
    EXPECT_FALSE(s.bag->gameObject().activeSelf());

    Switch(States::RegularState);
    EXPECT_FALSE(s.handController->enabled()) << "leaving ends the handing stage";
    EXPECT_EQ(s.hubView->ActiveHubObject(), nullptr);

    // Changed between two visits, so the second entry has to take the new value and not keep the
    // stage of the first.
    hubObject->withHanding = false;
    Switch(States::HubObjectState);
    EXPECT_FALSE(s.hubObjectController->WithHanding());
    EXPECT_FALSE(s.handController->enabled());
}

TEST_F(StateMachine, ValueOutsideTheModesIsStoredAndChangesNothingElse) {
    Build();
    // Decorating has some parts on and others off, so a stray change in either direction would
    // show in the comparison.
    Switch(States::DecoratingState);
    const Look before = Now();
    raised.clear();
    s.stateController->ChangeState(static_cast<States>(9), nullptr);
    EXPECT_EQ(static_cast<int>(s.stateController->CurrentState()), 9);
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(raised.empty());
}

// Does not use Build, which would subscribe to the events. The NPC is made here, and the hub
// object stays null, so no mode that needs it is visited.
TEST_F(StateMachine, EventsWithoutSubscribersAreSkipped) {
    Scenes::FrameSceneOptions o;
    s = Scenes::BuildFrameScene(o);
    npc = engine::GameObject::Create("Passenger")->AddComponent<FakeNpc>();
    world->StepFrames(1);
    engine::LogCapture log;
    for (States m : {States::RegularState, States::DialogueState, States::FightState, States::ShopState})
        s.stateController->ChangeState(m, m == States::RegularState ? nullptr : npc);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

#ifdef NDEBUG
// Compiled when NDEBUG is defined: a wrong target is then logged as an error, the switch is
// carried out and the view is left without a target.
TEST_F(StateMachine, WrongKindOfInteractableLeavesTheViewWithoutATarget) {
    Build();
    auto* door = engine::GameObject::Create("DoorButton")->AddComponent<Device>();
    engine::LogCapture log;
    s.stateController->ChangeState(States::DialogueState, door);
    EXPECT_EQ(s.stateController->CurrentState(), States::DialogueState);
    EXPECT_EQ(Now(), kModes[1].look) << "the mode's parts switch as for a passenger";
    EXPECT_EQ(s.npcView->ActiveNpc(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The same mistake the other way round, an NPC for the hub object mode. The capture still
    // holds the first error, hence two.
    s.stateController->ChangeState(States::HubObjectState, npc);
    EXPECT_EQ(s.hubView->ActiveHubObject(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}
#else
// The counterpart for builds without NDEBUG, where the same call has to end the process with this
// message on stderr.
TEST_F(StateMachine, WrongKindOfInteractableStopsADebugBuild) {
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, so it builds its own scene before it reaches the fatal call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Build();
    auto* door = engine::GameObject::Create("DoorButton")->AddComponent<Device>();
    EXPECT_DEATH(s.stateController->ChangeState(States::DialogueState, door), "wrong kind of interactable");
}
#endif

}  // namespace
