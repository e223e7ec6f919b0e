/*
 * Drives the end of a shift through the interface that the manager publishes in its socket, with
 * fakes for the crowd and the statistics that record what reaches them. The fixture builds a new
 * world for each test; the tests then set the shift, call an end and read the flag, the shift and
 * the counts. The flag is static and outlives a world, so it has to be cleared wherever another
 * end is to be tried. The last test adds a recorder for the panels to check the order of the UI
 * calls.
 */
#include "game/bus/GameEndManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/frame/GameManager.h"
#include "game/frame/IGameEndMenu.h"
#include "game/frame/IUIManager.h"
#include "tests/support/BusTestFakes.h"

namespace {

using GameEnd::GameEndManager;

struct GameEndTest : testing::Test {
    engine::ScopedDataFolder folder;
    // Held by pointer so that a test can unload the world before the fixture itself goes away.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::shared_ptr<GameEnd::GameEndManagerSocket> socket = std::make_shared<GameEnd::GameEndManagerSocket>();
    std::shared_ptr<Passengers::PassengersManagerSocket> crowdSocket =
        std::make_shared<Passengers::PassengersManagerSocket>();
    std::shared_ptr<Stats::StatsManagerSocket> statsSocket = std::make_shared<Stats::StatsManagerSocket>();
    Frame::GameManager* gm = nullptr;
    BusTest::FakeCrowd* crowd = nullptr;
    BusTest::FakeStats* stats = nullptr;
    GameEnd::IGameEndManager* end = nullptr;

