// The HUD as a player meets it in the Suburbs day scene: every piece on screen and clear of the
// others at the sizes and shapes of common screens, the captions in the selected language, and
// the pause key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/player/KuliokUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "tests/support/FrameScene.h"
#include "tests/support/RouteHarness.h"

namespace {

engine::Rect ScreenRectOf(engine::World& world, const std::string& name) {
    engine::GameObject* go = world.Find(name);
    if (!go) return {};
    const auto* rect = go->GetComponent<engine::RectTransform>();
    return rect ? engine::RectTransformUtility::ScreenRect(*rect) : engine::Rect{};
}

// Rectangles that only touch are apart.
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    constexpr float e = 0.5f;
    return a.xMax() <= b.xMin() + e || b.xMax() <= a.xMin() + e || a.yMax() <= b.yMin() + e || b.yMax() <= a.yMin() + e;
}

struct HudLayout : testing::Test {
    engine::ScopedDataFolder folder;
    ~HudLayout() override {
        engine::Screen::Reset();
        engine::Cursor::Reset();
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        GameEnd::GameEndManager::IsGameEnd = false;
    }
};

// What a player looks at during a ride; the serving buttons share the interact button's place
// and the deny button the kick's row, so these stand for them.
const std::vector<std::string> kPieces = {
    "MoneyLine", "Addition", "Deduction", "KuliokTotal", "TicketCount", "PassengersOnBoard", "DayImage",
    "OptionButton", "DiscontentBar", "InteractCost", "Crosshair", "InteractButton", "KickButton", "GrabButton",
    "Joystick"};

TEST_F(HudLayout, AtCommonScreenSizesEveryPieceIsOnScreenAndClearOfTheOthers) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{1920, 1080}, Size{960, 540}, Size{1024, 768}, Size{2560, 1080},
                      Size{1280, 800}}) {
        engine::World world;
        engine::Screen::ReportSize(size.w, size.h);
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        testing_support::RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        auto* hud = Player::UIManager::instance.get();
        ASSERT_NE(hud, nullptr);
        // The aim would hide the grab button again with nobody ragdolled in front.
        world.FindObjectOfType<Player::InteractableRaycast>()->SetEnabled(false);
        hud->ShowInteractButton();
        hud->ShowGrabButton();
        // The paper bag's total shows while the seller's counter is open.
        world.FindObjectOfType<Player::KuliokUnit>()->ShowKuliok();
        h.StepFrames(2);
        std::vector<engine::Rect> rects;
        for (const std::string& name : kPieces) {
            const engine::Rect r = ScreenRectOf(world, name);
            const std::string where = name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            ASSERT_GT(r.width, 0.f) << where;
            EXPECT_GE(r.xMin(), 0.f) << where;
            EXPECT_GE(r.yMin(), 0.f) << where;
            EXPECT_LE(r.xMax(), static_cast<float>(size.w)) << where;
            EXPECT_LE(r.yMax(), static_cast<float>(size.h)) << where;
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(Apart(rects[i], rects[j])) << kPieces[i] << " overlaps " << kPieces[j] << " at "
                                                       << size.w << "x" << size.h;
        // The route bar's place under the discontent bar stays free.
        const engine::Rect bar = ScreenRectOf(world, "DiscontentBar");
        const float scale = bar.height / 26.f;
        const engine::Rect routeBarPlace(static_cast<float>(size.w) / 2.f - 220.f * scale, bar.yMin() - 60.f * scale,
                                         440.f * scale, 60.f * scale);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (kPieces[i] == "DiscontentBar") continue;
            EXPECT_TRUE(Apart(rects[i], routeBarPlace)) << kPieces[i] << " in the route bar's place";
        }
        // The second network's banner strip, top right, hides none of them.
        const engine::Rect bannerPlace(static_cast<float>(size.w) - 328.f * scale,
                                       static_cast<float>(size.h) - 58.f * scale, 328.f * scale, 58.f * scale);
        for (std::size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(Apart(rects[i], bannerPlace)) << kPieces[i] << " under the banner at " << size.w << "x" << size.h;
        GameEnd::GameEndManager::IsGameEnd = false;
    }
}

TEST_F(HudLayout, ButtonCaptionsAndTheDayFollowTheSelectedLanguage) {
    engine::World world;
    auto s = Scenes::BuildFrameScene();
    world.StepFrames(1);
    auto caption = [&](const engine::Ref<engine::Button>& b) {
        auto* t = b->transform().Find("Caption");
        return t ? t->gameObject().GetComponent<engine::Label>()->text() : std::string("(none)");
    };
    s.hud->ShowInteractButton();
    s.hud->ShowGiveCashButton();
    auto& locales = engine::LocalizationSettings::Instance();
    ASSERT_TRUE(locales.SelectLocale("en"));
    world.StepFrames(1);
    EXPECT_EQ(caption(s.hud->interactButton), "Use");
    EXPECT_EQ(caption(s.hud->giveCashButton), "Give change");
    ASSERT_NE(s.hud->dayText.get(), nullptr);
    ASSERT_TRUE(locales.SelectLocale("ja"));
    world.StepFrames(1);
    EXPECT_EQ(caption(s.hud->interactButton), "使う");
    EXPECT_EQ(caption(s.hud->kickButton), "キック");
    ASSERT_TRUE(locales.SelectLocale("ko"));
    world.StepFrames(1);
    EXPECT_EQ(caption(s.hud->kickButton), "발차기");
    EXPECT_EQ(caption(s.hud->giveCashButton), "거스름돈");
    locales.SelectLocale("en");
}

TEST_F(HudLayout, EscapePausesWhileWalkingAndClosesOnlyThePauseItOpened) {
    engine::World world;
    auto s = Scenes::BuildFrameScene();
    s.stateController->ChangeState(Frame::States::RegularState);
    world.StepFrames(2);
    ASSERT_TRUE(engine::Cursor::locked());
    engine::InputFeed::TapKey(engine::KeyCode::Escape);
    world.StepFrames(2);
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(s.pauseMenu->pausePanel->activeSelf());
    EXPECT_FALSE(engine::Cursor::locked()) << "the pause panel gets the pointer";
    engine::InputFeed::TapKey(engine::KeyCode::Escape);
    world.StepFrames(2);
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FALSE(s.pauseMenu->pausePanel->activeSelf());
    EXPECT_TRUE(engine::Cursor::locked());

    // A panel's silent pause is not the key's to end.
    s.pauseMenu->PauseGame(false);
    engine::InputFeed::TapKey(engine::KeyCode::Escape);
    world.StepFrames(2);
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    EXPECT_FALSE(s.pauseMenu->pausePanel->activeSelf());
    s.pauseMenu->ResumeGame();

    // Out of the regular mode the key is the serving views' cancel, not the pause.
    s.stateController->ChangeState(Frame::States::StunnedState);
    engine::InputFeed::TapKey(engine::KeyCode::Escape);
    world.StepFrames(2);
    EXPECT_FALSE(Menus::PauseMenu::IsPaused);
}

}  // namespace
