/*
 * Runs the manager in a small world with a fake crowd, an inactive game manager and a route whose
 * frequency the tests set. They fill the options, request a rule, step frames so the routine can
 * run, and then read the active rules, totals and raised events. The game manager is a global
 * pointer and the tutorial flag a saved preference, so both need care between tests.
 */
#include "game/bus/SuddenRulesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/bus/rules/BanningRule.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "tests/support/FakePassengersManager.h"

using namespace engine;
using SuddenRules::SuddenRule;
using SuddenRules::SuddenRulesManager;

namespace {

struct RulesManagerTest : testing::Test {
    // Declared before the world, so preferences go to a temporary place from the start and it is
    // still there while the world is torn down.
    ScopedDataFolder folder;
    World world;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> socket = Assets::Shared<SuddenRules::SuddenRulesManagerSocket>();
    std::shared_ptr<Routes::Route> route = std::make_shared<Routes::Route>();
    testing_support::FakePassengersManager* crowd = nullptr;
    Frame::GameManager* game = nullptr;
    SuddenRulesManager* manager = nullptr;
    int applied = 0;

    RulesManagerTest() {
        route->suddenRulesFrequency = 1;
        crowd = GameObject::Create("Crowd")->AddComponent<testing_support::FakePassengersManager>();
        Assets::Shared<Passengers::PassengersManagerSocket>()->Instance =
            static_cast<Passengers::IPassengersManager*>(crowd);
        auto* g = GameObject::Create("Game");
        // Deactivated before the component is added, so the game manager does not start up on its
        // own; the instance pointer is set by hand instead.
        g->SetActive(false);
        game = g->AddComponent<Frame::GameManager>();
        Frame::GameManager::instance = game;
        auto* driverObject = GameObject::Create("Bus");
        driverObject->SetActive(false);
        auto* driver = driverObject->AddComponent<Bus::RouteController>();
        driver->route = route;
        game->routeController = driver;
        auto* o = GameObject::Create("Rules");
        // Stays inactive until Start is called, which gives each test time to set options and
        // multipliers before the manager's Awake and Start see them.
        o->SetActive(false);
        manager = o->AddComponent<SuddenRulesManager>();
        manager->suddenRulesManagerSocket = socket;
        manager->passengersManagerSocket = Assets::Shared<Passengers::PassengersManagerSocket>();
    }
    // The pointer is global and would otherwise point into a destroyed world during the next test.
    ~RulesManagerTest() override { Frame::GameManager::instance = nullptr; }

