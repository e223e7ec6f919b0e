// Every control the HUD and its panels show takes the clicks at the middle of where it is drawn, in
// every route scene and at several screen sizes: no layer above it, drawn or invisible, swallows
// them. While a panel holds the game (the new-rule announcement, the pause, the shift results)
// nothing else of the HUD lies over it to be pressed in vain. Each panel is opened the way the game
// opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/StateController.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/DialogueController.h"
#include "game/player/FightController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/OnScreenActionButton.h"
#include "game/player/StartShiftPanel.h"
#include "game/player/UIManager.h"
#include "game/frame/BuildIndices.h"
#include "game/scenes/GameContent.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using testing_support::InputPlayer;
using testing_support::RouteHarness;

std::string PathOf(const GameObject* go) {
    std::string s;
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        s = "/" + t->gameObject().name() + s;
    return s;
}

bool Under(const GameObject& go, const GameObject* root) {
    return root && (&go == root || go.transform().IsChildOf(root->transform()));
}

// The things on the HUD a player presses: buttons and other selectables that take input, the
// joystick and the on-screen buttons. The bars drawn with sliders only show values.
std::vector<GameObject*> Controls(engine::World& world) {
    std::vector<GameObject*> out;
    auto add = [&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        const auto* canvas = go.GetComponentInParent<engine::Canvas>();
        if (!canvas || canvas->rootCanvas()->renderMode == engine::RenderMode::WorldSpace) return;
        out.push_back(&go);
    };
    for (auto* s : world.FindObjectsOfType<engine::Selectable>())
        if (s->IsInteractable() && !dynamic_cast<engine::Slider*>(s)) add(s->gameObject());
    for (auto* s : world.FindObjectsOfType<engine::OnScreenStick>()) add(s->gameObject());
    for (auto* b : world.FindObjectsOfType<engine::OnScreenButton>()) add(b->gameObject());
    for (auto* b : world.FindObjectsOfType<Player::OnScreenActionButton>()) add(b->gameObject());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Every control shown takes the click at its drawn centre; with a panel holding the game, only
// the panel's controls do and the rest lie under it.
void ExpectReachable(engine::World& world, const std::string& situation, const GameObject* modal = nullptr) {
    SCOPED_TRACE(situation + " at " + std::to_string(engine::Screen::width()) + "x" +
                 std::to_string(engine::Screen::height()));
    for (GameObject* control : Controls(world)) {
        const auto centre = InputPlayer::DrawnCentre(*control);
        const bool own = !modal || Under(*control, modal);
        if (!centre) {
            if (own) ADD_FAILURE() << PathOf(control) << " is shown but its middle is off the screen";
            continue;
        }
        engine::EventSystem* events = engine::EventSystem::current();
        const auto hits = events->RaycastAll(*centre);
        const GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
        if (own) {
            EXPECT_TRUE(InputPlayer::TakesClickAt(*control, *centre))
                << PathOf(control) << " at (" << centre->x << ", " << centre->y << ") lies under " << PathOf(top);
        } else {
            EXPECT_TRUE(top && Under(*top, modal))
                << PathOf(control) << " lies over " << PathOf(modal) << ", which holds the game";
        }
    }
}

bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }

struct Size {
    int width, height;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2400, 1080}};

struct SceneCase {
    int buildIndex;
    const char* name;
};

class HudReachability : public testing::TestWithParam<SceneCase> {
protected:
    engine::ScopedDataFolder data;
    engine::World world;
    HudReachability() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~HudReachability() override {
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }
};

