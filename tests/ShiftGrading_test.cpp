// The grading of the Suburbs shifts: graded at the shift's end through the game-end service,
// stored in the save file, rewards unlocked, graded afresh for the night shift of the same scene,
// and charged for the rule breakers aboard at every stop.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataPath.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Label.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/bus/StatsManager.h"
#include "game/bus/SuddenRule.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/FileDataHandler.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/PassengersManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/pieces/RouteServicePieces.h"
#include "game/visitors/ControllerManager.h"
#include "tests/support/RouteHarness.h"

namespace {

using Routes::Assessment::AssessmentManager;
using testing_support::RouteHarness;

// The device service of the hub, as far as the grading uses it.
struct FakeDevices : engine::Component, Hub::IPuttablesManager {
    std::set<std::string> unlocked;
    bool IsPuttableUnlocked(const std::string& id) const override { return unlocked.count(id) > 0; }
    void UnlockPuttable(const std::string& id) override { unlocked.insert(id); }
    engine::Event<> none;
    engine::Event<>& OnPuttableGhostSpawned() override { return none; }
    engine::Event<>& OnPuttableGhostDestroyed() override { return none; }
    engine::Event<>& OnPuttableGhostPut() override { return none; }
    engine::Event<>& OnUnableToPutPuttable() override { return none; }
    engine::Event<>& OnPuttableRemoved() override { return none; }
    void ActivateDecoratingState() override {}
    void ActivateRegularState() override {}
    void SpawnPuttableGhost(const std::string&, Hub::PuttableUI*, bool, bool) override {}
    void UnlockAllPuttablesTemp() override {}
};

struct ShiftGradingTest : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    ShiftGradingTest() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
    }
    ~ShiftGradingTest() override { GameEnd::GameEndManager::IsGameEnd = false; }

    AssessmentManager* Grading() { return world.FindObjectOfType<AssessmentManager>(); }
    GameEnd::IGameEndManager* GameEnd() {
        return engine::Assets::Shared<GameEnd::GameEndManagerSocket>()->Instance.get();
    }
    // A route with a device reward for every grade, day and night.
    std::shared_ptr<Routes::Route> Rewarded(const Routes::Route& from) {
        auto r = std::make_shared<Routes::Route>(from);
        r->ePuttableData = "e_day", r->dPuttableData = "d_day", r->cPuttableData = "c_day";
        r->bPuttableData = "b_day", r->aPuttableData = "a_day", r->sPuttableData = "s_day";
        r->eNightPuttableData = "e_night", r->dNightPuttableData = "d_night", r->cNightPuttableData = "c_night";
        r->bNightPuttableData = "b_night", r->aNightPuttableData = "a_night", r->sNightPuttableData = "s_night";
        return r;
    }
    FakeDevices* Devices() {
        auto* d = engine::GameObject::Create("Devices")->AddComponent<FakeDevices>();
        engine::Assets::Shared<Hub::PuttablesManagerSocket>()->Instance = engine::Ref<Hub::IPuttablesManager>(d);
        return d;
    }
    std::optional<DataPersistance::GameData> SavedFile() {
        engine::BackgroundWriter::Drain();
        DataPersistance::FileDataHandler file(engine::DataPath::Get().string(), Scenes::kSaveFileName,
                                              Scenes::kSaveEncrypted);
        return file.Load();
    }
};

