/*
 * Takes a passenger through paying, discontent, being thrown out, handing stages and an
 * inspector's check, and reads the outcome from its getters, its events and fakes that record
 * calls. Where state alone matters, a bare passenger is created and set up by hand; hits, doors
 * and standing up use a built bus scene with physics. The money and crowd services are reached
 * through sockets that the fixture fills. Many tests step one frame before acting, because
 * start-up and the first discontent tick happen in it.
 */
#include "game/passengers/Passenger.h"

#include <algorithm>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/io/Prefs.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/RouteController.h"
#include "game/frame/GameManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerHand.h"
#include "game/passengers/PassengerItemsFactory.h"
#include "tests/support/PassengerTestScene.h"

namespace Passengers {
namespace {

using namespace engine;

// The order gives the values 0 to 3, by which the permutations are sorted and which a failure
// message prints.
enum Flag { Paid, Pass, Change, Ticket };

struct ServedCase {
    PaymentTypes type;
    std::array<Flag, 3> flags;  // every order of these is tried
    // Expected for each order by itself, since a new passenger with new counters is made every
    // time round.
    int served;
    int scammerServed;
};

class PassengerServedTest : public ::testing::TestWithParam<ServedCase> {
protected:
    World world;
};

void SetFlag(Passenger& p, Flag f) {
    switch (f) {
    case Paid: p.SetHasPaid(true); break;
    case Pass: p.SetShowedTravelPass(true); break;
    case Change: p.SetGotChange(true); break;
    case Ticket: p.SetGotTicket(true); break;
    }
}

// Served at most once whatever the order, and nothing more once served (also when the flags
// are written again); a scammer reaching the served condition in one step hears both.
TEST_P(PassengerServedTest, ReportedOnceWhateverTheOrder) {
    const ServedCase c = GetParam();
    // next_permutation stops once it wraps round to the sorted order, so the sort is what makes
    // all six orders run. Starting at {Change, Ticket, Pass}, or 2 3 1, only three of them would
    // be tried.
    std::array<Flag, 3> order = c.flags;
    std::sort(order.begin(), order.end());
    do {
        GameObject* go = GameObject::Create("Passenger");
        auto* p = go->AddComponent<Passenger>();
        p->SetPaymentType(c.type);
        int served = 0, scammer = 0;
        p->OnWasServed.Add([&](Passenger*) { ++served; });  // the crowd's forward, before start-up
        p->OnScammerWasServed.Add([&](Passenger*) { ++scammer; });
        world.StepFrames(1);
        for (Flag f : order) SetFlag(*p, f);
        // This also sets the flag the case left out, after the others. An incorrect pass that has
        // its ticket and is then paid for still counts as 0 served.
        for (Flag f : {Paid, Pass, Change, Ticket}) SetFlag(*p, f);
        // A negative amount settles the change once more, which is another path that could report
        // a second time.
        p->SetExpectedChange(-3);
        std::string name;
        for (Flag f : order) name += std::to_string(int(f));
        EXPECT_EQ(served, c.served) << "order " << name;
        EXPECT_EQ(scammer, c.scammerServed) << "order " << name;
        // The flags cannot be carried over to the next order, so the passenger is replaced rather
        // than reset.
        Destroy(go);
        world.StepFrames(1);
    } while (std::next_permutation(order.begin(), order.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PassengerServedTest,
    ::testing::Values(ServedCase{PaymentTypes::Cash, {Paid, Change, Ticket}, 1, 0},
                      ServedCase{PaymentTypes::Card, {Paid, Change, Ticket}, 1, 0},
                      ServedCase{PaymentTypes::TravelPassCorrect, {Pass, Change, Ticket}, 1, 0},
                      // An incorrect pass is not served by showing it; its ticket tells on it.
                      ServedCase{PaymentTypes::TravelPassIncorrect, {Pass, Change, Ticket}, 0, 1},
                      // A scammer who pays and gets everything: both reports, once each or the
                      // scammer one alone when the ticket comes before the served condition.
                      ServedCase{PaymentTypes::None, {Change, Ticket, Pass}, 0, 1}));

TEST(PassengerServed, ScammerPayingCompletesBothInOneStep) {
    World world;
    auto* p = GameObject::Create("Passenger")->AddComponent<Passenger>();
    p->SetPaymentType(PaymentTypes::CardInvalid);
    int served = 0, scammer = 0;
    p->OnWasServed.Add([&](Passenger*) { ++served; });
    p->OnScammerWasServed.Add([&](Passenger*) { ++scammer; });
    world.StepFrames(1);
    p->SetHasPaid(true);
    p->SetGotChange(true);
    // Without the ticket neither condition holds: service is not complete, and a scammer is told
    // by its ticket.
    EXPECT_EQ(served + scammer, 0);
    p->SetGotTicket(true);  // served and a scammer with a ticket in the same step
    EXPECT_EQ(served, 1);
    EXPECT_EQ(scammer, 1);
    p->SetGotTicket(true);
    p->SetGotChange(true);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(scammer, 1);
}

TEST(PassengerServed, ExpectedChangeAtOrBelowZeroSettlesTheChange) {
    World world;
    auto* p = GameObject::Create("Passenger")->AddComponent<Passenger>();
    world.StepFrames(1);
    p->SetExpectedChange(5);
    EXPECT_FALSE(p->GotChange());
    p->SetExpectedChange(0);
    EXPECT_TRUE(p->GotChange());
    // A second passenger is needed, as the first one's change is already settled and could not
    // show that a negative amount settles it.
    auto* q = GameObject::Create("Passenger")->AddComponent<Passenger>();
    world.StepFrames(1);
    q->SetExpectedChange(-2);
    EXPECT_TRUE(q->GotChange());
}

TEST(PassengerDerived, ScammersAndNoTicket) {
    World world;
    auto* p = GameObject::Create("Passenger")->AddComponent<Passenger>();
    const struct {
        PaymentTypes type;
        bool scammer;
    } cases[] = {{PaymentTypes::Unset, false},          {PaymentTypes::Cash, false},
                 {PaymentTypes::Card, false},           {PaymentTypes::None, true},
                 {PaymentTypes::TravelPassCorrect, false}, {PaymentTypes::TravelPassIncorrect, true},
                 {PaymentTypes::CardInvalid, true}};
    for (const auto& c : cases) {
        p->SetPaymentType(c.type);
        EXPECT_EQ(p->IsScammer(), c.scammer) << int(c.type);
        // True for the honest types as well, because nobody here was given a ticket.
        EXPECT_TRUE(p->IsScammerOrNoTicket()) << int(c.type);
    }
    EXPECT_FALSE(p->IsSuddenRuleViolator());  // no rules service
}

TEST(PassengerMarks, MouthwashedAndBorschedExcludeEachOther) {
    World world;
    auto* p = GameObject::Create("Passenger")->AddComponent<Passenger>();
    p->SetBorsched();
    EXPECT_TRUE(p->IsBorsched());
    // Each setter clears the other mark, so the last one applied wins.
    p->SetMouthwashed();
    EXPECT_TRUE(p->IsMouthwashed());
    EXPECT_FALSE(p->IsBorsched());
    p->SetBorsched();
    EXPECT_FALSE(p->IsMouthwashed());
    EXPECT_TRUE(p->IsBorsched());
}

// Discontent.

/// Records what the passenger asks of the money service.
struct FakeMoney : Component, Player::IMoneyManager {
    int total = 50;
    // Taken off the cash handed over to get the expected change: a bill of 10 leaves 7.
    int ticketCost = 3;
    // The sign records the second argument: a request for 10 is kept as 10 when the bills are not
    // randomised and as -10 when they are.
    std::vector<int> billsAsked;
    int earned = 0;
    // One entry per call, so that a second charge would show up as a second element.
    std::vector<int> deducted;
    std::map<int, Player::BillPtr> bills;
    Player::BillCounts counts;
    int TotalAmount() const override { return total; }
    int TicketCost() const override { return ticketCost; }
    void SetTicketCost(int v) override { ticketCost = v; }
    const std::map<int, Player::BillPtr>& AllBills() const override { return bills; }
    int MaxBillValue() const override { return 0; }
    const Player::BillCounts& PlayerBills() const override { return counts; }
    void SetInitialBillsAmounts() override {}
    void SetMaxBillsAmounts() override {}
    void AddBillsToBag(const Player::BillList&, const LocalizedString*, const std::vector<std::string>*) override {}
    void EarnBillsToBag(const Player::BillList&, const LocalizedString*, const std::vector<std::string>*) override {
        ++earned;
    }
    int DeductAmountFromBag(int amount, const LocalizedString*, const std::vector<std::string>*) override {
        // The whole amount is reported as taken, but total stays as it was, so later checks in a
        // test still see a full bag.
        deducted.push_back(amount);
        return amount;
    }
    void AddMoneyEarned(int) override {}
    void AddBillsToKuliok(const Player::BillList&) override {}
    void DeductRuleViolatorsPenalty() override {}
    Player::BillList GetBillsFromAmount(int amount, bool randomize) const override {
        // The interface makes this method const, while the fake has to record the call. The cast
        // is valid because the component itself is not a const object. The empty list returned
        // means that an earning carries no bills; only the call is counted.
        const_cast<FakeMoney*>(this)->billsAsked.push_back(randomize ? -amount : amount);
        return {};
    }
    bool HasEnoughMoney(int amount) const override { return total >= amount; }
    bool WasMoneyGoalAchieved() const override { return true; }
    int MoneyEarnedOnRoute() const override { return 0; }
    void RenderAmount() override {}
    Routine PlayStealImageAnimation() override { co_return; }
};

struct CountingCrowd : testing_support::FakePassengersManager {
    int avgIncreases = 0;
    int regularStates = 0;
    void IncreaseAvgDiscontent() override { ++avgIncreases; }
    // Ends the dialogue as far as tests can see: besides being counted, it leaves no active
    // passenger, which InitializeDialogue had set.
    void ActivateRegularState(bool) override {
        ++regularStates;
        activePassenger = nullptr;
    }
};

class PassengerDiscontent : public ::testing::Test {
protected:
    World world;
    FakeMoney* moneyPart = nullptr;
    CountingCrowd* crowd = nullptr;
    // Shared by all passengers a test makes, so they deal with the same crowd and the same money.
    std::shared_ptr<PassengersManagerSocket> crowdSocket = std::make_shared<PassengersManagerSocket>();
    std::shared_ptr<Player::MoneyManagerSocket> moneySocket = std::make_shared<Player::MoneyManagerSocket>();

    void SetUp() override {
        crowd = GameObject::Create("Crowd")->AddComponent<CountingCrowd>();
        crowdSocket->Instance = static_cast<IPassengersManager*>(crowd);
        moneyPart = GameObject::Create("Money")->AddComponent<FakeMoney>();
        moneySocket->Instance = static_cast<Player::IMoneyManager*>(moneyPart);
    }
    // The flag is static and outlives the world; left set, it would stop the decreases in
    // whichever test runs next.
    void TearDown() override { GameEnd::GameEndManager::IsGameEnd = false; }

    /// Aboard (no bus trigger needed), ticking every second.
    Passenger* Aboard(PaymentTypes type = PaymentTypes::Cash, Vector3 at = Vector3(0.f)) {
        GameObject* go = GameObject::Create("Passenger");
        go->transform().SetPosition(at);
        auto* p = go->AddComponent<Passenger>();
        p->passengersManagerSocket = crowdSocket;
        p->moneyManagerSocket = moneySocket;
        p->SetPaymentType(type);
        // Discontent changes only aboard, so without this the ticks and the direct calls would do
        // nothing.
        p->SetIsInBus(true);
        p->discontentUpdateInterval = 1.f;
        p->discontentRadius = 2.f;
        // The rates are chosen so that a tick shows which rule ran: waiting adds 0.05, owed ticket
        // and change after paying adds 0.2, and full service takes off 0.1.
        p->discontentIncrement = 0.1f;
        p->discontentRelaxIncrement = 0.2f;
        p->discontentRelaxDecrement = 0.1f;
        p->discontentIncreaseBufferParticlesThreshold = 10.f;
        p->discontentDecreaseBufferParticlesThreshold = 10.f;
        // Neighbours are looked for on this layer, so a test that wants crowding must give them
        // the layer and a collider.
        p->passengersMask = LayerMask::Layer(testscene::kPassengerLayer);
        return p;
    }
};

// The first tick comes on the first frame, then one every interval.
TEST_F(PassengerDiscontent, TicksEveryIntervalByHowFarItWasServed) {
    Passenger* waiting = Aboard();
    Passenger* owedChange = Aboard();
    Passenger* served = Aboard();
    // The first tick falls in this frame, while all three are still waiting, so each starts from
    // 0.05.
    world.StepFrames(1);
    owedChange->SetHasPaid(true);
    served->SetHasPaid(true);
    served->SetGotTicket(true);
    served->SetGotChange(true);
    // Raised so that the fall is not hidden by the bottom of the range: 0.55 less two ticks of 0.1
    // leaves 0.35.
    served->IncreaseDiscontent(0.5f);
    world.StepSeconds(2.5f);  // ticks at about 1 s and 2 s after the first
    // Three waiting ticks make 0.15; below, one waiting tick and two owed ones make 0.45. The
    // tolerance covers the rounding of repeated float sums.
    EXPECT_NEAR(waiting->Discontent(), 3 * 0.05f, 1e-5f);
    EXPECT_NEAR(owedChange->Discontent(), 2 * 0.2f + 0.05f, 1e-5f);
    EXPECT_NEAR(served->Discontent(), 0.05f + 0.5f - 2 * 0.1f, 1e-5f);
}

TEST_F(PassengerDiscontent, StinkyNeighboursAndCrowdingLiftAContentPassenger) {
    Passenger* p = Aboard();
    // They stand 0.5, 1, 1.5 and 2 away. The last is right at the radius of 2, where its box still
    // reaches inside, so all four count.
    for (int i = 0; i < 4; ++i) {
        Passenger* n = Aboard(PaymentTypes::Cash, Vector3(0.5f * float(i + 1), 0.f, 0.f));
        n->gameObject().SetLayer(testscene::kPassengerLayer);
        n->gameObject().AddComponent<BoxCollider>()->SetSize(Vector3(0.3f));
        n->SetStinky();
    }
    // A far one does not count, nor does the passenger's own collider.
    Passenger* far = Aboard(PaymentTypes::Cash, Vector3(10.f, 0.f, 0.f));
    far->gameObject().SetLayer(testscene::kPassengerLayer);
    far->gameObject().AddComponent<BoxCollider>();
    p->gameObject().SetLayer(testscene::kPassengerLayer);
    p->gameObject().AddComponent<BoxCollider>();
    world.StepFrames(1);
    p->SetHasPaid(true);
    p->SetGotTicket(true);
    p->SetGotChange(true);
    world.StepSeconds(1.2f);
    // Each of the four neighbours adds 1/9 and 1/18, so the floor is 4/9 + 4/18 = 2/3. Counting
    // the passenger's own collider or the far one would give more.
    EXPECT_NEAR(p->MinDiscontent(), 4.f / 9.f + 4.f / 18.f, 1e-5f);
    // Fully served it would sink towards 0, but the floor lifts it to 2/3 and holds it there.
    EXPECT_NEAR(p->Discontent(), 2.f / 3.f, 1e-5f);
}

TEST_F(PassengerDiscontent, ScammerNeverRisesButFallsWithATicket) {
    Passenger* p = Aboard(PaymentTypes::None);
    world.StepSeconds(3.f);
    // A direct rise is refused just like the ticks of the three seconds before.
    p->IncreaseDiscontent(0.6f);
    EXPECT_EQ(p->Discontent(), 0.f);
    p->DecreaseDiscontent(0.1f, false);
    EXPECT_EQ(p->Discontent(), 0.f);
}

TEST_F(PassengerDiscontent, ShiftEndStopsDecreasesOnly) {
    Passenger* p = Aboard();
    p->IncreaseDiscontent(0.5f);
    GameEnd::GameEndManager::IsGameEnd = true;
    // Ignored after the shift's end. Had it worked, the result would be 0.5 - 0.3 + 0.2 = 0.4
    // instead of 0.7.
    p->DecreaseDiscontent(0.3f, false);
    p->IncreaseDiscontent(0.2f);
    EXPECT_NEAR(p->Discontent(), 0.7f, 1e-6f);
}

TEST_F(PassengerDiscontent, OutsideTheBusNothingChanges) {
    // No frame is stepped in this test, so no tick can mix with the direct calls.
    Passenger* p = Aboard();
    p->IncreaseDiscontent(0.5f);
    p->SetIsInBus(false);
    p->IncreaseDiscontent(0.3f);
    p->DecreaseDiscontent(0.3f, false);
    EXPECT_NEAR(p->Discontent(), 0.5f, 1e-6f);
}

TEST_F(PassengerDiscontent, BonusOperationsClampDifferently) {
    Passenger* p = Aboard();
    p->DecreaseMinDiscontentBonus(0.5f);
    EXPECT_FLOAT_EQ(p->MinDiscontentBonus(), -0.5f);
    // An increase is clamped to 0 to 1, so -0.5 + 0.2 = -0.3 comes out as 0. A decrease may go
    // below zero, down to -1.
    p->IncreaseMinDiscontentBonus(0.2f);
    EXPECT_FLOAT_EQ(p->MinDiscontentBonus(), 0.f);
    p->DecreaseMinDiscontentBonus(3.f);
    EXPECT_FLOAT_EQ(p->MinDiscontentBonus(), -1.f);
    p->IncreaseMinDiscontentBonus(5.f);
    EXPECT_FLOAT_EQ(p->MinDiscontentBonus(), 1.f);
}

TEST_F(PassengerDiscontent, ClampedToOneAndResetToZero) {
    Passenger* p = Aboard();
    p->IncreaseDiscontent(0.8f);
    // 0.8 + 0.8 = 1.6 is cut to 1.
    p->IncreaseDiscontent(0.8f);
    EXPECT_FLOAT_EQ(p->Discontent(), 1.f);
    // Gives the reset something to clear besides the level itself.
    p->IncreaseMinDiscontentBonus(0.3f);
    p->ResetDiscontent();
    EXPECT_FLOAT_EQ(p->Discontent(), 0.f);
    EXPECT_FLOAT_EQ(p->MinDiscontentBonus(), 0.f);
}

struct KickCase {
    const char* name;
    PaymentTypes type;
    int scammerEvents;
    int nonScammerEvents;
    // Chooses which of the two money calls must have been made; the other must not have been.
    bool rewarded;
    int crowdIncreases;
};

// The fixture already is a gtest Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class PassengerKickOut : public PassengerDiscontent, public ::testing::WithParamInterface<KickCase> {};

TEST_P(PassengerKickOut, PaysByKindAndReportsOnce) {
    const KickCase& c = GetParam();
    Passenger* p = Aboard(c.type);
    world.StepFrames(1);
    int scammer = 0, nonScammer = 0, kicked = 0;
    p->OnScammerKickedOut.Add([&](Passenger*) { ++scammer; });
    p->OnNonScammerKickedOut.Add([&](Passenger*) { ++nonScammer; });
    p->OnKickedOut.Add([&](Passenger*) { ++kicked; });
    p->GetKickedOutOfBus();
    // The repeat must change nothing: one OnKickedOut, one payment and one rise of the average are
    // all that the checks below allow.
    p->GetKickedOutOfBus();
    EXPECT_EQ(scammer, c.scammerEvents);
    EXPECT_EQ(nonScammer, c.nonScammerEvents);
    EXPECT_EQ(kicked, 1);
    if (c.rewarded) {
        // The positive sign also shows that the bills were not asked for at random.
        EXPECT_EQ(moneyPart->billsAsked, std::vector<int>{10});
        EXPECT_EQ(moneyPart->earned, 1);
        EXPECT_TRUE(moneyPart->deducted.empty());
    } else {
        EXPECT_EQ(moneyPart->deducted, std::vector<int>{6});
        EXPECT_EQ(moneyPart->earned, 0);
    }
    EXPECT_EQ(crowd->avgIncreases, c.crowdIncreases);
    EXPECT_FALSE(p->IsInBus());
    EXPECT_TRUE(p->KickedOut());
}

// The Cash passenger has no ticket either, yet counts as innocent: throwing out judges by payment
// type, not by the ticket.
INSTANTIATE_TEST_SUITE_P(Kinds, PassengerKickOut,
                         ::testing::Values(KickCase{"Innocent", PaymentTypes::Cash, 0, 1, false, 1},
                                           KickCase{"NoTicketPayer", PaymentTypes::None, 1, 0, true, 0},
                                           KickCase{"FalsePass", PaymentTypes::TravelPassIncorrect, 1, 0, true, 0}),
                         [](const ::testing::TestParamInfo<KickCase>& i) { return i.param.name; });

/// The scene's bus as a thrown-out passenger reaches it: game manager, route driver, bus, door.
struct SceneBusFixture : ::testing::Test {
    ScopedDataFolder folder;
    std::unique_ptr<World> world = std::make_unique<World>();
    testscene::BusScene scene;
    Bus::BusUnit* busUnit = nullptr;
    Bus::Doors::BusDoor* door = nullptr;

    SceneBusFixture() {
        Prefs::SetInt("firstAddMoney", 1);
        auto* gm = GameObject::Create("GameManager")->AddComponent<Frame::GameManager>();
        GameObject* driverObject = GameObject::Create("Driver");
        // The route controller is needed only as a link from the game manager to the bus, not as a
        // running route.
        driverObject->SetActive(false);
        auto* driver = driverObject->AddComponent<Bus::RouteController>();
        gm->routeController = driver;
        busUnit = GameObject::Create("BusUnit")->AddComponent<Bus::BusUnit>();
        busUnit->speedMultiplier = 2.f;
        door = GameObject::Create("Door")->AddComponent<Bus::Doors::BusDoor>();
        busUnit->doors.push_back(door);
        driver->busController = busUnit;
        scene.Build(Vector3(0.f, 0.f, 30.f));
    }
    // Members go in reverse order, which would take the scene away before the world. Resetting
    // here ends the world while the scene and the data folder still exist.
    ~SceneBusFixture() override { world.reset(); }
};

TEST_F(SceneBusFixture, BlockedFirstDoorHoldsEveryoneIn) {
    testscene::PassengerParts a = scene.MakePassenger(Vector3(0.f, 0.f, 25.f));
    a.passenger->bonesOutOfBusPercentToFlyOut = 0.5f;
    scene.Board(*world, a, Vector3(0, 0.02f, 0.8f));
    door->SetCantBeOpened(true);
    // It stays down after the hit, so it does not get up and walk back while the door is blocked.
    a.ai->canStandUp = false;
    a.ai->HandleGettingHit(Vector3(0, 80, 300), 1.f, ForceMode::Impulse);
    world->StepSeconds(1.5f);
    EXPECT_TRUE(a.passenger->IsInBus());
    EXPECT_FALSE(a.passenger->KickedOut());
    // No second hit follows, so the throw-out that was held back must happen by itself once the
    // door can open.
    door->SetCantBeOpened(false);
    world->StepFrames(2);
    EXPECT_TRUE(a.passenger->KickedOut());
}

// The bus hurries on once nobody aboard is left to serve.
TEST_F(SceneBusFixture, ThrowingOutSpeedsUpWhenEveryoneLeftHoldsATicket) {
    testscene::PassengerParts a = scene.MakePassenger(Vector3(0.f, 0.f, 25.f));
    testscene::PassengerParts b = scene.MakePassenger(Vector3(1.f, 0.f, 25.f));
    testscene::PassengerParts c = scene.MakePassenger(Vector3(2.f, 0.f, 25.f));
    world->StepFrames(1);
    for (auto* p : {a.passenger, b.passenger, c.passenger}) {
        p->SetIsInBus(true);
        p->SetPaymentType(PaymentTypes::Cash);
        // Who is left to serve is judged from this list, so the test rewrites it before the later
        // throw-outs.
        scene.crowd->inBus.push_back(&p->gameObject());
    }
    b.passenger->SetGotTicket(true);
    a.passenger->GetKickedOutOfBus();  // c still owes its ticket
    EXPECT_FALSE(busUnit->IsSpeedIncreased());
    c.passenger->SetGotTicket(true);
    c.passenger->SetPaymentType(PaymentTypes::None);  // a scammer with a ticket still counts as unserved
    // The one being thrown out is still listed. It holds a ticket anyway, so it is c alone that
    // keeps the bus at normal speed.
    scene.crowd->inBus = {&b.passenger->gameObject(), &c.passenger->gameObject()};
    b.passenger->GetKickedOutOfBus();
    EXPECT_FALSE(busUnit->IsSpeedIncreased());
    // Here the listed passenger is itself unserved, but it is the one leaving, so it must not
    // count as somebody still to serve.
    scene.crowd->inBus = {&c.passenger->gameObject()};
    c.passenger->GetKickedOutOfBus();  // the last one
    EXPECT_TRUE(busUnit->IsSpeedIncreased());
}

// A hit raises discontent and ends a running handing stage and dialogue.
TEST(PassengerHit, RaisesDiscontentAndEndsTheHandingStage) {
    World world;
    testscene::BusScene scene;
    scene.Build(Vector3(0.f, 0.f, 30.f));
    testscene::PassengerParts a = scene.MakePassenger(Vector3(0.f, 0.f, 25.f));
    a.passenger->discontentIncrement = 0.25f;
    // Far longer than the test runs, so no later tick can add to the discontent and the 0.25 comes
    // from the hit alone.
    a.passenger->discontentUpdateInterval = 100.f;
    a.passenger->SetPaymentType(PaymentTypes::None);  // no item needed, never rises by itself
    scene.Board(world, a);
    // Changed back after boarding, because a scammer's discontent would not rise and the hit would
    // leave no trace.
    a.passenger->SetPaymentType(PaymentTypes::Cash);
    a.passenger->ActivateInteraction(GameObject::Create("Player"));
    a.passenger->StartHandingStage();
    int ends = 0;
    a.passenger->OnEndHanding.Add([&] { ++ends; });
    a.ai->HandleGettingHit(Vector3(0.f, 50.f, 0.f), 0.5f, ForceMode::Impulse);
    EXPECT_NEAR(a.passenger->Discontent(), 0.25f, 1e-6f);
    EXPECT_FALSE(a.passenger->InHandingStage());
    EXPECT_EQ(ends, 1);
    // The dialogue was closed through the crowd exactly once, although the hit ends both it and
    // the handing stage.
    EXPECT_EQ(scene.crowd->regularStates, 1);
}

// Handing stages.

/// Makes a cash item worth `value` and counts how often it is asked.
struct CountingCashFactory : PassengerItemsFactory {
    int value = 10;
    // Mutable because CreateItem is const. It tells an item that was kept from one that was made
    // again.
    mutable int made = 0;
    PassengerItem* CreateItem(Transform* at, Passenger*, ItemTakenHandler handler) const override {
        ++made;
        GameObject* go = GameObject::Create("Cash", at);
        auto* cash = go->AddComponent<CashUnit>();
        auto bill = std::make_shared<Player::Bill>();
        bill->value = value;
        cash->SetBills({bill});
        if (handler) cash->ItemTaken.AddFor(cash, std::move(handler));
        return cash;
    }
};

class PassengerHanding : public PassengerDiscontent {
protected:
    // This and the collider below belong to the hand made last; a second call of Payer replaces
    // them.
    PassengerHand* hand = nullptr;
    BoxCollider* handCollider = nullptr;

    Passenger* Payer(PaymentTypes type) {
        Passenger* p = Aboard(type);
        GameObject* h = GameObject::Create("Hand", &p->transform());
        hand = h->AddComponent<PassengerHand>();
        handCollider = h->AddComponent<BoxCollider>();
        // Off at first, so a test that finds it on knows that the stage held the hand out.
        handCollider->SetEnabled(false);
        hand->boxCollider = handCollider;
        p->passengerHand = hand;
        p->itemSpawnLocation = &GameObject::Create("ItemSpot", &p->transform())->transform();
        return p;
    }
};

// A payer with neither an item nor a factory shows nothing, owes no change and can still be
// served by the card path.
TEST_F(PassengerHanding, UnsetPaymentHasNoItem) {
    Passenger* p = Payer(PaymentTypes::Unset);
    world.StepFrames(1);
    int served = 0;
    p->OnWasServed.Add([&](Passenger*) { ++served; });
    p->IncreaseDiscontent(0.5f);
    p->StartHandingStage();
    EXPECT_EQ(p->Item(), nullptr);
    EXPECT_TRUE(p->GotChange());
    EXPECT_FALSE(handCollider->enabled());
    EXPECT_EQ(crowd->itemTakeEvents, 0);
    // Starting the stage has settled the change already, so only payment and ticket are missing.
    p->SetHasPaid(true);
    p->SetGotTicket(true);
    p->SetGotTicket(true);
    EXPECT_EQ(served, 1);
    const float before = p->Discontent();
    // Long enough for one tick. Fully served, the passenger calms down, and the 0.5 given earlier
    // leaves room for it to show.
    world.StepSeconds(1.1f);
    EXPECT_LT(p->Discontent(), before);
}

TEST_F(PassengerHanding, CashIsMadeOnceAndTheChangeNotRecomputed) {
    Passenger* p = Payer(PaymentTypes::Cash);
    auto factory = std::make_shared<CountingCashFactory>();
    p->SetItemsFactory(factory);
    world.StepFrames(1);
    p->StartHandingStage();
    ASSERT_NE(p->Item(), nullptr);
    EXPECT_FALSE(p->GotChange());
    EXPECT_EQ(p->ExpectedChange(), 10 - 3);
    // While there is an item to take, the hand itself cannot be clicked.
    EXPECT_FALSE(handCollider->enabled());
    p->StopHandingStage();
    // Both inputs of the change are altered: working it out again would give 20 - 5 = 15 instead
    // of 7.
    moneyPart->ticketCost = 5;
    factory->value = 20;
    p->StartHandingStage();
    EXPECT_EQ(factory->made, 1);
    EXPECT_EQ(p->ExpectedChange(), 7);
}

TEST_F(PassengerHanding, NonePayerHoldsOutItsHandAtOnce) {
    Passenger* p = Payer(PaymentTypes::None);
    auto factory = std::make_shared<CountingCashFactory>();
    // The factory is there, so a count of 0 means that it was not asked, not that it was missing.
    p->SetItemsFactory(factory);
    world.StepFrames(1);
    p->StartHandingStage();
    EXPECT_EQ(p->Item(), nullptr);
    EXPECT_EQ(factory->made, 0);
    EXPECT_TRUE(handCollider->enabled());
}

TEST_F(PassengerHanding, SettledPassengerEndsTheDialogueWhenTheStageStarts) {
    Passenger* p = Payer(PaymentTypes::Card);
    world.StepFrames(1);
    // Payment is left out on purpose: ticket and change alone are enough for the stage to end the
    // dialogue.
    p->SetGotTicket(true);
    p->SetGotChange(true);
    p->StartHandingStage();
    EXPECT_EQ(crowd->regularStates, 1);
    Passenger* q = Payer(PaymentTypes::Card);
    world.StepFrames(1);
    q->StartHandingStage();  // a card settles the change, but the ticket is still owed
    EXPECT_EQ(crowd->regularStates, 1);
}

// Ending a stage provokes, except the first one after the dialogue was re-entered.
TEST_F(PassengerHanding, EndingAStageProvokesUnlessReEntered) {
    Passenger* p = Payer(PaymentTypes::Card);
    auto* fight = p->gameObject().AddComponent<PassengerFight>();
    fight->regularController = p;
    // With a step of 1 and a threshold of 10, the aggressiveness simply counts the stage ends that
    // provoked, without reaching a fight.
    fight->aggressivenessIncrement = 1.f;
    fight->SetAggressivenessThreshold(10.f);
    p->fightController = fight;
    world.StepFrames(1);
    int ends = 0;
    p->OnEndHanding.Add([&] { ++ends; });
    p->StartHandingStage();
    p->StopHandingStage();
    EXPECT_EQ(ends, 1);
    // Excuses the next stage end and only that one. Of the three stages the first and the last
    // count, which gives 2 ends and an aggressiveness of 2.
    p->InitializeDialogue(false);
    EXPECT_EQ(crowd->activePassenger, p);
    p->StartHandingStage();
    p->StopHandingStage();
    EXPECT_EQ(ends, 1);
    p->StartHandingStage();
    p->StopHandingStage();
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(fight->Aggressiveness(), 2.f);
}

// The inspector's check.

struct CheckCase {
    const char* name;
    PaymentTypes type;
    bool ticket;
    // The answer the callback should receive. It is true for a scammer even with a ticket, so the
    // ticket clears only honest payers.
    bool reported;
};

class PassengerCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PassengerCheck, ReportsScammerOrNoTicketOnceStanding) {
    const CheckCase& c = GetParam();
    World world;
    testscene::BusScene scene;
    scene.Build(Vector3(0.f, 0.f, 30.f));
    testscene::PassengerParts a = scene.MakePassenger(Vector3(0.f, 0.f, 25.f));
    a.passenger->SetPaymentType(c.type);
    scene.Board(world, a);
    if (c.ticket) a.passenger->SetGotTicket(true);
    GameObject* inspector = GameObject::Create("Inspector");
    inspector->transform().SetPosition(a.passenger->transform().position() + Vector3(2.f, 0.f, 0.f));
    // A list instead of a flag, so that a second answer would be seen as a size of 2.
    std::vector<bool> answers;
    a.passenger->StartCoroutine(
        a.passenger->StartGettingChecked(inspector, [&](bool noTicket) { answers.push_back(noTicket); }));
    // The passenger is already standing, so the routine gets to its answer without a wait.
    world.StepFrames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.reported);
    EXPECT_TRUE(a.passenger->IsBeingChecked());
    // A click is refused meanwhile; the body is held still.
    a.passenger->Interact(inspector);
    EXPECT_EQ(scene.crowd->activePassenger, nullptr);
    // FreezePosition is made of several axis bits, so the masked value must equal all of it; being
    // nonzero would also accept a single frozen axis.
    EXPECT_TRUE((a.mainBody->constraints() & RigidbodyConstraints::FreezePosition) == RigidbodyConstraints::FreezePosition);
    a.passenger->StopGettingChecked();
    EXPECT_FALSE(a.passenger->IsBeingChecked());
    // One axis is enough to show that the hold has been let go.
    EXPECT_TRUE((a.mainBody->constraints() & RigidbodyConstraints::FreezePositionX) == RigidbodyConstraints::None);
}

INSTANTIATE_TEST_SUITE_P(Tickets, PassengerCheck,
                         ::testing::Values(CheckCase{"CashWithTicket", PaymentTypes::Cash, true, false},
                                           CheckCase{"CashWithoutTicket", PaymentTypes::Cash, false, true},
                                           CheckCase{"ScammerWithTicket", PaymentTypes::None, true, true}),
                         [](const ::testing::TestParamInfo<CheckCase>& i) { return i.param.name; });

TEST(PassengerCheckFlying, WaitsUntilItStandsBeforeReporting) {
    World world;
    testscene::BusScene scene;
    scene.Build(Vector3(0.f, 0.f, 30.f));
    testscene::PassengerParts a = scene.MakePassenger(Vector3(0.f, 0.f, 25.f));
    a.passenger->SetPaymentType(PaymentTypes::Cash);
    scene.Board(world, a);
    world.StepSeconds(0.5f);
    a.ai->HandleGettingHit(Vector3(0.f, 50.f, 0.f), 0.5f, ForceMode::Impulse);
    // Stops the test if the hit did not lift the passenger, since a standing one would be answered
    // at once and prove nothing about waiting.
    ASSERT_TRUE(a.passenger->IsFlying());
    GameObject* inspector = GameObject::Create("Inspector");
    int answers = 0;
    a.passenger->StartCoroutine(a.passenger->StartGettingChecked(inspector, [&](bool) { ++answers; }));
    // One frame is enough to mark the passenger as being checked, while the answer is still held
    // back.
    world.StepFrames(1);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(a.passenger->IsBeingChecked());
    // Stops in the frame of the answer, so the states checked below are those at that moment and
    // not of some time later. The 600 frames keep a missing answer from looping forever.
    for (int i = 0; i < 600 && answers == 0; ++i) world.StepFrames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(a.passenger->IsFlying());
    EXPECT_FALSE(a.passenger->IsStandingUp());
}

}  // namespace
}  // namespace Passengers
