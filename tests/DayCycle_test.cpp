// The working day played through the platform's input at 1280 x 720: the Suburbs day shift won,
// the change-shift panel closed as a player closes it, the night shift in the same scene, the day
// report, the upgrade shop and the next day; and a lost shift's panel, caught and angry, with its
// ways out. The scripted conductor serves the riders; every panel's button is clicked where it
// is drawn. The ad service is a fake that grants or refuses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/ChangeShiftPanel.h"
#include "game/hub/GameEndMenu.h"
#include "game/hub/ShopPanel.h"
#include "game/passengers/Passenger.h"
#include "game/player/MoneyManager.h"
#include "game/player/UIManager.h"
#include "game/scenes/GameContent.h"
#include "game/visitors/ControllerManager.h"
#include "tests/support/FakeRewardAds.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/HonestRiders.h"
#include "tests/support/ScriptedConductor.h"
#include "tests/support/TestSeed.h"

namespace {

using testing_support::FakeRewardAds;
using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;
using testing_support::ScriptedConductor;

bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

const engine::GameObject* Child(const engine::GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

struct DayCycle : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    FakeRewardAds* ads = nullptr;
    std::vector<int> loads;
    DayCycle() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Random::InitState(testing_support::SeedFromEnvironment().value_or(7));
        engine::Screen::ReportSize(1280, 720);
        // Rated already: no prompt holds the change-shift panel.
        engine::Prefs::SetInt("hasRate", 1);
        engine::Prefs::SetInt("firstAddMoney", 1);
        ads = FakeRewardAds::Install();
        engine::SceneManager::sceneLoaded().Add(this, &DayCycle::Loaded);
        // The hub and the main menu are other scenes: a stand-in where none is built yet, so a
        // load of their index shows.
        for (int index : {Scenes::kMainMenuScene, Scenes::kHubScene})
            if (!engine::SceneManager::IsRegistered(index)) {
                engine::SceneManager::Register(index, "StandIn", [] {});
                standIns.push_back(index);
            }
    }
    std::vector<int> standIns;
    ~DayCycle() override {
        engine::SceneManager::sceneLoaded().Remove(this, &DayCycle::Loaded);
        for (int index : standIns) engine::SceneManager::Unregister(index);
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }
    void Loaded(const engine::Scene& s) { loads.push_back(s.buildIndex); }

    Frame::GameManager* Game() const { return Frame::GameManager::instance.get(); }
    Player::UIManager* Hud() const { return Player::UIManager::instance.get(); }
    Menus::GameEndMenu* Menu() const { return world.FindObjectOfType<Menus::GameEndMenu>(); }
    int Bag() const {
        auto* m = Game() ? Game()->moneyManager.get() : nullptr;
        return m ? m->TotalAmount() : -1;
    }
    // Clicks `control` where it is drawn and steps until the click has played.
    void Click(RouteHarness& h, InputPlayer& in, const engine::GameObject* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(InputPlayer::DrawnCentre(*control)) << control->name() << " is drawn";
        in.Click(*control);
        ASSERT_TRUE(h.RunUntil([&] { return !in.busy(); }, 5.0)) << control->name();
    }
};

