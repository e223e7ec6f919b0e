// Serving one passenger in the frame scene: cash with change counted out of the bag, the card
// on both paths, the travel pass and its layouts, the ticket, the fight's start, and the steps
// that come late after the dialogue is gone.

#include "game/player/DialogueController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Route.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/CardUnit.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerHand.h"
#include "game/passengers/PassengerItemsFactory.h"
#include "game/passengers/TravelPassEventArgs.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/passengers/TravelPassUnit.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraDragZone.h"
#include "game/player/HandController.h"
#include "game/player/MoneyManager.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "tests/support/FakePassengersManager.h"
#include "tests/support/FakeStatsManager.h"
#include "tests/support/FrameScene.h"

namespace {

using engine::GameObject;
using Passengers::Passenger;
using Passengers::PaymentTypes;
using Player::BillList;

// The crowd service as the dialogue sees it: it switches the player's state as the real one
// does and hands a taken pass to the dialogue.
struct Crowd : testing_support::FakePassengersManager {
    // Both references stay empty until Serving::Build fills them in, which is why each override
    // tests them before use. Without `states` a switch only updates activePassenger, and without
    // `dialogue` a taken pass is only counted.
    engine::Ref<Frame::StateController> states;
    engine::Ref<Player::DialogueController> dialogue;
    std::vector<Passenger*> fights;
    // The passenger is let go and activePassenger cleared before the state changes, so anything
    // that runs during the switch already finds no active passenger here. `buffer` goes to the
    // passenger unchanged, and with nobody active the call is only a state change.
    void ActivateRegularState(bool buffer) override {
        if (activePassenger) activePassenger->DeactivateInteraction(buffer);
        activePassenger = nullptr;
        if (auto* s = states.get()) s->ChangeState(Frame::States::RegularState);
    }
    // activePassenger is set before ChangeState, so code that runs while the dialogue state is
    // entered can already ask this service whom it is serving. The same passenger also travels
    // along as the state's argument.
    void ActivateDialogueState(Passenger* p) override {
        activePassenger = p;
        if (auto* s = states.get()) s->ChangeState(Frame::States::DialogueState, p);
    }
    // No state change happens here: the start of a fight is only recorded. The tests count the
    // entries of `fights`, and InDialogue() stays true after a fight has begun.
    void ActivateFightState(Passenger* p) override {
        activePassenger = p;
        fights.push_back(p);
    }
    // A fixed day/month/year text. It does not follow PassOf::today, so the tests that compare the
    // two keep `today` at 1 June 2026 by hand; change one and the other must change with it.
    std::string GetCurrentDateString() const override { return "01/06/2026"; }
    // Every item event is counted, but only one carrying travel-pass arguments goes on to the
    // dialogue. The cast gives null for any other kind, and for a null `e`, so cash and card
    // events end at the counter.
    void RaiseItemTakeEvent(const Frame::EventArgs* e, Passengers::PassengerItem*) override {
        ++itemTakeEvents;
        if (auto* pass = dynamic_cast<const Passengers::TravelPassEventArgs*>(e))
            if (auto* d = dialogue.get()) d->HandleTravelPassTake(this, pass);
    }
};

// Payment items made on the spot, as the passenger's factories would.
struct CashOf : Passengers::PassengerItemsFactory {
    // Must be filled before the passenger asks for its item. CreateItem is const and leaves the
    // list as it is, so a second item from the same factory starts with the same bills.
    BillList bills;
    Passengers::PassengerItem* CreateItem(engine::Transform*, Passenger*, Passengers::ItemTakenHandler h) const override {
        auto* cash = GameObject::Create("Cash")->AddComponent<Passengers::CashUnit>();
        cash->SetBills(bills);
        if (h) cash->ItemTaken.AddFor(cash, std::move(h));
        return cash;
    }
};

// Makes the same card for a valid payer, an invalid one and one with no payment at all. Which of
// them is charged depends on the passenger's payment type, not on the item.
struct CardOf : Passengers::PassengerItemsFactory {
    Passengers::PassengerItem* CreateItem(engine::Transform*, Passenger*, Passengers::ItemTakenHandler h) const override {
        GameObject* go = GameObject::Create("Card");
        auto* card = go->AddComponent<Passengers::CardUnit>();
        card->invalidCanvas = GameObject::Create("Invalid", &go->transform());
        // Starts hidden, so a test that later finds the sign active knows that the refused payment
        // turned it on.
        card->invalidCanvas->SetActive(false);
        if (h) card->ItemTaken.AddFor(card, std::move(h));
        return card;
    }
};

// Fills a pass at the moment it is created, so `filler`, `holder` and `today` must be complete
// before the passenger produces its item. Changing them afterwards does not reach a pass that
// already exists.
struct PassOf : Passengers::PassengerItemsFactory {
    Passengers::TravelPassFactory filler;
    Passengers::TravelPassFactory::Holder holder;
    engine::DateTime today;
    Passengers::PassengerItem* CreateItem(engine::Transform*, Passenger*, Passengers::ItemTakenHandler h) const override {
        auto* pass = GameObject::Create("Pass")->AddComponent<Passengers::TravelPassUnit>();
        filler.FillPass(*pass, holder, today);
        if (h) pass->ItemTaken.AddFor(pass, std::move(h));
        return pass;
    }
};

// Builds the frame scene with a crowd and a statistics service of its own and keeps plain pointers
// into it. The world owns what they point to: each Build replaces them, and a passenger or
// component pointer obtained before a second Build must not be used after it.
struct Serving : testing::Test {
    // Declared before the world, so it is constructed first and destroyed last, and the scoped
    // data folder is in place for as long as the world lives.
    engine::ScopedDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    Scenes::FrameScene s;
    Crowd* crowd = nullptr;
    testing_support::FakeStatsManager* stats = nullptr;
    Player::DialogueController* d = nullptr;
    Player::HandController* hand = nullptr;
    Player::UIManager* hud = nullptr;
    Player::MoneyManager* money = nullptr;
    Player::BagUnit* bag = nullptr;
    Player::TicketRoll* roll = nullptr;

