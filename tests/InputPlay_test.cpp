// The Suburbs day shift played through the platform's input alone, as a player plays it at
// 1280 x 720: a whole shift with keyboard and mouse, and shorter runs with a touch screen only
// and with a gamepad only. The scripted conductor acts only by events aimed where things are
// drawn; nothing closes an announcement or presses a button for it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/BuildIndices.h"
#include "game/bus/RouteController.h"
#include "game/frame/PauseMenu.h"
#include "game/passengers/PaymentTypes.h"
#include "game/player/TicketRoll.h"
#include "game/scenes/GameContent.h"
#include "tests/support/InputPlayer.h"
#include "game/passengers/Passenger.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace {

using testing_support::InputPlayer;
using testing_support::PlayDevice;
using testing_support::RouteHarness;
using testing_support::ScriptedConductor;

struct InputPlay : testing::Test {
    engine::ScopedDataFolder data;
    engine::World world;
    InputPlay() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        engine::Screen::ReportSize(1280, 720);
        // Money in the bag to count change from.
        engine::Prefs::SetInt("TotalMoney", 300);
    }
    ~InputPlay() override {
        engine::Screen::Reset();
        engine::Cursor::Reset();
        GameEnd::GameEndManager::IsGameEnd = false;
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
    }

    // Counts the new rules announced, to hold them against those closed.
    struct Announcements {
        int shown = 0;
        bool was = false;
        void Observe(SuddenRules::SuddenRulesManager* rules) {
            engine::GameObject* panel = rules ? rules->applySuddenRulePanel.get() : nullptr;
            const bool now = panel && panel->activeInHierarchy();
            if (now && !was) ++shown;
            was = now;
        }
    };
};

TEST_F(InputPlay, AWholeDayShiftIsPlayedWithKeyboardAndMouse) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    InputPlayer input(PlayDevice::KeyboardMouse);
    ScriptedConductor conductor(h, input);
    h.SetConductor(&conductor);
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
    auto* roll = world.FindObjectOfType<Player::TicketRoll>();
    ASSERT_NE(roll, nullptr);
    // A rider of each way to pay aboard at the start, whatever the crowd brings, riding to the
    // last stop so that none walks out before the conductor comes to it; two pay cash, so that
    // change is counted out both by dragging and by the bills' buttons.
    for (auto [payment, z] : {std::pair{Passengers::PaymentTypes::Cash, -1.f}, std::pair{Passengers::PaymentTypes::Card, -2.f},
                              std::pair{Passengers::PaymentTypes::TravelPassCorrect, -3.f},
                              std::pair{Passengers::PaymentTypes::Cash, -4.f}}) {
        Passengers::Passenger* rider = h.SpawnAboard(payment, {0.3f, 0.05f, z});
        ASSERT_NE(rider, nullptr);
        rider->SetDestinationBusStopIndex(0);
    }
    const int ticketsAtStart = roll->Amount();
    Announcements announced;
    const bool ended = h.RunUntil(
        [&] {
            announced.Observe(rules);
            return h.report().result != Scenes::ShiftResult::Going;
        },
        500.0);
    ASSERT_TRUE(ended) << "the shift ended";

    const auto& t = conductor.inputTally();
    SCOPED_TRACE(testing::Message() << "talks " << t.talks << " cash " << t.cashServed << " cards " << t.cardsByDrag
                                    << "+" << t.cardsByButtons << " passes " << t.passesChecked << " bills "
                                    << t.billsDragged << "+" << t.billButtons << " tickets dragged "
                                    << t.ticketsDragged << " rules " << t.rulesClosed << "/" << announced.shown
                                    << " kicks " << t.kicks << " grabs " << t.grabs << " fights " << t.fights
                                    << " moves " << t.fightMoves << " given up " << t.givenUp);
    // Played to its end: the bus reached the route's last stop.
    EXPECT_NE(h.report().result, Scenes::ShiftResult::Going);
    EXPECT_GE(h.report().stops.size(), h.driver()->BusStops().size());
    EXPECT_GT(t.talks, 3);
    EXPECT_GT(t.proceedKeys, 0);
    EXPECT_GT(t.proceedButtons, 0);
    EXPECT_GT(t.cashServed, 0);
    EXPECT_GT(t.billsDragged, 0);
    EXPECT_GT(t.billButtons, 0);
    EXPECT_GT(t.cardsByDrag + t.cardsByButtons, 0);
    EXPECT_GT(t.ticketsDragged, 0);
    EXPECT_GT(t.passesChecked, 0);
    EXPECT_GT(announced.shown, 0);
    EXPECT_EQ(t.rulesClosed, announced.shown) << "every new rule closed with its button";
    EXPECT_EQ(t.pauses, 1);
    EXPECT_EQ(t.resumes, 1);
    EXPECT_EQ(t.kicks, 1);
    EXPECT_EQ(t.grabs, 1);
    EXPECT_EQ(t.letGo, 1);
    EXPECT_EQ(t.fights, 1);
    EXPECT_GT(t.fightMoves, 0);
    // Every ticket handed cost the roll exactly one, and nobody got two.
    EXPECT_EQ(ticketsAtStart - roll->Amount(), conductor.tally().tickets);
    EXPECT_EQ(conductor.tally().servedTwice, 0);
}