TEST_F(DayCycle, AWholeSuburbsDayIsPlayedBankedAndTheNextDayStartsWithTheStoredMoney) {
    engine::Prefs::SetInt("TotalMoney", 300);
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    loads.clear();
    testing_support::MakeRidersHonestWhenAnInspectorBoards(h);
    // Whatever a crowd's mood comes to while one rider waits, the shifts run to their ends.
    testing_support::KeepTheCrowdFromEndingTheShift(h);
    InputPlayer input(PlayDevice::KeyboardMouse);
    ScriptedConductor conductor(h, input);
    conductor.pauseOnce = conductor.kickAndGrabOnce = conductor.fightOnce = false;
    // A fight skipped for its price would take the day's earnings with it.
    conductor.payToSkipFights = false;
    h.SetConductor(&conductor);
    // Riders who pay and ride to the last stop, whatever the crowd brings.
    for (float z : {-1.f, -2.5f}) {
        Passengers::Passenger* rider = h.SpawnAboard(Passengers::PaymentTypes::Cash, {0.3f, 0.05f, z});
        ASSERT_NE(rider, nullptr);
        rider->SetDestinationBusStopIndex(0);
    }
    Player::UIManager* hud = Hud();
    ASSERT_NE(hud, nullptr);
    engine::GameObject* changeShift = hud->changeShiftPanel.get();
    ASSERT_NE(changeShift, nullptr);
    EXPECT_EQ(Game()->currentDay, 1);

    // The day shift is won: the grading card over the change-shift panel.
    ASSERT_TRUE(h.RunUntil([&] { return Shown(changeShift); }, 500.0)) << "the day shift ended won";
    EXPECT_EQ(Game()->shift, Frame::shift::Night);
    EXPECT_FALSE(GameEnd::GameEndManager::IsGameEnd) << "the night follows";
    auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>();
    ASSERT_NE(grading, nullptr);
    if (Shown(grading->resultsPanel.get())) Click(h, input, Child(grading->resultsPanel.get(), "Card/ProceedButton"));
    const float day = Game()->dayMoney;
    const float totalBefore = Game()->totalMoney;
    const auto& t = conductor.inputTally();
    SCOPED_TRACE(testing::Message() << "talks " << t.talks << " cash " << t.cashServed << " cards " << t.cardsByDrag
                                    << "+" << t.cardsByButtons << " given up " << t.givenUp << " earned "
                                    << Game()->moneyManager->MoneyEarnedOnRoute());
    EXPECT_GT(day, 0.f) << "the served riders paid";

    // Closed as a player closes it: the night-shift button, pressed twice in a row.
    const engine::GameObject* night = Child(changeShift, "Card/ChangeShiftButton");
    ASSERT_NE(night, nullptr);
    input.Click(*night);
    input.Click(*night);
    ASSERT_TRUE(h.RunUntil([&] { return !input.busy(); }, 5.0));
    EXPECT_EQ(Game()->totalMoney, totalBefore + day) << "the day's money is banked once";
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), static_cast<int>(totalBefore + day));
    EXPECT_EQ(ads->Count(Services::AddButton::changeShift), 1);
    ASSERT_TRUE(h.RunUntil([&] { return !Shown(changeShift); }, 3.0)) << "the panel hides after its animation";
    EXPECT_TRUE(h.bus()->IsStopped()) << "the night waits 5 s";
    EXPECT_EQ(h.driver()->NextStopIndex(), 0);
    ASSERT_TRUE(h.RunUntil([&] { return !h.bus()->IsStopped(); }, 10.0));

    // The night shift in the same scene, with riders of its own.
    for (float z : {-1.f, -2.5f}) {
        Passengers::Passenger* rider = h.SpawnAboard(Passengers::PaymentTypes::Cash, {0.3f, 0.05f, z});
        ASSERT_NE(rider, nullptr);
        rider->SetDestinationBusStopIndex(0);
    }
    Menus::GameEndMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    engine::GameObject* report = menu->winGameEndPanel.get();
    ASSERT_TRUE(h.RunUntil([&] { return Shown(report); }, 500.0)) << "the night shift ended won";
    EXPECT_TRUE(GameEnd::GameEndManager::IsGameEnd);
    const float nightMoney = Game()->nightMoney;
    EXPECT_EQ(Game()->dayMoney, day);
    // The report's lines: money earned in green with its tick, none as "-".
    const auto line = [](float v) { return v > 0.f ? Menus::MoneyText(v) : std::string("-"); };
    EXPECT_EQ(menu->winTitle->text(), "Day 1 Report");
    EXPECT_EQ(menu->morningValueText->text(), line(day));
    EXPECT_EQ(menu->afternoonValueText->text(), line(nightMoney));
    EXPECT_EQ(menu->bonusValueText->text(), "-");
    const float mission = day + nightMoney >= 50.f ? 50.f : 0.f;
    EXPECT_EQ(menu->dailyMissionValueText->text(), line(mission));
    const bool bothEarned = day > 0.f && nightMoney > 0.f;
    EXPECT_EQ(menu->totalValueText->text(), bothEarned ? Menus::MoneyText(day + nightMoney + mission) : "0$");
    EXPECT_EQ(menu->totalValueText->color, bothEarned ? engine::Color(0.f, 1.f, 0.f, 1.f) : engine::Color(1.f, 0.f, 0.f, 1.f));
    // The report banks the whole day once more when the night earned money.
    const float banked = totalBefore + day + (nightMoney > 0.f ? day + nightMoney + mission : 0.f);
    EXPECT_EQ(Game()->totalMoney, banked);
    EXPECT_EQ(Bag(), static_cast<int>(banked)) << "the bag holds the saved money";

    // The grading card, then Continue to the shop, and the shop's close: the next day.
    if (Shown(grading->resultsPanel.get())) Click(h, input, Child(grading->resultsPanel.get(), "Card/ProceedButton"));
    Click(h, input, Child(report, "Card/ContinueButton"));
    EXPECT_EQ(ads->Count(Services::AddButton::endDay), 1);
    EXPECT_FALSE(Shown(report));
    engine::GameObject* shop = hud->shopPanel.get();
    ASSERT_TRUE(Shown(shop));
    h.StepFrames(130);  // the shop grows in for 2 s
    Click(h, input, Child(shop, "Card/ShopCloseButton"));
    EXPECT_EQ(ads->Count(Services::AddButton::afterShop), 1);
    loads.clear();
    ASSERT_TRUE(h.RunUntil([&] { return !loads.empty(); }, 10.0)) << "the next day loads";
    EXPECT_EQ(loads.front(), Scenes::kSuburbsDayScene) << "the same scene again";
    EXPECT_EQ(engine::Prefs::GetInt("Day", -1), 2);
    EXPECT_EQ(engine::Prefs::GetInt("SaveIt", -1), 0);
    h.StepFrames(2);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->currentDay, 2);
    EXPECT_EQ(Game()->shift, Frame::shift::Day);
    EXPECT_EQ(Game()->totalMoney, banked) << "the next day starts with the stored money";
    EXPECT_EQ(Bag(), static_cast<int>(banked));
}

