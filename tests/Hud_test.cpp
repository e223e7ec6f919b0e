// The HUD of the frame scene: its buttons, the joystick, the start-shift banner over a pause,
// the pulsing button and the tall-screen background.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/player/CameraDragZone.h"
#include "game/player/LegAttack.h"
#include "game/player/ScalerBG.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/UIButtonClick.h"
#include "game/player/UIManager.h"
#include "tests/support/FrameScene.h"

namespace {

// Holds one frame scene per test. Build fills the handles in s, enters the regular state, runs a
// frame and only then sets hud, which is null until that moment, so tests that use the HUD call it
// first. The world sits behind a pointer so that a test can drop it and start another in the same
// body. The pause flag, the time scale and the screen size are static and outlive a world, so the
// destructor puts them back for the next test.
struct Hud : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;
    Player::UIManager* hud = nullptr;

    ~Hud() override {
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Screen::Reset();
        // Ends the world before the members go, while the handles in s and the data folder still
        // exist.
        world.reset();
    }
    void Build(const Scenes::FrameSceneOptions& o = {}) {
        s = Scenes::BuildFrameScene(o);
        s.stateController->ChangeState(Frame::States::RegularState);
        world->StepFrames(1);
        hud = s.hud.get();
    }
    // Reads the button's own active flag, not its parents', so a button under a hidden parent
    // still counts as shown. The reference must be set.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }
};

TEST_F(Hud, HideAllUILeavesNoServingButtonOnScreen) {
    Build();
    hud->ShowInteractButton();
    hud->ShowGrabButton();
    hud->ShowTakeCashButton();
    hud->ShowGiveCashButton();
    hud->ShowTakeCardButton();
    // The pass buttons come in two steps: this call brings up the check button, and the next swaps
    // it for accept and deny.
    hud->CheckTravellPassButton();
    hud->ShowCheckTravellPass();
    // Without these two checks the test could pass on buttons that had never been shown.
    ASSERT_TRUE(Shown(hud->takeCashButton));
    ASSERT_TRUE(Shown(hud->AcceptTravelPass));
    hud->HideAllUI();
    for (engine::Ref<engine::Button>* b : {&hud->interactButton, &hud->grabButton, &hud->kickButton, &hud->takeCashButton,
                    &hud->giveCashButton, &hud->checkTravelPass, &hud->deniedTravelPass, &hud->AcceptTravelPass,
                    &hud->takeCardButton, &hud->SwipeCardButton})
        EXPECT_FALSE(Shown(*b)) << (*b)->gameObject().name();
    EXPECT_FALSE(s.joystick->gameObject().activeSelf());
}

TEST_F(Hud, TheLookZoneLiesUnderWhatOtherPiecesPutOnTheCanvas) {
    Build();
    auto* panel = s.moneyLabel.get();  // built by the money piece, before the HUD
    // Gives the label's object a 300 by 300 graphic, a broad target for the ray cast at its
    // position.
    panel->gameObject().AddComponent<engine::Image>();
    panel->rectTransform().SetSizeDelta(engine::Vector2(300.f, 300.f));
    world->StepFrames(1);
    const engine::Vector3 at = panel->transform().position();
    const auto hits = engine::EventSystem::current()->RaycastAll(engine::Vector2(at.x, at.y));
    // Top-most first: the panel comes before the zone, and no UI element lies under the zone.
    int panelAt = -1, zoneAt = -1, lastUi = -1;
    // Hits without a graphic are not UI, so they don't move lastUi. Hits of panel, zone and a
    // scene object would give 0, 1 and 1. A zone that was not hit stays at -1 and fails the first
    // comparison, as panelAt is at least 0 by then.
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
        if (hits[i].gameObject.get() == &panel->gameObject()) panelAt = i;
        if (hits[i].gameObject.get() == &s.lookZone->gameObject()) zoneAt = i;
        if (hits[i].graphic) lastUi = i;
    }
    ASSERT_GE(panelAt, 0);
    EXPECT_LT(panelAt, zoneAt);
    EXPECT_EQ(zoneAt, lastUi);
}

