// The starting money on a fresh data folder, and the bag holding the total once, whatever the
// order of the day state's and the money service's creation steps.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/GameManager.h"
#include "game/player/BagPocket.h"
#include "game/player/MoneyManager.h"
#include "tests/support/FrameScene.h"

namespace {

// The folder comes before the world, so settings already go to the fresh folder when the world is
// built, and the world is gone before the folder is taken away.
struct FirstLaunch : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    ~FirstLaunch() override { world.reset(); }
};

// Counts the bag from its pockets instead of asking the money service: notes times face value, so
// two notes of 20 give 40. Empty pocket entries are skipped, and a bag with no notes gives 0.
int PocketsTotal(const Scenes::FrameScene& s) {
    int sum = 0;
    for (const auto& p : s.pockets)
        if (p) sum += p->Amount() * p->Bill()->Value();
    return sum;
}

struct Order {
    const char* name;
    bool gameManagerFirst;
    bool withMoneyManager;
};

class FirstLaunchOrder : public FirstLaunch, public testing::WithParamInterface<Order> {};

TEST_P(FirstLaunchOrder, GrantsFortyOnceInAnyAwakeOrder) {
    Scenes::FrameSceneOptions o;
    o.gameManagerFirst = GetParam().gameManagerFirst;
    o.withMoneyManager = GetParam().withMoneyManager;
    // Capturing starts before the scene is built, so warnings logged while the objects are created
    // count too.
    engine::LogCapture log;
    auto s = Scenes::BuildFrameScene(o);
    world->StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "a bag with no denominations yet is no remainder to warn of";

    EXPECT_FLOAT_EQ(s.gameManager->totalMoney, 40.f);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), 40);
    EXPECT_EQ(engine::Prefs::GetInt("firstAddMoney", -1), 1);
    // The third case has no money service to ask, so it checks only the day state and the stored
    // values.
    if (GetParam().withMoneyManager) {
        EXPECT_EQ(s.moneyManager->TotalAmount(), 40);
        EXPECT_EQ(PocketsTotal(s), 40) << "the pockets show what the money service counts";
        // The 40 is in the bag, but it does not count as money earned on the route.
        EXPECT_EQ(s.moneyManager->MoneyEarnedOnRoute(), 0);
    }
}

// The name field becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Orders, FirstLaunchOrder,
                         testing::Values(Order{"GameManagerFirst", true, true}, Order{"MoneyServiceFirst", false, true},
                                         Order{"NoMoneyService", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstLaunch, LaterLaunchWithStoredZeroGrantsNothing) {
    // The flag marks the grant as made, so a total of 0 is a real balance and not a first launch.
    engine::Prefs::SetInt("firstAddMoney", 1);
    engine::Prefs::SetInt("TotalMoney", 0);
    auto s = Scenes::BuildFrameScene();
    world->StepFrames(2);
    EXPECT_FLOAT_EQ(s.gameManager->totalMoney, 0.f);
    EXPECT_EQ(s.moneyManager->TotalAmount(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), 0);
}

TEST_F(FirstLaunch, StoredTotalFillsTheBagOnceInEitherOrder) {
    for (bool gmFirst : {true, false}) {
        // The old world is destroyed before the next is made; assigning alone would have both
        // alive for a moment.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Prefs::SetInt("firstAddMoney", 1);
        engine::Prefs::SetInt("TotalMoney", 137);
        Scenes::FrameSceneOptions o;
        o.gameManagerFirst = gmFirst;
        auto s = Scenes::BuildFrameScene(o);
        world->StepFrames(2);
        EXPECT_EQ(s.moneyManager->TotalAmount(), 137) << "gameManagerFirst=" << gmFirst;
        EXPECT_EQ(PocketsTotal(s), 137) << "gameManagerFirst=" << gmFirst;
    }
}

TEST_F(FirstLaunch, TutorialGrantsTheMoneyButLeavesTheBagEmpty) {
    for (bool gmFirst : {true, false}) {
        world.reset();
        world = std::make_unique<engine::World>();
        // The first round stores the granted flag, so without this the second round would be a
        // later launch.
        engine::Prefs::DeleteAll();
        Scenes::FrameSceneOptions o;
        o.isTutorial = true;
        o.gameManagerFirst = gmFirst;
        auto s = Scenes::BuildFrameScene(o);
        world->StepFrames(2);
        EXPECT_FLOAT_EQ(s.gameManager->totalMoney, 40.f);
        EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), 40);
        EXPECT_EQ(engine::Prefs::GetInt("firstAddMoney", -1), 1);
        EXPECT_EQ(s.moneyManager->TotalAmount(), 0) << "gameManagerFirst=" << gmFirst;
        EXPECT_EQ(PocketsTotal(s), 0);
    }
}

TEST_F(FirstLaunch, HubLeavesTheBagEmpty) {
    engine::Prefs::SetInt("firstAddMoney", 1);
    engine::Prefs::SetInt("TotalMoney", 90);
    Scenes::FrameSceneOptions o;
    o.isHub = true;
    auto s = Scenes::BuildFrameScene(o);
    world->StepFrames(2);
    // The hub still reads the stored 90 into the day state; just the banknotes are left out.
    EXPECT_FLOAT_EQ(s.gameManager->totalMoney, 90.f);
    EXPECT_EQ(s.moneyManager->TotalAmount(), 0);
}

}  // namespace