// The pinned figures of the two bankings: a total of 40, a day of 30, a night of 25.
TEST_F(DayCycle, TheDayIsBankedAtTheChangeShiftPanelAndAgainByTheReport) {
    engine::Prefs::SetInt("TotalMoney", 40);
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    loads.clear();
    InputPlayer input(PlayDevice::Touch);
    h.SetInput(&input);
    h.StepFrames(5);
    Frame::GameManager* gm = Game();
    auto* end = h.driver()->gameEndManagerSocket->Instance.get();
    gm->dayMoney = 30.f;
    end->EndGame(true, false);  // the route driver's win
    engine::GameObject* changeShift = Hud()->changeShiftPanel.get();
    ASSERT_TRUE(Shown(changeShift));
    if (auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>())
        grading->resultsPanel->SetActive(false);
    Click(h, input, Child(changeShift, "Card/CloseShiftButton"));
    EXPECT_EQ(gm->totalMoney, 70.f);
    h.RunUntil([] { return false; }, 6.0);
    gm->nightMoney = 25.f;
    end->EndGame(true, false);
    EXPECT_TRUE(Shown(Menu()->winGameEndPanel.get()));
    EXPECT_EQ(gm->totalMoney, 175.f);
    EXPECT_EQ(Menu()->totalValueText->text(), "105$");
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), 175);
}

struct LostCase {
    const char* name;
    bool caught;
};