TEST_F(Hud, BeforeTheKickLessonTheInteractButtonComesWithoutTheKick) {
    Scenes::FrameSceneOptions o;
    o.isTutorial = true;
    Build(o);
    s.legAttack->SetCanAttack(false);
    hud->ShowInteractButton();
    EXPECT_TRUE(Shown(hud->interactButton));
    EXPECT_FALSE(Shown(hud->kickButton));
    s.legAttack->SetCanAttack(true);
    // Shown again after the permission changes: the kick is expected from this call, and nothing
    // is claimed about SetCanAttack alone.
    hud->ShowInteractButton();
    EXPECT_TRUE(Shown(hud->kickButton));
}

TEST_F(Hud, DenyAndAcceptBecomePressableOneRealSecondLater) {
    Build();
    hud->CheckTravellPassButton();
    hud->ShowCheckTravellPass();
    EXPECT_FALSE(Shown(hud->checkTravelPass));
    EXPECT_FALSE(hud->AcceptTravelPass->interactable());
    engine::Time::timeScale = 0.f;  // the delay runs in real time
    // The two steps straddle the one-second mark: still locked at 0.9 s, pressable at 1.1 s.
    world->StepSeconds(0.9f);
    EXPECT_FALSE(hud->deniedTravelPass->interactable());
    world->StepSeconds(0.2f);
    EXPECT_TRUE(hud->deniedTravelPass->interactable());
    EXPECT_TRUE(hud->AcceptTravelPass->interactable());
    hud->HideCheckTravellPass();
    EXPECT_FALSE(Shown(hud->AcceptTravelPass));
}

TEST_F(Hud, TheBannerNamesTheDayAndShift) {
    Build();
    s.gameManager->currentDay = 3;
    hud->OpenStartShift();
    EXPECT_TRUE(s.startShiftPanel->gameObject().activeSelf());
    EXPECT_EQ(s.startShiftPanel->startShiftText->text(), "Day 3 - Morning");
    s.gameManager->shift = Frame::shift::Night;
    // The banner is still up here, so opening it again must rewrite its text. The Night shift
    // reads as "Afternoon".
    hud->OpenStartShift();
    EXPECT_EQ(s.startShiftPanel->startShiftText->text(), "Day 3 - Afternoon");
}