TEST_F(ShiftGradingTest, WonDayShiftStoresGrade) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    AssessmentManager* a = Grading();
    ASSERT_NE(a, nullptr);
    FakeDevices* devices = Devices();
    a->route = Rewarded(*a->route);
    a->moneyGoalAchievedScorePercentage = 0.f;
    a->IncreaseMaxScoreWithoutMoneyGoal(10.f);
    a->IncreaseCurrentScoreWithoutMoneyGoal(7.f);
    GameEnd()->EndGame(true, false);

    EXPECT_TRUE(a->IsAssessed());
    EXPECT_EQ(a->Note(), 'C');
    EXPECT_EQ(devices->unlocked, (std::set<std::string>{"e_day", "d_day", "c_day"}));
    EXPECT_EQ(Frame::GameManager::instance->shift, Frame::shift::Night) << "the change of shift follows";
    auto saved = SavedFile();
    ASSERT_TRUE(saved);
    char note = ' ';
    float score = 0.f;
    ASSERT_TRUE(saved->RoutesNotes.TryGetValue(Scenes::kSuburbsDayScene, note));
    EXPECT_EQ(note, 'C');
    ASSERT_TRUE(saved->RoutesScores.TryGetValue(Scenes::kSuburbsDayScene, score));
    EXPECT_NEAR(score, 0.7f, 1e-6f);
    EXPECT_EQ(saved->NightRoutesNotes.Count(), 0);

    // The results panel shows, and its lines are filled half a second later.
    ASSERT_TRUE(a->resultsPanel->activeSelf());
    h.StepFrames(40);
    EXPECT_EQ(a->fightsWonTMP->text().find('{'), std::string::npos) << a->fightsWonTMP->text();
    EXPECT_NE(a->moneyGoalTMP->text().find("False"), std::string::npos) << a->moneyGoalTMP->text();
    a->OnProceedClicked();
    EXPECT_FALSE(a->resultsPanel->activeSelf());
}

TEST_F(ShiftGradingTest, DayThenNightInOneScene) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    AssessmentManager* a = Grading();
    auto* crowd = world.FindObjectOfType<Passengers::PassengersManager>();
    a->moneyGoalAchievedScorePercentage = 0.f;
    a->IncreaseMaxScoreWithoutMoneyGoal(10.f);
    a->IncreaseCurrentScoreWithoutMoneyGoal(4.f);
    crowd->OnLostFight().Raise();
    crowd->OnLostFight().Raise();  // max 12, current 4: 'E'... thresholds 2.4, 4.8: E
    GameEnd()->EndGame(true, false);
    EXPECT_EQ(a->Note(), 'E');
    h.StepFrames(40);

    // The change-shift panel's action restarts the route: a new shift to grade.
    h.driver()->CreateLevel(false);
    EXPECT_FALSE(a->IsAssessed());
    EXPECT_EQ(a->MaxScore(), 0.f);
    EXPECT_TRUE(a->IsNight());
    crowd->OnLostFight().Raise();
    a->SetMaxScore();  // a full score for the night's one event
    GameEnd()->EndGame(true, false);
    EXPECT_EQ(a->Note(), 'S');
    EXPECT_TRUE(GameEnd::GameEndManager::IsGameEnd);
    h.StepFrames(40);

    auto saved = SavedFile();
    ASSERT_TRUE(saved);
    char day = ' ', night = ' ';
    ASSERT_TRUE(saved->RoutesNotes.TryGetValue(Scenes::kSuburbsDayScene, day));
    ASSERT_TRUE(saved->NightRoutesNotes.TryGetValue(Scenes::kSuburbsDayScene, night));
    EXPECT_EQ(day, 'E');
    EXPECT_EQ(night, 'S');
    // The night's own counters, filled from the scene's template again.
    EXPECT_NE(a->fightsWonTMP->text().find("0/1"), std::string::npos) << a->fightsWonTMP->text();
}

TEST_F(ShiftGradingTest, LostShiftGradesFAndKeepsTheEarlierScore) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(2);
    AssessmentManager* a = Grading();
    a->IncreaseMaxScoreWithoutMoneyGoal(10.f);
    a->IncreaseCurrentScoreWithoutMoneyGoal(10.f);
    GameEnd()->EndGameAngry(false, false);
    EXPECT_TRUE(a->IsAssessed());
    EXPECT_EQ(a->Note(), 'F');
    auto saved = SavedFile();
    ASSERT_TRUE(saved);
    char note = ' ';
    ASSERT_TRUE(saved->RoutesNotes.TryGetValue(Scenes::kSuburbsDayScene, note));
    EXPECT_EQ(note, 'F');
    EXPECT_EQ(saved->RoutesScores.Count(), 0);
}

