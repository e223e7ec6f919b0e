#include "game/passengers/Passenger.h"

#include <algorithm>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace Passengers {
namespace {

using namespace engine;

enum Flag { Paid, Pass, Change, Ticket };

struct ServedCase {
    PaymentTypes type;
    std::array<Flag, 3> flags;  // every order of these is tried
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
        for (Flag f : {Paid, Pass, Change, Ticket}) SetFlag(*p, f);
        p->SetExpectedChange(-3);
        std::string name;
        for (Flag f : order) name += std::to_string(int(f));
        EXPECT_EQ(served, c.served) << "order " << name;
        EXPECT_EQ(scammer, c.scammerServed) << "order " << name;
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
        EXPECT_TRUE(p->IsScammerOrNoTicket()) << int(c.type);
    }
    EXPECT_FALSE(p->IsSuddenRuleViolator());  // no rules service
}

TEST(PassengerMarks, MouthwashedAndBorschedExcludeEachOther) {
    World world;
    auto* p = GameObject::Create("Passenger")->AddComponent<Passenger>();
    p->SetBorsched();
    EXPECT_TRUE(p->IsBorsched());
    p->SetMouthwashed();
    EXPECT_TRUE(p->IsMouthwashed());
    EXPECT_FALSE(p->IsBorsched());
    p->SetBorsched();
    EXPECT_FALSE(p->IsMouthwashed());
    EXPECT_TRUE(p->IsBorsched());
}

}  // namespace
}  // namespace Passengers
