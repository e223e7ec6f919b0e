// How a dialogue with a rider of the Suburbs day bus ends: by the cancel button, or because its
// partner is removed from the crowd meanwhile; either way the conductor is back in the regular
// mode with nobody to serve, the dialogue's panel gone, and can talk to the next rider.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/DialogueController.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

namespace {

using Frame::States;
using Passengers::Passenger;

// One ending to test. The name becomes the last part of the generated test name, so it must be
// unique and hold only letters, digits and underscores.
struct DialogueEnding {
    const char* name;
    bool partnerRemoved;
};

struct DialogueEnd : testing::TestWithParam<DialogueEnding> {
    engine::ScopedDataFolder data;
    engine::World world;
    // The seed is set before anything is built, so a run can be repeated: the environment's seed
    // wins, and without one it is 3. Scenes and prefabs must be registered before the test body
    // loads a scene.
    DialogueEnd() {
        engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(3u));
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    // The flag is static and outlives the world, so it is lowered here; otherwise a shift that
    // ended in one test would look ended to the next.
    ~DialogueEnd() override { GameEnd::GameEndManager::IsGameEnd = false; }
};

TEST_P(DialogueEnd, LeavesTheConductorInTheRegularModeReadyForTheNextRider) {
    testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.bus()->enableBreakableWindows = false;
    h.bus()->enableRandomShakes = false;
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    testing_support::ScriptedConductor conductor(h);
    conductor.servePassengers = false;
    h.SetConductor(&conductor);
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    auto* states = world.FindObjectOfType<Frame::StateController>();
    auto* dialogue = world.FindObjectOfType<Player::DialogueController>(true);
    ASSERT_TRUE(crowd && states && dialogue);
    // Two riders are needed at once, one to talk to and one to follow. Both pointers are taken
    // before the ending, because removing the partner may shift the list.
    ASSERT_TRUE(h.RunUntil([&] { return crowd->PassengersInBusList().size() >= 2 && !h.bus()->IsStopped(); }, 200.0));
    Passenger* partner = crowd->PassengersInBusList()[0];
    Passenger* next = crowd->PassengersInBusList()[1];

    conductor.Talk(*partner);
    ASSERT_TRUE(h.RunUntil([&] { return states->CurrentState() == States::DialogueState; }, 2.0));
    ASSERT_TRUE(dialogue->isActiveAndEnabled());
    ASSERT_EQ(crowd->GetActivePassenger(), partner);
    // The scripted conductor is detached before the ending, so the return to the regular mode has
    // to come from the game and not from the script.
    h.SetConductor(nullptr);
    if (GetParam().partnerRemoved)
        crowd->RemovePassenger(partner, false);
    else
        dialogue->CancelInteractionFromUIButton();
    h.StepFrames(3);
    EXPECT_EQ(states->CurrentState(), States::RegularState);
    EXPECT_FALSE(dialogue->isActiveAndEnabled());
    EXPECT_EQ(crowd->GetActivePassenger(), nullptr);
    EXPECT_FALSE(dialogue->phraseObject->activeSelf()) << "the dialogue's panel is gone";

    // With the conductor back, the same two-second limit applies to the second talk, so a leftover
    // of the first dialogue that blocked or delayed it would show here.
    h.SetConductor(&conductor);
    conductor.Talk(*next);
    EXPECT_TRUE(h.RunUntil([&] { return states->CurrentState() == States::DialogueState; }, 2.0));
    EXPECT_EQ(crowd->GetActivePassenger(), next);
}

INSTANTIATE_TEST_SUITE_P(Endings, DialogueEnd,
                         testing::Values(DialogueEnding{"ByTheCancelButton", false},
                                         DialogueEnding{"ByThePartnersRemoval", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