// Closing the banner behind the pause panel must not set the game running.
TEST_F(Hud, ClosingTheBannerResumesTimeOnlyWhenNothingPaused) {
    Build();
    hud->OpenStartShift();
    s.pauseMenu->PauseGame(true);
    // Time stands at zero before both closes in this test. What differs is the pause: here the
    // pause menu holds it, so the zero must stay.
    hud->CloseStartShift();
    EXPECT_FALSE(s.startShiftPanel->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(s.pauseMenu->pausePanel->activeSelf());
    hud->ClosePausePanel();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);

    engine::Time::timeScale = 0.f;  // a banner that held time itself
    hud->OpenStartShift();
    hud->CloseStartShift();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(Hud, TheMorePanelsPauseAndResume) {
    Build();
    auto* more = engine::Make("MoreMoney").Active(false).go();
    auto* tickets = engine::Make("MoreTickets").Active(false).go();
    hud->moreMoneyPanel = more;
    hud->moreTicketPanel = tickets;
    hud->pauseMenu = s.pauseMenu;
    hud->OpenMoreMoneyPanel();
    EXPECT_TRUE(more->activeSelf());
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    EXPECT_FALSE(s.pauseMenu->pausePanel->activeSelf()) << "paused without the pause panel";
    // Opened while the money panel still holds the pause. One close then ends it, so pauses don't
    // add up.
    hud->OpenMoreTicketPanel();
    hud->CloseMoreTicketPanel();
    EXPECT_FALSE(tickets->activeSelf());
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(Hud, ASecondPulseIsIgnoredAndStoppingRestoresTheScale) {
    Build();
    auto* a = &hud->interactButton->transform();
    auto* b = &hud->grabButton->transform();
    hud->PopingButton(a);
    world->StepSeconds(0.3f);
    // The first pulse is still running, so this request is dropped: 0.4 s in, a has grown past
    // 1.05 and b is still at exactly 1.
    hud->PopingButton(b);
    world->StepSeconds(0.1f);
    EXPECT_GT(a->localScale().x, 1.05f);
    EXPECT_EQ(b->localScale().x, 1.f);
    hud->DisablePopingButton();
    EXPECT_EQ(a->localScale(), engine::Vector3(1.f));
    // Time passes once more to show that no leftover step of the pulse changes the scale after the
    // stop.
    world->StepSeconds(0.3f);
    EXPECT_EQ(a->localScale(), engine::Vector3(1.f));
    // Stopping also frees the pulse for another button.
    hud->PopingButton(b);
    EXPECT_TRUE(hud->IsPoping());
}

TEST_F(Hud, AnArmedAreaRemembersAPress) {
    Build();
    auto* area = engine::Make("TravelBG").Add<Player::UIButtonClick>();
    // The handler is called directly with a default event, so no canvas or ray cast takes part.
    engine::PointerEventData e;
    area->OnPointerDown(e);
    EXPECT_FALSE(area->isClick) << "not armed";
    area->canClick = true;
    area->OnPointerDown(e);
    EXPECT_TRUE(area->isClick);
}

TEST_F(Hud, TheBackgroundGrowsOnlyOnScreensTallerThanWide16By9) {
    struct Case {
        int w, h;
        float scale;
    };
    // The factor is 16:9 divided by the screen's own ratio, never below 1. For 1024x768 that is
    // 1.778 / 1.333 = 4/3; for 2520x1080 it would be about 0.76, so the scale stays 1.
    for (Case c : {Case{1024, 768, 4.f / 3.f}, Case{1920, 1080, 1.f}, Case{2520, 1080, 1.f}}) {
        // Reported before the background is made, so that its first frame already sees this size.
        engine::Screen::ReportSize(c.w, c.h);
        auto* bg = engine::Make("BG").Add<Player::ScalerBG>();
        world->StepFrames(1);
        EXPECT_NEAR(bg->transform().localScale().x, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_EQ(bg->transform().localScale().z, 1.f);
    }
}

TEST_F(Hud, ClosingTheChangeShiftPanelBanksTheDaysMoneyUnlessItIsNegative) {
    Build();
    auto* gm = s.gameManager.get();
    struct Case {
        float day, total, expected;
    };
    // A gain of 30 turns 100 into 130, while a loss of 20 leaves 100 and not 80.
    for (Case c : {Case{30.f, 100.f, 130.f}, Case{0.f, 100.f, 100.f}, Case{-20.f, 100.f, 100.f}}) {
        gm->dayMoney = c.day;
        gm->totalMoney = c.total;
        hud->CloseChangeShiftPanel();
        EXPECT_EQ(gm->totalMoney, c.expected) << "day money " << c.day;
        // The total must reach the saved preferences too, as a whole number. The default of -1
        // matches no expected total, so a missing key fails.
        EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), static_cast<int>(c.expected)) << "day money " << c.day;
    }
}

TEST_F(Hud, OpeningTheShopWithNoMoneyOpensTheMoreMoneyPanelTwoRealSecondsLater) {
    for (float total : {0.f, 5.f}) {
        // The old world goes before the new one is made, so the two never exist together. Build
        // then refreshes s and hud, which still point into the old one.
        world.reset();
        world = std::make_unique<engine::World>();
        Build();
        auto* shop = engine::Make("Shop").Active(false).go();
        auto* report = engine::Make("DayReport").go();
        auto* more = engine::Make("MoreMoney").Active(false).go();
        hud->shopPanel = shop;
        hud->gameEndMenu = report;
        hud->moreMoneyPanel = more;
        hud->pauseMenu = s.pauseMenu;
        s.gameManager->totalMoney = total;
        // With game time stopped, only a wait in real time can finish. The checks fall at 1.9 s
        // and 2.1 s, either side of the two seconds.
        engine::Time::timeScale = 0.f;
        hud->OpenShopPanel();
        EXPECT_TRUE(shop->activeSelf());
        EXPECT_FALSE(report->activeSelf());
        world->StepSeconds(1.9f);
        EXPECT_FALSE(more->activeSelf()) << "total " << total;
        world->StepSeconds(0.2f);
        EXPECT_EQ(more->activeSelf(), total == 0.f) << "total " << total;
        EXPECT_EQ(Menus::PauseMenu::IsPaused, total == 0.f) << "total " << total;
        // With a total of 5 the panel never opened, and closing it must still leave it hidden and
        // the game unpaused.
        hud->CloseMoreMoneyPanel();
        EXPECT_FALSE(more->activeSelf());
        EXPECT_FALSE(Menus::PauseMenu::IsPaused);
        // The time scale outlives the world, so the next round would otherwise be built with time
        // stopped.
        engine::Time::timeScale = 1.f;
    }
}

}  // namespace