class LostShift : public DayCycle, public testing::WithParamInterface<LostCase> {};

// Lost to the crowd's anger through the route driver, or caught as the inspector reports it.
TEST_P(LostShift, OpensItsPanelInTheRightFormAndItsWaysOutWorkOnlyWhenRewarded) {
    const bool caught = GetParam().caught;
    engine::Prefs::SetInt("TotalMoney", 250);
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    loads.clear();
    InputPlayer input(PlayDevice::KeyboardMouse);
    h.SetInput(&input);
    Passengers::Passenger* rider = h.SpawnAboard(Passengers::PaymentTypes::Cash, {0.3f, 0.05f, -1.f});
    ASSERT_NE(rider, nullptr);
    rider->SetDestinationBusStopIndex(0);
    if (caught) {
        h.StepFrames(10);
        h.driver()->gameEndManagerSocket->Instance->EndGame(false, true);
    } else {
        // A rider at the end of its patience: the route driver's check of the crowd ends the shift.
        rider->IncreaseDiscontent(1.f);
        ASSERT_TRUE(h.RunUntil([&] { return h.report().angryEnds > 0; }, 200.0));
    }
    Menus::GameEndMenu* menu = Menu();
    engine::GameObject* lost = menu->CatchGameEndPanel.get();
    ASSERT_TRUE(Shown(lost));
    EXPECT_TRUE(GameEnd::GameEndManager::IsGameEnd);
    if (auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>())
        if (Shown(grading->resultsPanel.get())) Click(h, input, Child(grading->resultsPanel.get(), "Card/ProceedButton"));
    EXPECT_EQ(Shown(&menu->replayButton->gameObject()), caught);
    EXPECT_EQ(Shown(&menu->rescueButton->gameObject()), !caught);
    EXPECT_EQ(Shown(menu->loseTitle.get()), caught);
    EXPECT_EQ(Shown(menu->loseTitleMad.get()), !caught);
    EXPECT_EQ(menu->saveTextButton->text(), caught ? "Save It!" : "Recover");
    EXPECT_EQ(menu->loseImage->sprite, caught ? "Caught" : "Mad");
    EXPECT_EQ(h.crowd()->PassengersInBus().empty(), caught) << "an angry crowd stays aboard for the rescue";

    // Refused: every way out leaves the panel as it is.
    ads->grant = false;
    const engine::GameObject* way = caught ? Child(lost, "Card/ReplayButton") : Child(lost, "Card/RescueButton");
    Click(h, input, way);
    Click(h, input, Child(lost, "Card/SaveButton"));
    h.StepFrames(10);
    EXPECT_TRUE(Shown(lost));
    EXPECT_TRUE(GameEnd::GameEndManager::IsGameEnd);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(engine::Prefs::GetInt("SaveIt", 0), 0);

    ads->grant = true;
    loads.clear();
    if (caught) {
        // Replay: the scene again.
        Click(h, input, way);
        ASSERT_TRUE(h.RunUntil([&] { return !loads.empty(); }, 5.0));
        EXPECT_EQ(loads.front(), Scenes::kSuburbsDayScene);
        EXPECT_EQ(engine::Prefs::GetInt("SaveIt", 0), 0) << "replay keeps nothing";
    } else {
        // Rescue: the shift goes on with a calm crowd.
        Click(h, input, way);
        EXPECT_FALSE(Shown(lost));
        EXPECT_FALSE(GameEnd::GameEndManager::IsGameEnd);
        EXPECT_FALSE(h.bus()->IsStopped());
        for (engine::GameObject* go : h.crowd()->PassengersInBus())
            EXPECT_LE(go->GetComponent<Passengers::Passenger>()->Discontent(), 0.05f);
        EXPECT_TRUE(loads.empty());
    }
    EXPECT_EQ(ads->rewards.back(), "revive");
}