// Each rule breaker aboard at a stop raises the maximum and counts as noticed.
TEST_F(ShiftGradingTest, PenaltyPerStop) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    AssessmentManager* a = Grading();
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
    rules->suddenRulesOptions.clear();  // no rule of the route's own on the way
    ASSERT_TRUE(h.RunUntil([&] { return h.crowd()->PassengersInBus().size() >= 2; }, 200.0));
    auto rule = SuddenRules::SuddenRule::Load("rules/no_beer");
    rules->suddenRulesOptions = {rule, rule};
    rules->PrepareApplyRandomRule();
    h.StepFrames(70);
    rules->HideApplyRulePanelFromUI();
    ASSERT_FALSE(Menus::PauseMenu::IsPaused);
    auto beer = std::make_shared<Passengers::PassengerAdditionalItemsFactory>();
    beer->additionalItemType = Passengers::AdditionalItems::AdditionalItem::Beer;
    const auto aboard = h.crowd()->PassengersInBus();
    for (int i = 0; i < 2; ++i) aboard[static_cast<std::size_t>(i)]->GetComponent<Passengers::Passenger>()->SetAdditionalItemsFactory(beer);
    ASSERT_EQ(rules->GetTotalRuleViolatorsAmount(), 2);

    const float maxBefore = a->MaxScoreWithoutMoneyGoal();
    const int noticedBefore = a->RuleViolatorsNoticedAtStops();
    int atStop = -1;
    float maxAtStop = 0.f;
    int noticedAtStop = 0;
    h.driver()->OnIncrementStop.Add([&](int, std::string, int) {
        if (atStop >= 0) return;
        atStop = rules->GetTotalRuleViolatorsAmount();
        maxAtStop = a->MaxScoreWithoutMoneyGoal();
        noticedAtStop = a->RuleViolatorsNoticedAtStops();
    });
    const std::size_t stops = h.report().stops.size();
    ASSERT_TRUE(h.RunUntil([&] { return h.report().stops.size() > stops; }, 200.0));
    ASSERT_EQ(atStop, 2);
    EXPECT_EQ(noticedAtStop - noticedBefore, 2);
    // Boarders of this stop may have raised the maximum too; the penalty is on top.
    EXPECT_GE(maxAtStop - maxBefore, 2.f * a->perRuleViolatorInBusScore);
}

// Passengers served and inspector visits are counted for the results lines, and a chase is an
// attack the conductor did not avoid: three riders are served, an inspector boards later and
// finds them without a ticket after all, and after its chase the shift's lines read 3 served and
// 0 of 1 inspector chases avoided.
TEST_F(ShiftGradingTest, CountsServedAndTheInspectorsChase) {
    engine::Random::InitState(5);
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    // A quiet bus: broken windows and jolts of the road keep riders from the inspector.
    h.bus()->enableBreakableWindows = false;
    h.bus()->enableRandomShakes = false;
    AssessmentManager* a = Grading();
    auto* inspectors = world.FindObjectOfType<Controllers::ControllerManager>();
    ASSERT_TRUE(a && inspectors);
    std::set<Passengers::Passenger*> served;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            for (engine::GameObject* o : h.crowd()->PassengersInBus())
                if (auto* p = o->GetComponent<Passengers::Passenger>(); p && served.size() < 3 && served.insert(p).second) {
                    p->SetPaymentType(Passengers::PaymentTypes::Cash);
                    p->SetHasPaid(true);
                    p->SetGotTicket(true);
                    p->OnWasServed.Raise(p);
                }
            return served.size() == 3;
        },
        300.0));
    EXPECT_EQ(a->LegalPassengersServed(), 3);
    // An inspector at the stop after next, whose spawn trigger the bus has not passed yet.
    const int stop = h.driver()->NextStopIndex() + 1;
    ASSERT_LT(stop, static_cast<int>(h.driver()->busStops.size()) - 1);
    h.driver()->busStops[static_cast<std::size_t>(stop)]->AddController(false);
    ASSERT_TRUE(h.RunUntil([&] { return inspectors->ControllerInBus().get() != nullptr; }, 200.0));
    // Nobody aboard holds a ticket when it looks.
    for (engine::GameObject* o : h.crowd()->PassengersInBus())
        if (auto* p = o->GetComponent<Passengers::Passenger>()) p->SetPaymentType(Passengers::PaymentTypes::None);
    ASSERT_TRUE(h.RunUntil([&] { return a->InspectorAttacks() > 0; }, 120.0)) << "no chase";
    EXPECT_EQ(a->TotalInspectorVisits(), 1);
    EXPECT_EQ(a->InspectorAttacks(), 1);
    GameEnd()->EndGameAngry(false, false);
    h.StepFrames(40);
    EXPECT_NE(a->legalPassengersServedTMP->text().find(": 3/"), std::string::npos) << a->legalPassengersServedTMP->text();
    EXPECT_NE(a->inspectorAttacksAvoidedTMP->text().find(": 0/1"), std::string::npos)
        << a->inspectorAttacksAvoidedTMP->text();
}