    // The pause flag, the time scale and the screen are static and outlive a test, so they are put
    // back here; the empty-roll test, for one, ends its serving with a pause. The world is reset
    // in the body because members are destroyed in reverse order, and `s`, declared after it,
    // would otherwise go first.
    ~Serving() override {
        Menus::PauseMenu::IsPaused = false;
        engine::Time::timeScale = 1.f;
        engine::Screen::Reset();
        world.reset();
    }

    // Makes the scene with the given ticket price and ten tickets on the roll, puts both services
    // into their sockets, and only then enters the regular state, so that the state change already
    // finds them. It may be called repeatedly in one test; the first call uses the world the
    // fixture made.
    void Build(int ticketCost = 30) {
        // A case of a table gets a scene of its own.
        if (d) {
            // The old world is dropped explicitly first. Assigning the new one alone would
            // construct it while the old one is still alive, and the two scenes would overlap.
            world.reset();
            Menus::PauseMenu::IsPaused = false;
            engine::Time::timeScale = 1.f;
            world = std::make_unique<engine::World>();
        }
        Scenes::FrameSceneOptions o;
        o.ticketCost = ticketCost;
        o.ticketRollInitialAmount = 10;
        s = Scenes::BuildFrameScene(o);
        crowd = GameObject::Create("Crowd")->AddComponent<Crowd>();
        crowd->states = s.stateController;
        crowd->dialogue = s.dialogueController;
        s.passengersManagerSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
        stats = GameObject::Create("Stats")->AddComponent<testing_support::FakeStatsManager>();
        s.statsManagerSocket->Instance = static_cast<Stats::IStatsManager*>(stats);
        s.stateController->ChangeState(Frame::States::RegularState);
        world->StepFrames(1);
        d = s.dialogueController.get();
        hand = s.handController.get();
        hud = s.hud.get();
        money = s.moneyManager.get();
        bag = s.bag.get();
        roll = s.ticketRoll.get();
        // Change to count out: five bills of every denomination.
        money->SetMaxBillsAmounts();
    }

    // Wires a passenger completely, with sockets, payment, factory and hand, before the frame at
    // the end, so its first update finds everything in place. The name and photo match the holder
    // that Pass() describes, so a genuine pass agrees with its owner. A fight controller is not
    // added; tests that need one attach it themselves.
    Passenger* MakePassenger(PaymentTypes type, std::shared_ptr<Passengers::PassengerItemsFactory> factory) {
        GameObject* go = GameObject::Create("Passenger");
        auto* p = go->AddComponent<Passenger>();
        p->passengersManagerSocket = s.passengersManagerSocket;
        p->moneyManagerSocket = s.moneyManagerSocket;
        p->SetPaymentType(type);
        p->SetItemsFactory(std::move(factory));
        p->SetFullName("Ada Lovelace");
        p->SetAvatarPhoto("avatar_a");
        GameObject* handGo = GameObject::Create("Hand", &go->transform());
        auto* ph = handGo->AddComponent<Passengers::PassengerHand>();
        ph->boxCollider = handGo->AddComponent<engine::BoxCollider>();
        p->passengerHand = ph;
        crowd->inBus.push_back(go);
        world->StepFrames(1);
        return p;
    }

    // The values are face values, one bill for each entry: {50, 1, 1} makes three bills worth 52.
    Passenger* CashPayer(const std::vector<int>& values) {
        auto f = std::make_shared<CashOf>();
        for (int v : values) f->bills.push_back(BillOf(v));
        return MakePassenger(PaymentTypes::Cash, f);
    }

    Player::BillPtr BillOf(int value) const { return money->AllBills().at(value); }

    // Searches by face value and returns the first match, or -1 when no pocket holds that
    // denomination. Several callers use the result directly as an index, so they may only ask for
    // values the bag has.
    int PocketIndex(int value) const {
        for (std::size_t i = 0; i < bag->pockets.size(); ++i)
            if (bag->pockets[i]->Bill()->Value() == value) return static_cast<int>(i);
        return -1;
    }

    // Talk to the passenger and press proceed: the handing stage starts.
    void StartServing(Passenger* p) {
        // The dialogue is opened through the passenger, and a frame passes so that the controller
        // is enabled before proceed is pressed.
        p->InitializeDialogue(true);
        world->StepFrames(1);
        // A failed ASSERT leaves only this helper. The calling test goes on, so it checks the
        // state it depends on itself, for example that the take button is shown.
        ASSERT_TRUE(d->isActiveAndEnabled());
        d->ProceedFromUIButton();
        world->StepFrames(2);
    }