    GameEndTest() {
        GameEndManager::IsGameEnd = false;
        engine::Prefs::SetInt("firstAddMoney", 1);
        gm = engine::GameObject::Create("GameManager")->AddComponent<Frame::GameManager>();
        crowd = engine::GameObject::Create("Crowd")->AddComponent<BusTest::FakeCrowd>();
        crowdSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
        stats = engine::GameObject::Create("Stats")->AddComponent<BusTest::FakeStats>();
        statsSocket->Instance = static_cast<Stats::IStatsManager*>(stats);
        auto* o = engine::GameObject::Create("GameEnd");
        // Inactive until the sockets are assigned: Awake publishes the manager through
        // gameEndManagerSocket, and if it ran with that still null, `end` would stay null.
        o->SetActive(false);
        auto* m = o->AddComponent<GameEndManager>();
        m->gameEndManagerSocket = socket;
        m->passengerManagerSocket = crowdSocket;
        m->statsManagerSocket = statsSocket;
        o->SetActive(true);
        world->StepFrames(1);
        end = socket->Instance.get();
    }
    ~GameEndTest() override {
        // The world goes before the flag is cleared, so nothing living in it can set the flag
        // again for the next test.
        world.reset();
        GameEndManager::IsGameEnd = false;
    }
};

TEST_F(GameEndTest, RegistersInItsSocket) { ASSERT_NE(end, nullptr); }

TEST_F(GameEndTest, WonDayShiftTurnsToNightAndLeavesTheFlagClear) {
    gm->shift = Frame::shift::Day;
    end->EndGame(true, false);
    EXPECT_EQ(gm->shift, Frame::shift::Night);
    EXPECT_FALSE(GameEndManager::IsGameEnd);
    EXPECT_EQ(crowd->removedAll, 1);
    EXPECT_EQ(stats->RoutesCompleted(), 0) << "a day shift is not a completed route";

    // The night shift of the same scene ends in turn.
    end->EndGame(true, false);
    // This call gets past the guard because the day win left the flag clear. With the shift now
    // Night it skips the day branch: the route count goes from 0 to 1 and the passengers are
    // removed a second time.
    EXPECT_TRUE(GameEndManager::IsGameEnd);
    EXPECT_EQ(stats->RoutesCompleted(), 1);
    EXPECT_EQ(crowd->removedAll, 2);
}

TEST_F(GameEndTest, LossesKeepOrRemoveThePassengersByKind) {
    struct Case {
        const char* name;
        // A pointer to a member of the interface lets one loop run all three entry points.
        void (GameEnd::IGameEndManager::*call)(bool, bool);
        bool caught;
        int removed;
    };
    const Case cases[] = {
        {"caught by an inspector", &GameEnd::IGameEndManager::EndGame, true, 1},
        {"angry crowd: the revive needs them aboard", &GameEnd::IGameEndManager::EndGameAngry, false, 0},
        {"tutorial", &GameEnd::IGameEndManager::EndGameTut, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has set the flag, and End returns at once while it is set; the removal
        // count would also carry over.
        GameEndManager::IsGameEnd = false;
        crowd->removedAll = 0;
        gm->shift = Frame::shift::Day;
        (end->*c.call)(false, c.caught);
        EXPECT_TRUE(GameEndManager::IsGameEnd);
        // The kind alone decides this count: End skips the removal for Angry. `caught` only picks
        // the panel.
        EXPECT_EQ(crowd->removedAll, c.removed);
        EXPECT_EQ(gm->shift, Frame::shift::Day) << "a loss does not change the shift";
        EXPECT_EQ(stats->RoutesCompleted(), 0);
    }
}

TEST_F(GameEndTest, TutorialDayWinHidesThePassengers) {
    gm->shift = Frame::shift::Day;
    end->EndGameTut(true, false);
    // In the day branch the tutorial kind hides the passengers where the other kinds remove them,
    // so exactly one of the two counts moves.
    EXPECT_EQ(crowd->hiddenAll, 1);
    EXPECT_EQ(crowd->removedAll, 0);
    EXPECT_FALSE(GameEndManager::IsGameEnd);
}

TEST_F(GameEndTest, EndsOnceByTheFirstCall) {
    gm->shift = Frame::shift::Night;
    end->EndGame(false, true);  // caught
    end->EndGame(true, false);  // the end of the route in the same frame
    end->EndGameAngry(false, false);
    end->EndTutorial();
    // The first call sets the flag and removes the passengers once. The three after it return at
    // the guard, so the win adds no route and the removal count stays at 1.
    EXPECT_EQ(stats->RoutesCompleted(), 0);
    EXPECT_EQ(crowd->removedAll, 1);
}

TEST_F(GameEndTest, WonNightShiftCountsOneRouteWithoutStatistics) {
    // With the socket emptied there is nobody to count the route, yet the shift must still end.
    // The fake is out of the manager's reach and stays at 0.
    statsSocket->Instance = nullptr;
    gm->shift = Frame::shift::Night;
    end->EndGame(true, false);
    EXPECT_TRUE(GameEndManager::IsGameEnd);
    EXPECT_EQ(stats->RoutesCompleted(), 0);
}

TEST_F(GameEndTest, UnloadingClearsTheFlag) {
    gm->shift = Frame::shift::Night;
    end->EndGame(false, true);
    ASSERT_TRUE(GameEndManager::IsGameEnd);
    // Destroying the manager runs OnDestroy, which clears the flag; left set, it would make the
    // next scene ignore every end of a shift.
    world.reset();
    EXPECT_FALSE(GameEndManager::IsGameEnd);
}

// The HUD and the day-end menu as the end of a shift reaches them, writing down each call.
struct Panels : engine::Component, Player::IUIManager, Menus::IGameEndMenu {
    // Kept in call order and compared as a whole list, so an extra, missing or misplaced call
    // fails the case.
    std::vector<std::string> calls;
    void HideGrabButton() override {}
    void OpenStartShift() override {}
    void OpenRatePanel() override {}
    void SetChangeShiftButtonsInteractable(bool) override {}
    void OpenChangeShiftPanel() override { calls.push_back("change shift"); }
    void CancelRunningDialogue() override { calls.push_back("cancel dialogue"); }
    engine::Transform* TravelPass() const override { return nullptr; }
    void ShowGameEndPanel(bool isWin) override { calls.push_back(isWin ? "report won" : "report lost"); }
    void ShowCatchPanel(bool isCatch) override { calls.push_back(isCatch ? "caught" : "angry"); }
    void ChangeShift() override { calls.push_back("night"); }
    void NextDay() override {}
    void CloseGameEndPanel() override {}
};

TEST_F(GameEndTest, EachEndOpensItsPanelAndAnOrdinaryEndClosesTheDialogueFirst) {
    struct Case {
        const char* name;
        // `caught` is passed as the second argument, which on a loss chooses between the caught
        // and the angry panel.
        bool angry, won, night, caught;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"won day", false, true, false, false, {"cancel dialogue", "change shift"}},
        {"won night", false, true, true, false, {"cancel dialogue", "report won"}},
        {"caught", false, false, false, true, {"cancel dialogue", "caught"}},
        {"angry crowd", true, false, false, false, {"angry"}},
    };
    engine::Prefs::SetInt("hasRate", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEndManager::IsGameEnd = false;
        gm->shift = c.night ? Frame::shift::Night : Frame::shift::Day;
        auto* panels = engine::GameObject::Create("Panels")->AddComponent<Panels>();
        Player::IUIManager::instance = static_cast<Player::IUIManager*>(panels);
        // The recorder stands in two places, the static UI instance and this menu reference. End
        // skips whichever is empty without a word, so both are needed for a full list. The cast is
        // there because the interface does not offer gameEndMenu.
        static_cast<GameEndManager*>(end)->gameEndMenu = static_cast<Menus::IGameEndMenu*>(panels);
        if (c.angry)
            end->EndGameAngry(false, false);
        else
            end->EndGame(c.won, c.caught);
        EXPECT_EQ(panels->calls, c.calls);
        // ChangeShift does not look at IsGameEnd, so it reaches the menu after every one of these
        // ends.
        static_cast<GameEndManager*>(end)->ChangeShift();
        EXPECT_EQ(panels->calls.back(), "night") << "the scene's button forwards to the menu";
        // The instance is static, so it is dropped before its object is destroyed and each case
        // starts with a recorder of its own.
        Player::IUIManager::instance.reset();
        world->Destroy(&panels->gameObject());
        world->StepFrames(1);
    }
}

}  // namespace