INSTANTIATE_TEST_SUITE_P(Forms, LostShift, testing::Values(LostCase{"Caught", true}, LostCase{"Angry", false}),
                         [](const testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

// Save It in the day shift keeps the day's money for the day played again; in the night shift it
// opens the day report of a won day that banks nothing more. No thanks gives the day up.
TEST_F(DayCycle, SaveItAndNoThanksAtTheLostShiftPanel) {
    engine::Prefs::SetInt("TotalMoney", 250);
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    loads.clear();
    InputPlayer input(PlayDevice::Touch);
    h.SetInput(&input);
    h.StepFrames(10);
    Frame::GameManager* gm = Game();
    Menus::GameEndMenu* menu = Menu();
    auto hideGrading = [&] {
        if (auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>())
            grading->resultsPanel->SetActive(false);
    };
    gm->dayMoney = 33.f;
    h.driver()->gameEndManagerSocket->Instance->EndGame(false, true);
    hideGrading();
    Click(h, input, Child(menu->CatchGameEndPanel.get(), "Card/SaveButton"));
    EXPECT_EQ(engine::Prefs::GetInt("SaveIt", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("DayMoney", 0), 33);
    ASSERT_TRUE(h.RunUntil([&] { return !loads.empty(); }, 5.0));
    EXPECT_EQ(loads.front(), Scenes::kSuburbsDayScene) << "the day scene again";
    h.StepFrames(3);

    // The day played again is won: its change of shift brings the kept day money back.
    gm = Game();
    menu = Menu();
    h.StepFrames(5);
    auto* end = h.driver()->gameEndManagerSocket->Instance.get();
    end->EndGame(true, false);
    hideGrading();
    gm->dayMoney = 0.f;
    Click(h, input, Child(Hud()->changeShiftPanel.get(), "Card/ChangeShiftButton"));
    EXPECT_EQ(gm->dayMoney, 33.f);
    EXPECT_EQ(dynamic_cast<Player::MoneyManager*>(gm->moneyManager.get())->MoneyEarnedOnRoute(), 33);

    // Caught in the night and saved: the report of a won day, in green, banking nothing.
    h.RunUntil([] { return false; }, 6.0);
    const float total = gm->totalMoney;
    gm->nightMoney = 12.f;
    end->EndGame(false, true);
    hideGrading();
    Click(h, input, Child(menu->CatchGameEndPanel.get(), "Card/SaveButton"));
    EXPECT_FALSE(Shown(menu->CatchGameEndPanel.get()));
    ASSERT_TRUE(Shown(menu->winGameEndPanel.get()));
    EXPECT_EQ(gm->nightMoney, 0.f);
    EXPECT_EQ(menu->totalValueText->text(), "33$");
    EXPECT_EQ(menu->totalValueText->color, engine::Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(gm->totalMoney, total) << "the night earned nothing: nothing more is banked";
    EXPECT_EQ(engine::Prefs::GetInt("DayMoney", -1), 0) << "the report clears the kept day money";
    // Doubled: the report's money is banked once.
    Click(h, input, Child(menu->winGameEndPanel.get(), "Card/X2Button"));
    EXPECT_EQ(gm->totalMoney, total + 33.f);
    EXPECT_TRUE(Shown(Hud()->shopPanel.get())) << "the doubling leads to the shop";
}

TEST_F(DayCycle, NoThanksGivesTheDayUpAndTheHubAndTheMenuLoadTheirScenes) {
    struct Case {
        int saved, left;
        const char* button;
        int scene;
    };
    for (Case c : {Case{250, 150, "Card/HubButton", Scenes::kHubScene}, Case{80, 0, "Card/MenuButton", Scenes::kMainMenuScene}}) {
        SCOPED_TRACE(c.saved);
        engine::Prefs::SetInt("TotalMoney", c.saved);
        RouteHarness h(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h.loaded());
        loads.clear();
        InputPlayer input(PlayDevice::KeyboardMouse);
        h.SetInput(&input);
        h.StepFrames(10);
        Menus::GameEndMenu* menu = Menu();
        h.driver()->gameEndManagerSocket->Instance->EndGame(false, true);
        if (auto* grading = world.FindObjectOfType<Routes::Assessment::AssessmentManager>())
            grading->resultsPanel->SetActive(false);
        const int closePopups = ads->Count(Services::AddButton::closePopup);
        Click(h, input, Child(menu->CatchGameEndPanel.get(), "Card/NoThanksButton"));
        EXPECT_EQ(ads->Count(Services::AddButton::closePopup), closePopups + 1);
        ASSERT_TRUE(Shown(menu->winGameEndPanel.get()));
        EXPECT_EQ(menu->totalValueText->text(), "0$");
        EXPECT_EQ(menu->totalValueText->color, engine::Color(1.f, 0.f, 0.f, 1.f));
        EXPECT_EQ(Game()->totalMoney, static_cast<float>(c.left));
        EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), c.left);
        EXPECT_EQ(Bag(), c.left);
        loads.clear();
        Click(h, input, Child(menu->winGameEndPanel.get(), c.button));
        ASSERT_TRUE(h.RunUntil([&] { return !loads.empty(); }, 5.0));
        EXPECT_EQ(loads.front(), c.scene);
        GameEnd::GameEndManager::IsGameEnd = false;
    }
}

// The report's figures for the Part's cases, filled as the end of a won night fills them.
TEST_F(DayCycle, TheReportsMissionBonusTotalAndBanking) {
    RouteHarness h(world, Scenes::kSuburbsNightScene);
    ASSERT_TRUE(h.loaded());
    h.StepFrames(5);
    Menus::GameEndMenu* menu = Menu();
    Frame::GameManager* gm = Game();
    const engine::Color green(0.f, 1.f, 0.f, 1.f), red(1.f, 0.f, 0.f, 1.f);
    struct Case {
        float day, night;
        int saveIt;
        const char* mission;
        const char* total;
        bool totalGreen;
        float banked;
    };
    for (Case c : {Case{30.f, 25.f, 0, "50$", "105$", true, 105.f}, Case{30.f, 19.f, 0, "-", "49$", true, 49.f},
                   Case{30.f, 0.f, 0, "-", "0$", false, 0.f}, Case{30.f, 0.f, 1, "-", "30$", true, 0.f},
                   Case{12.5f, 37.5f, 0, "50$", "100$", true, 100.f}}) {
        SCOPED_TRACE(testing::Message() << c.day << " + " << c.night << " SaveIt " << c.saveIt);
        engine::Prefs::SetInt("SaveIt", c.saveIt);
        gm->totalMoney = 100.f;
        gm->dayMoney = c.day;
        gm->nightMoney = c.night;
        menu->ShowGameEndPanel(true);
        EXPECT_EQ(menu->dailyMissionValueText->text(), c.mission);
        EXPECT_EQ(menu->totalValueText->text(), c.total);
        EXPECT_EQ(menu->totalValueText->color, c.totalGreen ? green : red);
        EXPECT_EQ(gm->totalMoney, 100.f + c.banked);
        EXPECT_EQ(engine::Prefs::GetInt("TotalMoney", -1), static_cast<int>(100.f + c.banked));
        EXPECT_EQ(Bag(), static_cast<int>(100.f + c.banked));
    }
    EXPECT_EQ(menu->morningValueText->text(), "12.5$") << "the general number format";
    // The next day clears Save It: the same figures then show a red 0$.
    engine::Prefs::SetInt("SaveIt", 1);
    menu->NextDay();
    EXPECT_EQ(engine::Prefs::GetInt("SaveIt", -1), 0);
    gm->dayMoney = 30.f;
    gm->nightMoney = 0.f;
    menu->SetUpWinPanel(true);
    EXPECT_EQ(menu->totalValueText->text(), "0$");
    EXPECT_EQ(menu->totalValueText->color, red);
}

}  // namespace