    // Asks the state machine rather than the controller, so it says whether the player's mode has
    // changed, not whether the handing stage has started.
    bool InDialogue() const { return s.stateController->CurrentState() == Frame::States::DialogueState; }
    // Looks at the button's own active flag, not at its parents. A missing button counts as not
    // shown.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }
    // A missing label reads as "?" rather than as an empty text. The distinction matters in the
    // travel-pass test, where an empty label is the mark of a forgery.
    std::string Text(const engine::Ref<engine::Label>& l) const { return l ? l->text() : "?"; }
};

// ---- cash and change ---------------------------------------------------------------------------

TEST_F(Serving, ChangeByPocketButtonsIsCountedForEachPaymentAndDenominations) {
    // `giving` is the sum of the pressed pockets, and `green` tells whether it covers what is owed
    // at a price of 30. Paid 50, 20 is owed: two tens cover it, while a single ten leaves 10 owing
    // and the display red.
    struct Case {
        std::vector<int> paid;
        std::vector<int> change;  // pocket values pressed, in order
        int giving;
        bool green;
    };
    const Case cases[] = {
        {{50}, {10, 10}, 20, true},         // exact change
        {{50}, {10, 10, 10}, 30, true},     // more than owed is accepted
        {{50}, {10}, 10, false},            // still owed
        {{20, 10}, {}, 0, true},            // exact payment: nothing owed from the start
        {{100}, {50, 20}, 70, true},        // two denominations
        {{50, 1, 1}, {20, 1, 1}, 22, true}, // coins back
        {{100}, {20, 20, 20, 5, 5}, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paid " << c.paid.size() << " bills, giving " << c.giving);
        Build(30);
        Passenger* p = CashPayer(c.paid);
        int paid = 0;
        for (int v : c.paid) paid += v;
        StartServing(p);
        ASSERT_TRUE(Shown(hud->takeCashButton));
        const int bagBefore = money->TotalAmount();
        d->TakeCashViaButton();
        // The whole sum enters the bag and counts as earned at the moment it is taken, before any
        // change is given. For a fifty both rise by 50; the 20 of change is subtracted later,
        // pocket by pocket.
        EXPECT_EQ(money->TotalAmount(), bagBefore + paid);
        EXPECT_EQ(money->MoneyEarnedOnRoute(), paid);
        // The bag view opens some time after the take, so it can only be checked once that delay
        // has run out.
        world->StepSeconds(1.1f);
        EXPECT_TRUE(d->IsBagViewOn());
        EXPECT_EQ(Text(d->receivedChangeTMP), std::to_string(paid));
        // Despite its name, this label shows the ticket price. The change owed is in the
        // expected-change label: 100 paid shows 100, 30 and 70 in the three labels.
        EXPECT_EQ(Text(d->totalChangeTMP), "30");
        EXPECT_EQ(Text(d->expectedChangeTMP), std::to_string(paid - 30));
        for (int v : c.change) d->PaidChange(PocketIndex(v));
        EXPECT_EQ(Text(d->givingChangeTMP), std::to_string(c.giving));
        EXPECT_EQ(d->givingChangeTMP->color, c.green ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
        EXPECT_EQ(Shown(hud->giveCashButton), c.green);
        // Change comes out of the earnings as well as out of the bag. Paying 50 and giving back
        // three tens leaves 20 earned, less than the ticket costs: generous change is accepted, at
        // the player's expense.
        EXPECT_EQ(money->MoneyEarnedOnRoute(), paid - c.giving);
        EXPECT_EQ(money->TotalAmount(), bagBefore + paid - c.giving);
        // Pressing pockets does not settle the payment, even when the change is already enough.
        // The passenger counts as paid only after GiveChange.
        EXPECT_FALSE(p->HasPaid());
        // With change still owed the give button is hidden, so the case ends here with the
        // passenger unpaid.
        if (!c.green) continue;
        const int tickets = roll->Amount();
        // One call settles the payment, marks the change as given and hands over a ticket from the
        // roll. The passenger is then fully served, and the dialogue is over by the next frame.
        d->GiveChange();
        world->StepFrames(1);
        EXPECT_FALSE(InDialogue());
        EXPECT_TRUE(p->HasPaid());
        EXPECT_TRUE(p->GotTicket());
        EXPECT_TRUE(p->GotChange());
        EXPECT_TRUE(p->WasServed());
        EXPECT_EQ(roll->Amount(), tickets - 1);
        EXPECT_EQ(stats->TicketsIssued(), 1);
        EXPECT_EQ(stats->TicketsIssuedToScammers(), 0);
    }
}

TEST_F(Serving, AnEmptyPocketGivesNoChangeAndASpentBagCannotPayIt) {
    Build(30);
    Passenger* p = CashPayer({100});
    StartServing(p);
    d->TakeCashViaButton();
    world->StepSeconds(1.1f);
    // The bag is short of twenties: emptied first, it gives nothing more.
    const int twenty = PocketIndex(20);
    while (bag->pockets[static_cast<std::size_t>(twenty)]->Amount() > 0) bag->pockets[static_cast<std::size_t>(twenty)]->ReduceAmount(1);
    const int bagBefore = money->TotalAmount();
    const int earnedBefore = money->MoneyEarnedOnRoute();
    // A press on an empty pocket must leave everything as it was: nothing is being given, the
    // passenger still expects 100 - 30 = 70, and neither the bag nor the earnings move.
    d->PaidChange(twenty);
    EXPECT_EQ(d->MoneyGiving(), 0);
    EXPECT_EQ(p->ExpectedChange(), 70);
    EXPECT_EQ(money->TotalAmount(), bagBefore);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), earnedBefore);
    EXPECT_FALSE(d->GaveChange());
    EXPECT_FALSE(Shown(hud->giveCashButton));
    // A pocket worth more than the earnings cannot be pressed.
    money->AddMoneyEarned(-money->MoneyEarnedOnRoute() + 40);
    // The earnings have just been set to 40, and the pockets are asked to judge their buttons
    // again. The fifty is worth more than 40 and is blocked. The twenty is allowed although its
    // pocket was emptied above, so here the face value is weighed against the earnings, not the
    // stock.
    for (auto& pocket : bag->pockets) pocket->CheckUIButton();
    EXPECT_FALSE(bag->pockets[static_cast<std::size_t>(PocketIndex(50))]->billButton->interactable());
    EXPECT_TRUE(bag->pockets[static_cast<std::size_t>(PocketIndex(20))]->billButton->interactable());
}

TEST_F(Serving, BillsDraggedFromTheBagAreChangeNeverAPayment) {
    Build(30);
    Passenger* p = CashPayer({50});
    StartServing(p);
    const int start = money->TotalAmount();
    d->TakeCashViaButton();
    world->StepSeconds(1.1f);
    // A twenty taken from its pocket into the hand and released to the passenger.
    auto* twenty = bag->pockets[static_cast<std::size_t>(PocketIndex(20))].get();
    // The bill goes into the hand without being marked as the passenger's. That mark decides what
    // a release means: unmarked bills are change, marked ones are a payment.
    twenty->TakeOneBill();
    ASSERT_TRUE(hand->HoldingCash());
    EXPECT_FALSE(hand->IsCashFromPassenger());
    hand->ReleaseToDialogue();
    // Paid 50 at a price of 30, the passenger was owed 20, and the dragged twenty brings that to
    // 0. The earnings go from 50 to 30. `start` was read before the take, so the bag ends 50 - 20
    // = 30 above it.
    EXPECT_EQ(p->ExpectedChange(), 0);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 30);
    EXPECT_EQ(Text(d->givingChangeTMP), "20");
    EXPECT_EQ(d->givingChangeTMP->color, engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(p->HasPaid());
    EXPECT_EQ(money->TotalAmount(), start + 30);
    EXPECT_TRUE(Shown(hud->giveCashButton));
    // A second release of bag bills puts them back.
    twenty->TakeOneBill();
    // Nothing is owed any more, so the second twenty goes back into the bag. Counting it as change
    // would lower both the bag and the earnings by another 20.
    hand->ReleaseToDialogue();
    EXPECT_EQ(money->TotalAmount(), start + 30);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 30);
}