    // Call it once per test: each call adds another listener, and one event would then count
    // twice. The frame lets the manager's own Start run before a rule is requested.
    void Start() {
        manager->gameObject().SetActive(true);
        manager->OnSuddenRuleApplied().Add([this] { ++applied; });
        world.StepFrames(1);
    }
    std::shared_ptr<SuddenRule> Ban(const char* kind, int fine) {
        auto rule = std::dynamic_pointer_cast<SuddenRules::Rules::BanningRule>(SuddenRule::Make(kind));
        // Equal bounds leave one possible draw, so the fine is exactly this amount times the
        // manager's multiplier.
        rule->minFine = rule->maxFine = fine;
        return rule;
    }
    Passengers::Passenger* Board(Passengers::AgeGroups age, Passengers::Sex sex) {
        auto* o = GameObject::Create("Passenger");
        o->SetActive(false);
        auto* p = o->AddComponent<Passengers::Passenger>();
        p->SetAgeGroup(age);
        p->SetSex(sex);
        crowd->inBus.push_back(o);
        return p;
    }
};

TEST_F(RulesManagerTest, OneRandomRulePerSceneFromAtLeastTwoOptions) {
    manager->finesMultiplier = 2.f;
    manager->suddenRulePanelNoInputTime = 5.f;
    // Which of the two is drawn is random, so the checks are built to hold for both.
    manager->suddenRulesOptions = {Ban("RuleNoBoys", 3), Ban("RuleNoGirls", 3)};
    Start();
    manager->PrepareApplyRandomRule();
    world.StepFrames(2);
    ASSERT_EQ(manager->ActiveRules().size(), 1u);
    EXPECT_EQ(manager->suddenRulesOptions.size(), 1u) << "an applied rule leaves the options";
    EXPECT_EQ(manager->numOfRule, 1);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(manager->CanClosePanel()) << "the announcement is locked at first";
    // The fine took the multiplier: 3 x 2.
    Board(Passengers::AgeGroups::Child, Passengers::Sex::Male);
    // One boy and one girl: whichever ban came, exactly one of them breaks it, so the amount is 1
    // and the fine 6.
    Board(Passengers::AgeGroups::Child, Passengers::Sex::Female);
    EXPECT_EQ(manager->GetTotalFineForRuleViolators(), 6);
    EXPECT_EQ(manager->GetTotalRuleViolatorsAmount(), 1);

    // One rule is already counted and the frequency is 1, so the routine stops at its first check
    // and the remaining option stays unused.
    manager->PrepareApplyRandomRule();  // a second qualifying stop
    world.StepFrames(2);
    EXPECT_EQ(manager->ActiveRules().size(), 1u);
}

TEST_F(RulesManagerTest, OneOptionOrNoFrequencyBringsNoRule) {
    struct Case {
        const char* name;
        int frequency;
        int options;
        int raised;
    };
    // The two refusals differ in what the caller hears: with a single option the event is still
    // raised once, while frequency 0 ends the routine before any event.
    for (const Case c : {Case{"one option", 1, 1, 1}, Case{"frequency 0", 0, 2, 0}}) {
        SCOPED_TRACE(c.name);
        route->suddenRulesFrequency = c.frequency;
        manager->suddenRulesOptions.clear();
        for (int i = 0; i < c.options; ++i) manager->suddenRulesOptions.push_back(Ban("RuleNoBoys", 1));
        // The manager stays active after the first case, and starting it again would register the
        // counting listener twice.
        if (!manager->gameObject().activeSelf()) Start();
        applied = 0;
        manager->PrepareApplyRandomRule();
        world.StepFrames(3);
        EXPECT_TRUE(manager->ActiveRules().empty());
        EXPECT_EQ(applied, c.raised);
    }
}

TEST_F(RulesManagerTest, ABreakerOfTwoRulesCountsOnceOnTheLabelAndTwiceInTheAmount) {
    manager->suddenRulesOptions = {Ban("RuleNoBoys", 2), Ban("RuleNoBeer", 5)};
    // Any frequency above 0 would do, as tutorial rules are not counted in numOfRule.
    route->suddenRulesFrequency = 5;
    Start();
    game->isTutorial = true;  // the tutorial brings in the first option on each call
    manager->PrepareApplyRandomRule();
    world.StepFrames(2);
    ASSERT_EQ(manager->ActiveRules().size(), 1u);
    // Closing the explanation resumes the game and marks it as seen. The preference is then
    // cleared, because otherwise the second request would take the random path, find a single
    // option left and bring nothing.
    manager->hideBanningRulesTutorialViaButton();
    Prefs::SetInt(SuddenRulesManager::kShowedBanningRulesTutorial, 0);
    manager->PrepareApplyRandomRule();
    world.StepFrames(2);
    ASSERT_EQ(manager->ActiveRules().size(), 2u);
    // One child who breaks both bans: one person, two violations, and fines of 2 + 5 = 7.
    auto* boy = Board(Passengers::AgeGroups::Child, Passengers::Sex::Male);
    auto beer = std::make_shared<Passengers::PassengerAdditionalItemsFactory>();
    beer->additionalItemType = Passengers::AdditionalItems::AdditionalItem::Beer;
    boy->SetAdditionalItemsFactory(beer);
    EXPECT_EQ(manager->GetTotalRulesViolatorsCount(), 1);
    EXPECT_EQ(manager->GetTotalRuleViolatorsAmount(), 2);
    EXPECT_EQ(manager->GetTotalFineForRuleViolators(), 7);
    EXPECT_TRUE(manager->IsPassengerRuleViolator(*boy));
}

}  // namespace

// With an empty option list the tutorial brings nothing, but the caller still hears back.
TEST(SuddenRules, TutorialEmptyOptions) {
    ScopedDataFolder folder;
    World world;
    auto* g = GameObject::Create("Game");
    g->SetActive(false);
    auto* game = g->AddComponent<Frame::GameManager>();
    game->isTutorial = true;
    // This test has no fixture, so it sets up the global pointer itself and clears it at the end.
    Frame::GameManager::instance = game;
    auto route = std::make_shared<Routes::Route>();
    route->suddenRulesFrequency = 1;
    auto* driverObject = GameObject::Create("Bus");
    driverObject->SetActive(false);
    auto* driver = driverObject->AddComponent<Bus::RouteController>();
    driver->route = route;
    game->routeController = driver;
    auto* manager = GameObject::Create("Rules")->AddComponent<SuddenRulesManager>();
    // One option at first, as a normal request would need; the routine is then started directly
    // and waits out its 0.1 second delay.
    manager->suddenRulesOptions = {SuddenRule::Make("RuleNoBoys")};
    int applied = 0;
    manager->OnSuddenRuleApplied().Add([&applied] { ++applied; });
    // The routine runs on once the options are gone, as after earlier tutorial rules.
    manager->StartCoroutine(manager->ApplyRandomRule(true));
    // Emptied while the routine is still in that delay, so it wakes to find nothing to take.
    manager->suddenRulesOptions.clear();
    // Enough frames to cover the delay and the extra frame the routine waits before it raises the
    // event.
    world.StepFrames(20);
    EXPECT_TRUE(manager->ActiveRules().empty());
    EXPECT_EQ(applied, 1);
    Frame::GameManager::instance = nullptr;
}
