/*
 * Drives a ticket roll inside a small built scene and checks its stock, its on-screen count, its
 * low-stock blink and the taking of tickets with the E key. A test first calls Build, which stores
 * a stock, builds the scene and runs one frame; nothing else in the fixture is usable before that.
 * Stock changes go in through AddTickets and come out in three places: the roll's own amount, the
 * game manager's copy and the count label. Presses of E go through the input feed and a world
 * frame, and a successful one raises ItemTaken, which the fixture counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/InputFeed.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/player/HandController.h"
#include "game/player/TicketRoll.h"
#include "game/shop/SellableGoods.h"
#include "tests/support/FrameScene.h"

using Player::TicketRoll;

namespace {

struct TicketRollTest : testing::Test {
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;
    TicketRoll* roll = nullptr;
    int takes = 0;

    // The world goes first, while the scene handles and the data folder still exist; default
    // member order would destroy the handles before it.
    ~TicketRollTest() override { world.reset(); }

    // A roll with `stock` tickets (threshold 5), in front of the player's camera.
    void Build(int stock) {
        // The stock must be stored before the scene exists, because the roll reads it when it
        // initialises.
        engine::Prefs::SetInt("TotalTicket", stock);
        s = Scenes::BuildFrameScene();
        roll = s.ticketRoll.get();
        roll->transform().SetPosition(engine::Vector3(0.f, 1.7f, 2.f));
        roll->ItemTaken.Add([this](Frame::TakeableItem*, const Frame::EventArgs*) { ++takes; });
        world->StepFrames(1);
    }
    int Stored() const { return s.gameManager->numOfTickets; }
    engine::Color CountColor() const { return s.ticketCountLabel->color; }
    void PressE() {
        engine::InputFeed::TapKey(engine::KeyCode::E);
        world->StepFrames(1);
    }
};

TEST_F(TicketRollTest, StartsFromTheStoredStockOrItsInitialStock) {
    Build(0);
    EXPECT_EQ(roll->Amount(), 20);
    EXPECT_EQ(s.ticketCountLabel->text(), "20");
    EXPECT_EQ(s.ticketsFactory->TicketRoll(), roll) << "the roll registers with the seller's packs";
    // The old world is destroyed before its successor is constructed; the assignment alone would
    // have both alive for a moment.
    world.reset();
    world = std::make_unique<engine::World>();
    Build(7);
    EXPECT_EQ(roll->Amount(), 7);
    roll->Initialize();
    EXPECT_EQ(roll->Amount(), 7) << "a second initialisation does nothing";
}

TEST_F(TicketRollTest, StockNeverGoesBelowZero) {
    Build(2);
    struct Step {
        int add;
        int stock;
    };
    // The steps build on each other from 2: -3 is refused whole instead of being cut to -2, -2
    // empties the roll, -1 is refused at 0, then 4 and -4 return it to 0.
    for (Step st : {Step{-3, 2}, Step{-2, 0}, Step{-1, 0}, Step{4, 4}, Step{-4, 0}}) {
        roll->AddTickets(st.add);
        EXPECT_EQ(roll->Amount(), st.stock) << "add " << st.add;
        EXPECT_EQ(Stored(), st.stock) << "add " << st.add;
        EXPECT_EQ(s.ticketCountLabel->text(), engine::ToString(roll->Amount()));
    }
}

TEST_F(TicketRollTest, RefusedChangeTouchesNeitherTheStockNorItsCopy) {
    Build(2);
    s.gameManager->numOfTickets = 99;  // a copy the refused change must not overwrite
    roll->AddTickets(-3);
    EXPECT_EQ(roll->Amount(), 2);
    EXPECT_EQ(Stored(), 99);
    // An accepted change writes the roll's own stock over the copy: 2 - 2 gives 0, not 99 - 2 =
    // 97.
    roll->AddTickets(-2);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(TicketRollTest, FewTicketsBlinkAndEnoughStopTheBlink) {
    Build(10);
    EXPECT_FALSE(roll->IsBlinking());
    roll->AddTickets(-7);  // 3, below the threshold of 5
    EXPECT_TRUE(roll->IsBlinking());
    world->StepSeconds(0.25f);
    EXPECT_NE(CountColor(), engine::Color::white()) << "the count moves toward the few-tickets colour";
    roll->AddTickets(2);  // 5: at the threshold
    EXPECT_FALSE(roll->IsBlinking());
    EXPECT_EQ(CountColor(), engine::Color::white());
    // Half a second more would reveal a blink that was still running and recolouring the label.
    world->StepSeconds(0.5f);
    EXPECT_EQ(CountColor(), engine::Color::white());
    roll->AddTickets(-5);  // 0 after an addition also blinks
    EXPECT_TRUE(roll->IsBlinking());
}

TEST_F(TicketRollTest, InactiveRollChangesItsStockButNotItsColour) {
    Build(10);
    roll->gameObject().SetActive(false);
    // 10 - 8 leaves 2, below the threshold, so only the inactive state holds the blink back.
    roll->AddTickets(-8);
    EXPECT_EQ(roll->Amount(), 2);
    EXPECT_EQ(Stored(), 2);
    EXPECT_FALSE(roll->IsBlinking());
    EXPECT_EQ(CountColor(), engine::Color::white());
    roll->gameObject().SetActive(true);
    EXPECT_TRUE(roll->IsBlinking()) << "enabled below the threshold, it blinks";
}

TEST_F(TicketRollTest, EnablingAnEmptyRollShowsTheFewTicketsColourSteadily) {
    Build(1);
    roll->AddTickets(-1);
    roll->SetEnabled(false);
    EXPECT_FALSE(roll->IsBlinking());
    EXPECT_EQ(CountColor(), engine::Color::white()) << "disabled: default colour";
    // Enabling at 0 gives steady red, whereas enabling at a low but non-zero stock blinks.
    roll->SetEnabled(true);
    EXPECT_FALSE(roll->IsBlinking());
    EXPECT_EQ(CountColor(), engine::Color::red());
}

TEST_F(TicketRollTest, TakingNeedsTheHandCursorOverTheRoll) {
    Build(10);
    PressE();
    EXPECT_EQ(takes, 0) << "no hand cursor: nothing is taken";
    s.handController->SetEnabled(true);  // at the middle of the screen: over the roll
    PressE();
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(roll->Amount(), 10) << "the taker removes the ticket, not the roll";
    roll->transform().SetPosition(engine::Vector3(3.f, 1.7f, 2.f));
    PressE();
    EXPECT_EQ(takes, 1) << "the cursor no longer points at the roll";
}

TEST_F(TicketRollTest, TakingIsBlockedWhilePausedOrForbidden) {
    Build(10);
    s.handController->SetEnabled(true);
    roll->SetForbidInteraction(true);
    PressE();
    // Lifted before the pause is set, so each block has to stop a press on its own.
    roll->SetForbidInteraction(false);
    Menus::PauseMenu::IsPaused = true;
    PressE();
    // The pause flag is static and would carry over into later tests if left set.
    Menus::PauseMenu::IsPaused = false;
    EXPECT_EQ(takes, 0);
    PressE();
    EXPECT_EQ(takes, 1);
}

TEST_F(TicketRollTest, TakingFromAnEmptyRollRaisesNothingAndShowsTheColourSteadily) {
    Build(1);
    s.handController->SetEnabled(true);
    roll->AddTickets(-1);
    ASSERT_TRUE(roll->IsBlinking());
    PressE();
    EXPECT_EQ(takes, 0);
    EXPECT_FALSE(roll->IsBlinking());
    EXPECT_EQ(CountColor(), engine::Color::red());
}

TEST_F(TicketRollTest, RepeatedTakesWithFewTicketsKeepOneBlink) {
    Build(3);
    s.handController->SetEnabled(true);
    PressE();
    ASSERT_TRUE(roll->IsBlinking());
    // Presses do not lower the stock, so it stays at 3 and all five, 1 + 4, raise the event.
    for (int i = 0; i < 4; ++i) PressE();
    EXPECT_EQ(takes, 5);
    EXPECT_TRUE(roll->IsBlinking());
    world->StepSeconds(1.f);
    EXPECT_TRUE(roll->IsBlinking());
}

TEST_F(TicketRollTest, BlinkWithAZeroTickWaitsAFramePerTurn) {
    Build(10);
    // Set before the stock drops, so the blink starts with the zero tick already in place.
    roll->fewTicketsAnimationTickDuration = 0.f;
    roll->AddTickets(-8);  // would spin forever inside the frame if a turn did not wait
    EXPECT_TRUE(roll->IsBlinking());
    world->StepFrames(3);
    EXPECT_EQ(CountColor(), engine::Color::white()) << "each turn ends on the default colour";
}

}  // namespace