TEST_F(Serving, BagBillsReleasedToACashPayerThatHasNotPaidDoNotPayForIt) {
    Build(30);
    Passenger* p = CashPayer({50});
    StartServing(p);
    money->SetMaxBillsAmounts();
    const int start = money->TotalAmount();
    // Without paying, the player drags a fifty of the bag to the passenger.
    hand->AddCashToHand({BillOf(50)});
    // AddCashToHand only fills the hand, so the pocket is reduced separately to match a real drag
    // out of the bag.
    bag->pockets[static_cast<std::size_t>(PocketIndex(50))]->ReduceAmount(1);
    hand->ReleaseToDialogue();
    // The released fifty would cover the price, but it is not marked as coming from the passenger.
    // It therefore buys no ticket and adds nothing to the earnings.
    EXPECT_FALSE(p->HasPaid());
    EXPECT_FALSE(p->GotTicket());
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 0);
    EXPECT_EQ(money->TotalAmount(), start - 50);
    EXPECT_TRUE(InDialogue());
}

TEST_F(Serving, ThePassengersOwnBillsReleasedPayAndAnExactPaymentSettlesTheChange) {
    Build(30);
    Passenger* p = CashPayer({20, 10});
    StartServing(p);
    const int start = money->TotalAmount();
    hand->AddCashToHand({BillOf(20), BillOf(10)});
    // This mark turns the release into a payment; the same bills without it would be treated as
    // the bag's own.
    hand->SetIsCashFromPassenger(true);
    hand->ReleaseToDialogue();
    EXPECT_TRUE(p->HasPaid());
    // 20 + 10 is exactly the price, so no change is owed and the change counts as given at once,
    // with no call to GiveChange.
    EXPECT_TRUE(p->GotChange());
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 30);
    EXPECT_EQ(money->TotalAmount(), start + 30);
}

// ---- the ticket --------------------------------------------------------------------------------

TEST_F(Serving, TwoTakesFromTheRollInOneFrameCostOneTicketAndOneReleaseHandsOne) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    hand->AddPOSToHand();
    hand->ReleaseToDialogue();
    ASSERT_TRUE(p->HasPaid());
    // AddTickets takes a difference, so the current amount is subtracted to reach a chosen one:
    // from 10 on the roll, 5 - 10 = -5 leaves five.
    roll->AddTickets(5 - roll->Amount());
    roll->OnTaken();
    roll->OnTaken();
    // Both takes came without a frame between them, yet only one ticket left the roll and only one
    // is in the hand. Stepping a frame between the two calls would no longer test this.
    EXPECT_EQ(roll->Amount(), 4);
    EXPECT_EQ(Text(hand->ticketsValueTMP), "1");
    hand->ReleaseToDialogue();
    world->StepFrames(1);
    EXPECT_TRUE(p->GotTicket());
    // The ticket was deducted when it was taken, so handing it over must not deduct it again: the
    // roll stays at 4.
    EXPECT_EQ(roll->Amount(), 4);
    EXPECT_EQ(stats->TicketsIssued(), 1);
    EXPECT_FALSE(InDialogue());
}

TEST_F(Serving, TheLastTicketTakenIntoTheHandIsStillHandedOver) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    hand->AddPOSToHand();
    hand->ReleaseToDialogue();
    roll->AddTickets(1 - roll->Amount());
    roll->OnTaken();
    // The take has emptied the roll while its last ticket is in the hand. The hand-over must
    // therefore go by the hand; a check of the roll's amount would refuse a ticket the player is
    // holding.
    EXPECT_EQ(roll->Amount(), 0);
    hand->ReleaseToDialogue();
    EXPECT_TRUE(p->GotTicket());
}

TEST_F(Serving, AnEmptyRollOnTheButtonPathPausesAndTheTicketComesAtTheNextHandingStage) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::TravelPassCorrect, [] {
        auto f = std::make_shared<PassOf>();
        f->holder.paymentType = PaymentTypes::TravelPassCorrect;
        f->today = engine::DateTime(2026, 6, 1);
        return f;
    }());
    roll->AddTickets(-roll->Amount());
    StartServing(p);
    d->AcceptTravellPass();
    // Accepting the pass settles the payment even though the roll is empty. Only the ticket is
    // outstanding: the game pauses, and the passenger remains paid but without a ticket.
    EXPECT_TRUE(Menus::PauseMenu::IsPaused);
    EXPECT_TRUE(p->HasPaid());
    EXPECT_FALSE(p->GotTicket());
    Menus::PauseMenu::IsPaused = false;
    engine::Time::timeScale = 1.f;
    roll->AddTickets(3);
    // The talk is opened again with a passenger that has already paid. Proceed then hands over the
    // ticket at the start of the handing stage, without a second look at the pass, and the roll
    // goes from 3 to 2.
    p->InitializeDialogue(true);
    world->StepFrames(1);
    d->ProceedFromUIButton();
    world->StepFrames(1);
    EXPECT_TRUE(p->GotTicket());
    EXPECT_EQ(roll->Amount(), 2);
    EXPECT_FALSE(InDialogue());
}

// ---- the card ----------------------------------------------------------------------------------