// Touch only and a gamepad only: a rider served, a new rule closed, a pause and a resume.
struct ShortRun {
    PlayDevice device;
    const char* name;
};

class InputPlayShort : public InputPlay, public testing::WithParamInterface<ShortRun> {};

TEST_P(InputPlayShort, ARiderIsServedARuleClosedAndTheGamePausedAndResumed) {
    RouteHarness h(world, Scenes::kSuburbsDayScene);
    ASSERT_TRUE(h.loaded());
    InputPlayer input(GetParam().device);
    ScriptedConductor conductor(h, input);
    conductor.kickAndGrabOnce = false;
    conductor.fightOnce = false;
    // A pad has no pointer for the take-cash or the pass buttons: it serves cards by the
    // terminal and the roll under the hand cursor.
    if (GetParam().device == PlayDevice::Gamepad)
        conductor.servePaymentsOnly = {static_cast<int>(Passengers::PaymentTypes::Card)};
    // A card payer aboard at the start, whatever the crowd brings.
    ASSERT_NE(h.SpawnAboard(Passengers::PaymentTypes::Card, {0.3f, 0.05f, -1.f}), nullptr);
    h.SetConductor(&conductor);
    auto* rules = world.FindObjectOfType<SuddenRules::SuddenRulesManager>();
    Announcements announced;
    const auto& t = conductor.inputTally();
    const bool done = h.RunUntil(
        [&] {
            announced.Observe(rules);
            const int served = t.cashServed + t.cardsByDrag + t.cardsByButtons + t.passesChecked;
            return served > 0 && t.rulesClosed > 0 && t.resumes > 0;
        },
        240.0);
    SCOPED_TRACE(testing::Message() << "talks " << t.talks << " cash " << t.cashServed << " cards " << t.cardsByDrag
                                    << "+" << t.cardsByButtons << " passes " << t.passesChecked << " rules "
                                    << t.rulesClosed << "/" << announced.shown << " pauses " << t.pauses
                                    << " given up " << t.givenUp);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.rulesClosed, announced.shown);
    EXPECT_EQ(t.pauses, 1);
    EXPECT_GT(conductor.tally().tickets, 0) << "the rider served holds a ticket";
}

INSTANTIATE_TEST_SUITE_P(Devices, InputPlayShort,
                         testing::Values(ShortRun{PlayDevice::Touch, "Touch"}, ShortRun{PlayDevice::Gamepad, "Gamepad"}),
                         [](const testing::TestParamInfo<ShortRun>& info) { return std::string(info.param.name); });

}  // namespace
