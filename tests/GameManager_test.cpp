/*
 * Checks how the day state loads, splits and stores money, the day number and tickets, and how it
 * reacts to scenes starting and ending. Each test stores values in Prefs first, builds the frame
 * scene, which reads them, and then calls the day state directly or earns money through the money
 * service. Both sides are compared afterwards: the day state's fields and what Prefs, the bag, the
 * ticket roll or the log hold. Prefs outlive a world, so replacing the world within a test plays
 * the part of a new launch.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Application.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/player/MoneyManager.h"
#include "game/player/TicketRoll.h"
#include "game/services/AdsManager.h"
#include "tests/support/FrameScene.h"

using Frame::GameManager;

namespace {

struct GameManagerTest : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    ~GameManagerTest() override { world.reset(); }

    // A later launch: the starting money was granted before.
    static void Returning(int total) {
        // Without this flag the first-launch grant of 40 would be added and upset the totals the
        // tests expect.
        engine::Prefs::SetInt("firstAddMoney", 1);
        engine::Prefs::SetInt("TotalMoney", total);
    }
};

TEST_F(GameManagerTest, DayDefaultsToOneAndReadsTheStoredDay) {
    auto s = Scenes::BuildFrameScene();
    EXPECT_EQ(s.gameManager->currentDay, 1);
    s.gameManager->currentDay = 4;
    s.gameManager->SaveDay();
    // Only the stored value can carry the 4 over, because the first scene and its day state are
    // destroyed here.
    world.reset();
    world = std::make_unique<engine::World>();
    auto again = Scenes::BuildFrameScene();
    EXPECT_EQ(again.gameManager->currentDay, 4);
}

TEST_F(GameManagerTest, TotalMoneyIsStoredTruncatedTowardZero) {
    Returning(0);
    auto s = Scenes::BuildFrameScene();
    struct Case {
        float total;
        int stored;
    };
    // The negative cases tell truncation from rounding down: -3.7 is stored as -3, where a floor
    // would give -4, and -0.5 becomes 0.
    for (Case c : {Case{40.9f, 40}, Case{-0.5f, 0}, Case{-3.7f, -3}, Case{12.f, 12}}) {
        s.gameManager->totalMoney = c.total;
        s.gameManager->SaveTotalMoney();
        EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", 999), c.stored) << c.total;
    }
}

TEST_F(GameManagerTest, SaveTotalMoneyRedrawsTheMoneyLine) {
    Returning(0);
    auto s = Scenes::BuildFrameScene();
    world->StepFrames(1);
    s.moneyManager->AddMoneyEarned(30);
    // A text the game would not write, so any redraw shows as a change whatever the amount's
    // format.
    s.moneyLabel->SetText("stale");
    s.gameManager->SaveTotalMoney();
    EXPECT_NE(s.moneyLabel->text(), "stale");
}

TEST_F(GameManagerTest, NightReloadNeverAddsBanknotes) {
    Returning(25);
    auto s = Scenes::BuildFrameScene();
    world->StepFrames(1);
    ASSERT_EQ(s.moneyManager->TotalAmount(), 25);
    // Stored behind the day state's back, so 70 can come only from the reload while the bag still
    // holds 25.
    engine::Prefs::SetInt("TotalMoney", 70);
    s.gameManager->LoadTotalMoney(true);
    EXPECT_FLOAT_EQ(s.gameManager->totalMoney, 70.f);
    EXPECT_EQ(s.moneyManager->TotalAmount(), 25) << "the bag keeps what it held";
}

TEST_F(GameManagerTest, NightShiftCountsOnlyWhatIsEarnedAfterTheChange) {
    Returning(0);
    auto s = Scenes::BuildFrameScene();
    world->StepFrames(1);
    GameManager& gm = *s.gameManager;
    gm.ResetValueChangeShift();
    s.moneyManager->AddMoneyEarned(30);
    EXPECT_FLOAT_EQ(gm.dayMoney, 30.f);
    gm.bonusMoney = 5.f;
    gm.ChangeToNight();
    // ChangeToNight comes first, so this reset begins the night's count: the 30 earned so far
    // becomes startMoney, and the next 12 go to nightMoney alone.
    gm.ResetValueChangeShift();
    EXPECT_FLOAT_EQ(gm.startMoney, 30.f);
    EXPECT_FLOAT_EQ(gm.nightMoney, 0.f);
    EXPECT_FLOAT_EQ(gm.bonusMoney, 0.f);
    s.moneyManager->AddMoneyEarned(12);
    EXPECT_FLOAT_EQ(gm.nightMoney, 12.f);
    EXPECT_FLOAT_EQ(gm.dayMoney, 30.f) << "the day's figure stays";

    gm.earnMoney = 42.f;
    gm.ResetValue();
    for (float v : {gm.earnMoney, gm.startMoney, gm.bonusMoney, gm.dailyMissionMoney, gm.dayMoney, gm.nightMoney})
        EXPECT_FLOAT_EQ(v, 0.f);
}

TEST_F(GameManagerTest, SetMoneyValueSumsAllFiveIntoTheTotal) {
    Returning(0);
    auto s = Scenes::BuildFrameScene();
    // The total was 0, so 1 + 2 + 3 + 4 + 5 gives 15. The first argument is the day's money and
    // the fourth the daily mission's.
    s.gameManager->SetMoneyValue(1.f, 2.f, 3.f, 4.f, 5.f);
    EXPECT_FLOAT_EQ(s.gameManager->dayMoney, 1.f);
    EXPECT_FLOAT_EQ(s.gameManager->dailyMissionMoney, 4.f);
    EXPECT_FLOAT_EQ(s.gameManager->totalMoney, 15.f);
}

TEST_F(GameManagerTest, StoredTicketStockOrTheRollsInitialStock) {
    struct Case {
        int stored;
        int taken;
        int expected;
    };
    // A stock below 0 (a hand-edited or damaged file) is read as none at all.
    for (Case c : {Case{0, 0, 20}, Case{-3, 0, 20}, Case{std::numeric_limits<int>::min(), 0, 20}, Case{7, 7, 7}}) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Prefs::SetInt("TotalTicket", c.stored);
        auto s = Scenes::BuildFrameScene();
        // A stock of 0 or less leaves numOfTickets at 0 and the roll at its own 20; a stock of 7
        // replaces the 20.
        EXPECT_EQ(s.gameManager->numOfTickets, c.taken) << "stored " << c.stored;
        EXPECT_EQ(s.ticketRoll->Amount(), c.expected) << "stored " << c.stored;
    }
    world->StepFrames(1);
    // The loop's scene handle is out of scope, so the day state is reached through its instance.
    // The last case left 7 tickets, and 3 more make the stored 10.
    auto* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    gm->ticketRoll.As<Player::TicketRoll>()->AddTickets(3);
    gm->SaveTotalTicket();
    EXPECT_EQ(engine::Prefs::GetInt("TotalTicket", 0), 10);
}

TEST_F(GameManagerTest, InstanceReadsEmptyOnceItsSceneIsGone) {
    auto s = Scenes::BuildFrameScene();
    EXPECT_EQ(GameManager::instance.get(), s.gameManager.get());
    world->NewEmptyScene("Next");
    world->StepFrames(1);
    EXPECT_EQ(GameManager::instance.get(), nullptr);
    auto next = Scenes::BuildFrameScene();
    EXPECT_EQ(GameManager::instance.get(), next.gameManager.get()) << "the one created last";
}

TEST_F(GameManagerTest, SceneStartSetsNinetyFramesAndSkipsAnAbsentAdService) {
    engine::LogCapture log;
    auto s = Scenes::BuildFrameScene();
    world->StepFrames(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 90);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameManagerTest, SceneStartAsksTheAdServiceForTheBanner) {
    // The ad service is created before the scene, so it is there to be found when the scene
    // starts.
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<Services::AdsManager>();
    ads->structAds.ConfigBanner.IsShow = true;
    engine::LogCapture log;
    auto s = Scenes::BuildFrameScene();
    world->StepFrames(1);
    // The service reports the banner request at error level, so the log is what proves the call
    // was made.
    EXPECT_TRUE(log.Contains("Gọi show banner", engine::LogLevel::Error));
    ads->structAds.ConfigBanner.IsShow = false;
    ads->ShowBanner();
    EXPECT_TRUE(log.Contains("Gọi hide banner", engine::LogLevel::Error));
}

}  // namespace