TEST_F(Serving, TheSwipeChargesACardPayerOnceAndRefusesAnInvalidCardOrNoPayment) {
    // `charged` and `ticket` are what the swipe should bring about, and `stays` tells whether the
    // dialogue is still open afterwards. A refused card or a passenger without a payment keeps it
    // open, so the player can decide what to do next.
    struct Case {
        PaymentTypes type;
        bool charged;
        bool ticket;
        bool stays;
    };
    const Case cases[] = {{PaymentTypes::Card, true, true, false},
                          {PaymentTypes::CardInvalid, false, false, true},
                          {PaymentTypes::None, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Build(30);
        Passenger* p = MakePassenger(c.type, std::make_shared<CardOf>());
        StartServing(p);
        ASSERT_TRUE(Shown(hud->takeCardButton));
        const int start = money->TotalAmount();
        hud->ShowSwipeCardButton();
        // The swipe button and the bag view follow the take-card step with a short delay, so time
        // has to pass before either is checked.
        world->StepSeconds(0.3f);
        EXPECT_TRUE(Shown(hud->SwipeCardButton));
        EXPECT_TRUE(d->IsBagViewOn());
        d->SwipeCard();
        // The charge is not made inside SwipeCard itself but when the swipe has run its course,
        // hence the long wait before the money is compared.
        world->StepSeconds(2.2f);
        EXPECT_EQ(money->TotalAmount() - start, c.charged ? 30 : 0);
        EXPECT_EQ(money->MoneyEarnedOnRoute(), c.charged ? 30 : 0);
        EXPECT_EQ(p->GotTicket(), c.ticket);
        EXPECT_EQ(InDialogue(), c.stays);
        // The payment steps may stop the camera from turning. It must be free again after a
        // refusal as well as after a charge, or the player would be stuck facing a passenger who
        // cannot pay.
        EXPECT_TRUE(s.lookZone->canRotate);
        if (c.type == PaymentTypes::CardInvalid) {
            auto* card = dynamic_cast<Passengers::CardUnit*>(p->Item());
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(card->invalidCanvas->activeSelf());
        }
    }
}

TEST_F(Serving, TheTerminalDraggedToACardPayerChargesOnceAndASwipeAfterAddsNothing) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    const int start = money->TotalAmount();
    s.pos->InteractViaButton();
    ASSERT_TRUE(hand->HoldingPOS());
    hand->ReleaseToDialogue();
    EXPECT_TRUE(p->HasPaid());
    EXPECT_EQ(money->TotalAmount(), start + 30);
    // The button path on the same passenger charges nothing more and hands the ticket.
    d->ActionAfterSwipeCard();
    // The terminal has already charged this passenger, so the step that ends a swipe must see that
    // it has paid. The total stays at start + 30, and the call only hands over the missing ticket.
    EXPECT_EQ(money->TotalAmount(), start + 30);
    EXPECT_EQ(money->MoneyEarnedOnRoute(), 30);
    EXPECT_TRUE(p->GotTicket());
}

TEST_F(Serving, TheTerminalDraggedToAnInvalidCardShowsItsSignAndToNobodyPayingDoesNothing) {
    // The second type still holds out a card, because the factory makes one regardless. What stops
    // the charge is that the passenger has no payment.
    for (PaymentTypes type : {PaymentTypes::CardInvalid, PaymentTypes::None}) {
        Build(30);
        Passenger* p = MakePassenger(type, std::make_shared<CardOf>());
        StartServing(p);
        const int start = money->TotalAmount();
        hand->AddPOSToHand();
        hand->ReleaseToDialogue();
        EXPECT_FALSE(p->HasPaid());
        EXPECT_EQ(money->TotalAmount(), start);
        if (type == PaymentTypes::CardInvalid) {
            auto* card = dynamic_cast<Passengers::CardUnit*>(p->Item());
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(card->invalidCanvas->activeSelf());
        }
        EXPECT_TRUE(InDialogue());
    }
}

// ---- the travel pass ---------------------------------------------------------------------------

std::shared_ptr<PassOf> Pass(PaymentTypes type, Passengers::TravelPassLayout layout) {
    auto f = std::make_shared<PassOf>();
    // A second avatar is needed so that a forged pass can show a photo other than the holder's
    // avatar_a.
    f->filler.avatars = {"avatar_a", "avatar_b"};
    f->filler.fSexKey = "sex_female";
    f->filler.mSexKey = "sex_male";
    f->filler.adultAgeKey = "age_adult";
    f->filler.humanTypeKey = "type_human";
    f->holder.fullName = "Ada Lovelace";
    f->holder.dateOfBirth = engine::DateTime(1990, 3, 4);
    f->holder.avatarPhoto = "avatar_a";
    f->holder.paymentType = type;
    // Set for genuine passes too. It takes effect only together with the incorrect payment type:
    // then every checked field except the name is forged, while a correct pass stays genuine.
    f->holder.wholeTravelPassFalsified = true;
    f->holder.sex = Passengers::Sex::Female;
    f->holder.ageGroup = Passengers::AgeGroups::Adult;
    f->holder.passengerType = Passengers::PassengerTypes::Human;
    f->holder.layout = layout;
    f->today = engine::DateTime(2026, 6, 1);
    return f;
}