TEST_P(HudReachability, EveryShownControlTakesItsClicks) {
    RouteHarness h(world, GetParam().buildIndex);
    ASSERT_TRUE(h.loaded());
    h.closeRuleAnnouncements = false;
    auto* hud = Player::UIManager::instance.get();
    auto* dialogue = world.FindObjectOfType<Player::DialogueController>(true);
    auto* ray = world.FindObjectOfType<Player::InteractableRaycast>();
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    auto* pause = world.FindObjectOfType<Menus::PauseMenu>(true);
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>(true);
    auto* results = world.FindObjectOfType<Routes::Assessment::AssessmentManager>(true);
    auto* fight = world.FindObjectOfType<Player::FightController>(true);
    ASSERT_TRUE(hud && dialogue && ray && crowd && pause);
    // Frames, not game time: some situations hold the game paused.
    const auto settle = [&](double seconds) { h.StepFrames(static_cast<int>(seconds * 60.0)); };
    settle(0.5);

    // The shift's banner, up at the start, closed by a tap as a player closes it.
    Player::StartShiftPanel* banner = hud->startShiftPanel.get();
    for (const Size& size : kSizes) {
        engine::Screen::ReportSize(size.width, size.height);
        h.Step();
        if (banner && banner->gameObject().activeInHierarchy()) ExpectReachable(world, "the shift's start");
    }
    if (banner) banner->Close();

    GameObject& player = ray->gameObject();
    const auto leave = [&] {
        crowd->ActivateRegularState(false);
        settle(0.3);
    };

    for (const Size& size : kSizes) {
        engine::Screen::ReportSize(size.width, size.height);
        settle(0.1);
        // Riders of each payment, fresh at each size (the earlier ones may have got off).
        Passengers::Passenger* cash = h.SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -1.f});
        Passengers::Passenger* card = h.SpawnAboard(Passengers::PaymentTypes::Card, {0.f, 0.05f, -2.f});
        Passengers::Passenger* pass = h.SpawnAboard(Passengers::PaymentTypes::TravelPassCorrect, {0.f, 0.05f, -3.f});
        Passengers::Passenger* fighter = h.SpawnAboard(Passengers::PaymentTypes::Cash, {0.f, 0.05f, -4.f});
        ASSERT_TRUE(cash && card && pass && fighter);

        // Walking, with the use, kick and grab buttons the aim brings up.
        hud->ShowInteractButton();
        hud->ShowGrabButton();
        h.Step();
        ExpectReachable(world, "walking");
        hud->HideInteractButton();
        hud->HideGrabButton();

        // The talk, then the serving of each payment up to its last button.
        cash->Interact(&player);
        settle(0.5);
        ASSERT_TRUE(dialogue->isActiveAndEnabled());
        ExpectReachable(world, "talking");
        dialogue->ProceedFromUIButton();
        settle(1.2);
        ASSERT_TRUE(Shown(hud->takeCashButton));
        ExpectReachable(world, "taking cash");
        dialogue->TakeCashViaButton();
        settle(1.5);
        ExpectReachable(world, "counting change");
        leave();

        card->Interact(&player);
        settle(0.5);
        dialogue->ProceedFromUIButton();
        settle(1.2);
        ASSERT_TRUE(Shown(hud->takeCardButton));
        ExpectReachable(world, "taking a card");
        hud->ShowSwipeCardButton();
        settle(0.5);
        ASSERT_TRUE(Shown(hud->SwipeCardButton));
        ExpectReachable(world, "swiping a card");
        leave();

        pass->Interact(&player);
        settle(0.5);
        dialogue->ProceedFromUIButton();
        settle(1.5);
        ASSERT_TRUE(Shown(hud->AcceptTravelPass));
        ExpectReachable(world, "checking a pass");
        leave();

        // A fight.
        crowd->ActivateFightState(fighter);
        settle(0.5);
        ASSERT_TRUE(fight && fight->enabled());
        ExpectReachable(world, "fighting");
        leave();

        // The pause.
        pause->PauseGame(true);
        h.Step();
        ExpectReachable(world, "paused", pause->pausePanel.get());
        pause->ResumeGame();
        h.Step();
    }

    // A new rule, announced as the route brings it, at each size while it is up.
    if (rules && rules->enableSuddenRules) {
        rules->PrepareApplyRandomRule();
        GameObject* panel = rules->applySuddenRulePanel.get();
        for (int i = 0; i < 120 && !(panel && panel->activeSelf()); ++i) h.Step();
        ASSERT_TRUE(panel && panel->activeSelf());
        for (const Size& size : kSizes) {
            engine::Screen::ReportSize(size.width, size.height);
            h.Step();
            ExpectReachable(world, "a new rule", panel);
        }
        for (int i = 0; i < 240 && !rules->CanClosePanel(); ++i) h.Step();
        rules->HideApplyRulePanelFromUI();
        h.Step();
    }

    // The results of the shift, last.
    if (results && results->resultsPanel) {
        results->InitializeAssessment(true, false);
        GameObject* panel = results->resultsPanel.get();
        for (const Size& size : kSizes) {
            engine::Screen::ReportSize(size.width, size.height);
            h.Step();
            ASSERT_TRUE(panel->activeInHierarchy());
            ExpectReachable(world, "the shift's results", panel);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RouteScenes, HudReachability,
                         testing::Values(SceneCase{Scenes::kSuburbsDayScene, "SuburbsDay"},
                                         SceneCase{Scenes::kSuburbsNightScene, "SuburbsNight"},
                                         SceneCase{Scenes::kCountrysideDayScene, "CountrysideDay"},
                                         SceneCase{Scenes::kCountrysideNightScene, "CountrysideNight"},
                                         SceneCase{Scenes::kBeachDayScene, "BeachDay"},
                                         SceneCase{Scenes::kBeachNightScene, "BeachNight"},
                                         SceneCase{Scenes::kSpaceDayScene, "SpaceDay"},
                                         SceneCase{Scenes::kSpaceNightScene, "SpaceNight"},
                                         SceneCase{Scenes::kEndlessScene, "Endless"}),
                         [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