// An innocent thrown out is still a passenger the conductor had to deal with, and raises the
// maximum score, unless it lost a fight with the conductor first: one knocked over by the grab
// (which marks it knocked out) counts, one beaten in a fight does not.
struct ThrownOutInnocent {
    const char* name;
    bool beatenInAFight;
    bool raisesTheMaximum;
};

struct InnocentThrownOut : ShiftGradingTest, testing::WithParamInterface<ThrownOutInnocent> {};

TEST_P(InnocentThrownOut, RaisesTheMaximumUnlessItLostAFight) {
    const ThrownOutInnocent& c = GetParam();
    engine::Random::InitState(3);
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    h.bus()->enableBreakableWindows = false;
    h.bus()->enableRandomShakes = false;
    AssessmentManager* a = Grading();
    Passengers::Passenger* p = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (h.bus()->IsStopped() || h.crowd()->PassengersInBus().empty()) return false;
            p = h.crowd()->PassengersInBus().front()->GetComponent<Passengers::Passenger>();
            return true;
        },
        200.0));
    p->SetPaymentType(Passengers::PaymentTypes::Cash);
    p->SetHasPaid(true);
    p->SetGotTicket(true);
    ASSERT_FALSE(p->IsScammer());
    p->aiController->canStandUp = false;
    if (c.beatenInAFight) {
        p->fightController->TryTakeDamage(p->fightController->Health(), false);
        ASSERT_TRUE(p->fightController->LostFight());
    } else {
        p->fightController->SetIsKnockedOut();
        p->ragdollController->EnableRagdoll(true);
    }
    ASSERT_TRUE(p->IsKnockedOut());
    h.StepFrames(5);
    int thrownOut = 0;
    p->OnNonScammerKickedOut.Add([&](Passengers::Passenger*) { ++thrownOut; });
    const float maxBefore = a->MaxScoreWithoutMoneyGoal();
    // Carried out through the side wall, well clear of the bus.
    engine::Transform* root = p->RagdollRoot();
    root->SetPosition(root->position() + h.bus()->transform().right() * 6.f);
    ASSERT_TRUE(h.RunUntil([&] { return thrownOut > 0; }, 1.0)) << "not thrown out";
    EXPECT_FLOAT_EQ(a->MaxScoreWithoutMoneyGoal() - maxBefore, c.raisesTheMaximum ? a->passengerManageScore : 0.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InnocentThrownOut,
                         testing::Values(ThrownOutInnocent{"KnockedOverByTheGrab", false, true},
                                         ThrownOutInnocent{"BeatenInAFight", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a route scene counted reaches the next scene through the save made by the loader.
TEST_F(ShiftGradingTest, StatsSurviveRestartOfRouteScene) {
    {
        RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        ASSERT_TRUE(h.RunUntil([&] { return h.report().departures.size() >= 2; }, 200.0));
        auto* stats = engine::Assets::Shared<Stats::StatsManagerSocket>()->Instance.get();
        ASSERT_NE(stats, nullptr);
        EXPECT_GE(stats->StopsVisited(), 1) << "the bus counts its stops";
        stats->SetSpillsCleaned(stats->SpillsCleaned() + 3);
        world.FindObjectOfType<Menus::PauseMenu>()->Restart();
        world.StepFrames(8);
    }
    ASSERT_NE(world.FindObjectOfType<Bus::RouteController>(), nullptr);
    auto* stats = engine::Assets::Shared<Stats::StatsManagerSocket>()->Instance.get();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->SpillsCleaned(), 3);
}

}  // namespace