TEST_F(Serving, TheRoutesPassLayoutShowsEveryFieldAndAForgedPassShowsEachForgery) {
    using L = Passengers::TravelPassLayout;
    for (L layout : {L::Regular, L::Extended, L::Space}) {
        for (PaymentTypes type : {PaymentTypes::TravelPassCorrect, PaymentTypes::TravelPassIncorrect}) {
            SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(layout) << " type " << static_cast<int>(type));
            Build(30);
            // At most one flag is set, and with neither the route uses the regular layout. The
            // route must reach the crowd before the serving starts, because the dialogue chooses
            // the layout when the pass is shown.
            auto route = std::make_shared<Routes::Route>();
            route->isTravelPassExtended = layout == L::Extended;
            route->isTravelPassSpace = layout == L::Space;
            crowd->route = route;
            Passenger* p = MakePassenger(type, Pass(type, layout));
            StartServing(p);
            // No take button is involved here: the pass is already in the hand once proceed has
            // been pressed.
            ASSERT_TRUE(hand->HoldingTravelPass());
            EXPECT_TRUE(p->ShowedTravelPass());
            EXPECT_TRUE(d->currentDateIndicator->activeSelf());
            EXPECT_EQ(Text(d->currentDateTMP), "01/06/2026");
            EXPECT_EQ(hand->travelPassObj->activeSelf(), layout == L::Regular);
            EXPECT_EQ(hand->travelPassExtendedObj->activeSelf(), layout == L::Extended);
            EXPECT_EQ(hand->travelPassSpaceObj->activeSelf(), layout == L::Space);
            const bool forged = type == PaymentTypes::TravelPassIncorrect;
            engine::Ref<engine::Label> name = layout == L::Regular    ? hand->travelPassNameTMP
                                              : layout == L::Extended ? hand->travelPassExtendedNameTMP
                                                                      : hand->travelPassSpaceNameTMP;
            engine::Ref<engine::Label> exp = layout == L::Regular    ? hand->travelPassExpTMP
                                             : layout == L::Extended ? hand->travelPassExtendedExpTMP
                                                                     : hand->travelPassSpaceExpTMP;
            engine::Ref<engine::Image> photo = layout == L::Regular    ? hand->travelPassPhotoImage
                                               : layout == L::Extended ? hand->travelPassExtendedPhotoImage
                                                                       : hand->travelPassSpacePhotoImage;
            // The holder's name is right even on a forged pass, so the player has to find the
            // forgery in the photo, the expiry date or the labels.
            EXPECT_EQ(Text(name), "Ada Lovelace");
            // The forged photo is not the holder's; the forged expiry lies before today.
            EXPECT_EQ(photo->sprite == "avatar_a", !forged);
            const std::string e = Text(exp);
            // The fixed length of dd/mm/yyyy is checked first because the next line cuts the text
            // by position: "01/06/2026" gives 1 from offset 0, 6 from offset 3 and 2026 from
            // offset 6.
            ASSERT_EQ(e.size(), 10u);
            const int y = std::stoi(e.substr(6)), m = std::stoi(e.substr(3, 2)), dd = std::stoi(e.substr(0, 2));
            // The comparison is strict, so a pass that expires today is still valid and only an
            // earlier date marks a forgery.
            EXPECT_EQ(engine::DateTime(y, m, dd).ticks() < engine::DateTime(2026, 6, 1).ticks(), forged);
            // A false label is an empty one.
            if (layout == L::Extended) {
                EXPECT_EQ(Text(hand->travelPassExtendedSexLocalizeEvent).empty(), forged);
                EXPECT_EQ(Text(hand->travelPassExtendedAgeGroupLocalizeEvent).empty(), forged);
            }
            if (layout == L::Space) {
                EXPECT_EQ(Text(hand->travelPassSpacePassengerTyoeLocalizeEvent).empty(), forged);
            }

            // Accepted, a forged pass still gets a ticket but earns nothing and counts a scammer.
            const int start = money->TotalAmount();
            world->StepSeconds(1.1f);
            d->AcceptTravellPass();
            EXPECT_TRUE(p->GotTicket());
            EXPECT_EQ(money->TotalAmount() - start, forged ? 0 : 30);
            EXPECT_EQ(stats->TicketsIssuedToScammers(), forged ? 1 : 0);
            // A forged pass gets its ticket without the passenger ever counting as paid, so having
            // a ticket does not imply having paid.
            EXPECT_EQ(p->HasPaid(), !forged);
        }
    }
}

TEST_F(Serving, ADeniedPassLeavesTheHolderWithoutATicket) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::TravelPassCorrect,
                                 Pass(PaymentTypes::TravelPassCorrect, Passengers::TravelPassLayout::Regular));
    StartServing(p);
    const int start = money->TotalAmount();
    // A denial ends the dialogue by the next frame. No money moves, and the camera must be free to
    // turn again afterwards, although the payment never completed.
    d->DeniedTravellPass();
    world->StepFrames(1);
    EXPECT_FALSE(p->GotTicket());
    EXPECT_FALSE(InDialogue());
    EXPECT_EQ(money->TotalAmount(), start);
    EXPECT_TRUE(s.lookZone->canRotate);
}

TEST_F(Serving, AReleasedPassLiesAtTheSidePeeksUnderTheCursorAndIsTakenBack) {
    Build(30);
    auto route = std::make_shared<Routes::Route>();
    route->isTravelPassExtended = true;
    crowd->route = route;
    Passenger* p = MakePassenger(PaymentTypes::TravelPassCorrect,
                                 Pass(PaymentTypes::TravelPassCorrect, Passengers::TravelPassLayout::Extended));
    StartServing(p);
    ASSERT_TRUE(hand->HoldingTravelPass());
    // Releasing a pass does not give it back. It stays visible at the side in the route's layout,
    // the date indicator goes away, and the pass can be taken up again until the dialogue ends.
    hand->ReleaseToDialogue();
    EXPECT_TRUE(d->IsTravelPassIdle());
    EXPECT_TRUE(hand->travelPassExtendedObj->activeSelf());
    EXPECT_FALSE(hand->travelPassObj->activeSelf());
    EXPECT_FALSE(d->currentDateIndicator->activeSelf());
    // The cursor over the pass makes it peek; away from it, it stops.
    auto* rect = d->travelPassExtendedRectTransform->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    world->StepFrames(1);
    const engine::Vector3 at = d->travelPassExtendedRectTransform->position();
    const engine::Vector2 size = rect->rect().size();
    // Half the size is added to the rectangle's position to put the cursor well inside it: a
    // position of (100, 50) and a size of 200 by 80 would give (200, 90).
    hand->SetPosition(engine::Vector2(at.x, at.y) + engine::Vector2(size.x * 0.5f, size.y * 0.5f));
    world->StepFrames(1);
    // The parameter name must match the animator's spelling exactly. It is updated during a frame,
    // so the cursor has to be moved before the frame is stepped.
    EXPECT_TRUE(hand->travelPassExtendedAnimator->GetBool("PeakLeft"));
    d->TakeIdleTravelPass();
    EXPECT_FALSE(d->IsTravelPassIdle());
    EXPECT_TRUE(hand->HoldingTravelPass());
    EXPECT_TRUE(d->currentDateIndicator->activeSelf());
    hand->SetPosition(engine::Vector2(5.f, 5.f));
    world->StepFrames(1);
    EXPECT_FALSE(hand->travelPassExtendedAnimator->GetBool("PeakLeft"));
    // Leaving the dialogue hides the pass.
    d->CancelInteractionFromUIButton();
    world->StepFrames(1);
    EXPECT_FALSE(hand->travelPassExtendedObj->activeSelf());
}

// ---- late steps and the fight ------------------------------------------------------------------

TEST_F(Serving, ADialogueEndedBeforeTheCashStepsComeBackLeavesThePlayerFree) {
    Build(30);
    Passenger* p = CashPayer({50});
    StartServing(p);
    d->TakeCashViaButton();
    // An inspector's check ends the dialogue within the second.
    world->StepSeconds(0.4f);
    // The dialogue ends 0.4 s after the take, while its delayed steps are still outstanding. The
    // further 1.2 s carry the clock past the moment they would have run; none may open the bag,
    // hide the joystick or lock the camera of a player who has already left.
    crowd->ActivateRegularState(true);
    world->StepSeconds(1.2f);
    EXPECT_FALSE(d->isActiveAndEnabled());
    EXPECT_TRUE(s.joystick->gameObject().activeSelf());
    EXPECT_TRUE(s.lookZone->canRotate);
    EXPECT_FALSE(d->IsBagViewOn());
    ASSERT_NE(bag->billsUI.get(), nullptr);
    EXPECT_FALSE(bag->billsUI->activeSelf());
    for (auto& pocket : bag->pockets) EXPECT_FALSE(pocket->col->enabled());
    EXPECT_FALSE(hud->ticketImage->gameObject().activeSelf());
}

TEST_F(Serving, ADialogueEndedBeforeTheCardStepComesBackStaysEnded) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    hud->ShowSwipeCardButton();
    crowd->ActivateRegularState(true);
    // Longer than the 0.3 s after which the swipe button and the bag view are expected in a
    // running dialogue, so a delayed step that ignored the end would show up here.
    world->StepSeconds(0.5f);
    EXPECT_FALSE(d->IsBagViewOn());
    EXPECT_TRUE(s.lookZone->canRotate);
    EXPECT_FALSE(Shown(hud->SwipeCardButton));
}

TEST_F(Serving, AFightablePassengerIsFoughtOnProceedAndAPaidSkipLetsItBeServed) {
    Build(30);
    Passenger* p = CashPayer({50});
    auto* fight = p->gameObject().AddComponent<Passengers::PassengerFight>();
    p->fightController = fight;
    fight->SetReadyToFight();
    ASSERT_TRUE(fight->ReadyToFight());
    p->InitializeDialogue(true);
    world->StepFrames(1);
    d->ProceedFromUIButton();
    // Asserted rather than expected, because the next line reads the first entry. The passenger
    // was ready to fight, so proceed started the fight and not the handing stage.
    ASSERT_EQ(crowd->fights.size(), 1u);
    EXPECT_EQ(crowd->fights[0], p);
    EXPECT_FALSE(d->IsHandingStage());
    // With the skip paid the passenger is served instead.
    money->SetMaxBillsAmounts();
    const int before = money->TotalAmount();
    // Paying the price takes it from the bag and clears the passenger's readiness to fight. That
    // is what makes the next proceed start the handing stage without adding a second fight.
    d->SkipFight();
    world->StepFrames(1);
    EXPECT_EQ(money->TotalAmount(), before - d->skipFightPrice);
    EXPECT_FALSE(fight->ReadyToFight());
    d->ProceedFromUIButton();
    EXPECT_TRUE(d->IsHandingStage());
    EXPECT_EQ(crowd->fights.size(), 1u);
}

TEST_F(Serving, TheFightInputMarksAPassengerFirstAndStartsTheFightWhenReady) {
    Build(30);
    Passenger* p = CashPayer({50});
    auto* fight = p->gameObject().AddComponent<Passengers::PassengerFight>();
    p->fightController = fight;
    world->StepFrames(1);
    // Not aggressive of its own.
    fight->UnsetReadyToFight();
    p->InitializeDialogue(true);
    world->StepFrames(1);
    d->Fight();
    world->StepFrames(2);
    // The first Fight on a calm passenger only makes it ready, and the dialogue goes on. The
    // second call finds it ready and starts the fight, so it takes two presses in all.
    EXPECT_TRUE(fight->ReadyToFight());
    EXPECT_TRUE(InDialogue());
    EXPECT_TRUE(crowd->fights.empty());
    d->Fight();
    EXPECT_EQ(crowd->fights.size(), 1u);
    // A passenger that may not be fought is served on proceed.
    Build(30);
    Passenger* q = CashPayer({50});
    auto* f2 = q->gameObject().AddComponent<Passengers::PassengerFight>();
    q->fightController = f2;
    f2->SetReadyToFight();
    // The ban outweighs the readiness set just above: proceed serves this passenger even though it
    // is ready to fight.
    q->SetCantBeFought(true);
    StartServing(q);
    EXPECT_TRUE(crowd->fights.empty());
    EXPECT_TRUE(d->IsHandingStage());
}

TEST_F(Serving, ASkipWithTooLittleInTheBagOnlyFlashesThePrice) {
    Build(30);
    Passenger* p = CashPayer({50});
    auto* fight = p->gameObject().AddComponent<Passengers::PassengerFight>();
    p->fightController = fight;
    fight->SetReadyToFight();
    p->InitializeDialogue(true);
    world->StepFrames(1);
    // Leaves 10 less than the skip costs; with the default price of 50 that is 40 in the bag.
    money->DeductAmountFromBag(money->TotalAmount() - (d->skipFightPrice - 10));
    const int before = money->TotalAmount();
    // Makes sure the deduction really left too little. Otherwise the skip would simply be paid,
    // and the checks on the flash would test nothing.
    ASSERT_LT(before, d->skipFightPrice);
    d->SkipFight();
    world->StepSeconds(0.1f);
    // The price is still off its normal white 0.1 s after the refused skip and is white again by
    // 0.6 s. The flash is the only effect: the bag is untouched and the passenger stays ready to
    // fight.
    EXPECT_NE(d->skipFightPriceTMP->color, engine::Color(1, 1, 1, 1));
    world->StepSeconds(0.5f);
    EXPECT_EQ(d->skipFightPriceTMP->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(money->TotalAmount(), before);
    EXPECT_TRUE(fight->ReadyToFight());
}

TEST_F(Serving, ReleasingAnEmptyHandAsksThePassengerWhetherItIsDone) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    hand->AddPOSToHand();
    hand->ReleaseToDialogue();
    roll->OnTaken();
    // The card was charged before and no change is due, so this ticket is the last thing missing.
    // The passenger then counts as served, and the dialogue closes without a cancel from the
    // player.
    hand->ReleaseToDialogue();
    world->StepFrames(1);
    // Served in full, the passenger ended the dialogue itself.
    EXPECT_FALSE(InDialogue());
    EXPECT_TRUE(p->WasServed());
}

TEST_F(Serving, TheHandHoldsOneKindAtATimeAndAddsBillsUp) {
    Build(30);
    hand->SetEnabled(true);
    hand->AddCashToHand({BillOf(10)});
    hand->AddCashToHand({BillOf(20), BillOf(5)});
    // Bills from separate calls add up in the hand: 10 + 20 + 5 = 35. While it holds cash it takes
    // more cash but neither tickets nor a pass, until ClearHand empties it.
    EXPECT_EQ(Text(hand->billsValueTMP), "35");
    EXPECT_TRUE(hand->CanHoldCash());
    EXPECT_FALSE(hand->CanHoldTickets());
    EXPECT_FALSE(hand->CanHoldTravelPass());
    hand->ClearHand();
    EXPECT_TRUE(hand->CanHoldTravelPass());
    // Pushed past the screen's edge, the cursor stays on it.
    hand->SetPosition(engine::Vector2(-50.f, 1e6f));
    // Each coordinate is limited on its own: -50 becomes 0, and the far too large height becomes
    // the screen's height.
    EXPECT_EQ(hand->Position().x, 0.f);
    EXPECT_EQ(hand->Position().y, static_cast<float>(engine::Screen::height()));
}

}  // namespace

namespace {

TEST_F(Serving, ATouchOnTheRollLiftedOverThePassengerHandsExactlyOneTicket) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    hand->AddPOSToHand();
    hand->ReleaseToDialogue();
    ASSERT_TRUE(p->HasPaid());
    // The roll in view, a metre ahead of the conductor.
    engine::Transform& eye = s.camera->transform();
    // The picking goes through the camera and the roll's collider, so the roll is placed in view
    // and its collider switched on before its screen position is worked out.
    roll->transform().SetPosition(eye.position() + eye.forward() * 1.f);
    roll->TurnOnCollider();
    world->StepFrames(1);
    const int before = roll->Amount();
    const engine::Vector3 at = s.camera->WorldToScreenPoint(roll->transform().position());
    engine::InputFeed::TouchDown(1, engine::Vector2(at.x, at.y));
    world->StepFrames(1);
    world->StepFrames(1);
    EXPECT_TRUE(hand->HoldingTicket());
    // The touch itself takes the ticket off the roll, while the passenger gets it only when the
    // finger is lifted. The count must therefore stay at one less through the drag and the
    // release.
    EXPECT_EQ(roll->Amount(), before - 1);
    EXPECT_FALSE(p->GotTicket());
    // Dragged over to the passenger and lifted there.
    engine::InputFeed::TouchMove(1, engine::Vector2(at.x + 200.f, at.y + 150.f));
    world->StepFrames(1);
    engine::InputFeed::TouchUp(1, engine::Vector2(at.x + 200.f, at.y + 150.f));
    world->StepFrames(2);
    EXPECT_TRUE(p->GotTicket());
    EXPECT_EQ(roll->Amount(), before - 1);
    EXPECT_EQ(stats->TicketsIssued(), 1);
}

TEST_F(Serving, APressTakesFromTheTakeableUnderTheCursorOnly) {
    Build(30);
    Passenger* p = MakePassenger(PaymentTypes::Card, std::make_shared<CardOf>());
    StartServing(p);
    // The roll and the terminal side by side in view.
    engine::Transform& eye = s.camera->transform();
    // The two items stand 0.6 apart at the same distance, so the press on the terminal does not
    // also cover the roll. Both colliders are on, which leaves the cursor position alone to decide
    // between them.
    roll->transform().SetPosition(eye.position() + eye.forward() * 1.f - eye.right() * 0.3f);
    s.pos->transform().SetPosition(eye.position() + eye.forward() * 1.f + eye.right() * 0.3f);
    roll->TurnOnCollider();
    s.pos->TurnOnCollider();
    world->StepFrames(1);
    const int tickets = roll->Amount();
    const engine::Vector3 at = s.camera->WorldToScreenPoint(s.pos->transform().position());
    hand->SetPosition(engine::Vector2(at.x, at.y));
    engine::InputFeed::PressMouse(engine::MouseButton::Left);
    world->StepFrames(1);
    EXPECT_TRUE(hand->HoldingPOS());
    EXPECT_FALSE(hand->HoldingTicket());
    EXPECT_EQ(roll->Amount(), tickets);
    // Letting go of the button releases the terminal to the passenger, which charges the card; no
    // separate call to ReleaseToDialogue is needed.
    engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
    world->StepFrames(1);
    EXPECT_TRUE(p->HasPaid());
    // A press over nothing takes nothing.
    hand->SetPosition(engine::Vector2(5.f, 5.f));
    engine::InputFeed::PressMouse(engine::MouseButton::Left);
    world->StepFrames(1);
    // The terminal left the hand with the previous release, and a press over an empty corner must
    // not pick up anything new.
    EXPECT_FALSE(hand->HoldingAnything());
    engine::InputFeed::ReleaseMouse(engine::MouseButton::Left);
    world->StepFrames(1);
}

}  // namespace
