// Passengers riding the Suburbs day bus: their discontent clock, crowding and stinky
// neighbours, being served, thrown out by kind, growing aggressive and taking blows, handing
// without a payment item, and an inspector's check.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/io/ScopedDataFolder.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/BuildIndices.h"
#include "game/frame/IGrabManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/ISuddenRulesManager.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerPhrase.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/passengers/PassengersManager.h"
#include "game/passengers/RagdollBone.h"
#include "game/scenes/GameContent.h"
#include "tests/support/RouteHarness.h"

namespace {

using namespace engine;
using Passengers::Passenger;
using Passengers::PaymentTypes;
using testing_support::RouteHarness;

/// Stands in for the player's grab: counts the releases and the frame of each.
struct CountingGrab : Component, Frame::IGrabManager {
    std::vector<long> releaseFrames;
    void ReleasePassenger() override { releaseFrames.push_back(Time::frameCount); }
};

/// Rules in force that the listed passengers break.
struct ListedRules : Component, SuddenRules::ISuddenRulesManager {
    std::set<const Passenger*> violators;
    Event<> applied;
    float FinesMultiplier() const override { return 1.f; }
    Event<>& OnSuddenRuleApplied() override { return applied; }
    void PrepareApplyRandomRule() override {}
    int GetTotalRuleViolatorsAmount() override { return static_cast<int>(violators.size()); }
    int GetTotalFineForRuleViolators() override { return 0; }
    bool IsPassengerRuleViolator(const Passenger& p) override { return violators.count(&p) != 0; }
};

struct PassengerBehaviour : testing::Test {
    ScopedDataFolder data;
    World world;
    std::unique_ptr<RouteHarness> h;
    Passengers::PassengersManager* crowd = nullptr;

    PassengerBehaviour() {
        Scenes::RegisterScenes();
        Scenes::RegisterPrefabs();
        // One crowd every run: the checks follow particular riders through the shift.
        engine::Random::InitState(3);
    }
    ~PassengerBehaviour() override {
        Frame::IGrabManager::instance.reset();
        GameEnd::GameEndManager::IsGameEnd = false;
    }

    /// Loads the route and drives until `count` passengers ride a moving bus.
    void RideWith(std::size_t count) {
        h = std::make_unique<RouteHarness>(world, Scenes::kSuburbsDayScene);
        ASSERT_TRUE(h->loaded());
        // A quiet bus: a broken window draws riders away, and these checks follow particular ones.
        h->bus()->enableBreakableWindows = false;
        crowd = world.FindObjectOfType<Passengers::PassengersManager>();
        ASSERT_NE(crowd, nullptr);
        ASSERT_TRUE(h->RunUntil(
            [&] { return crowd->PassengersInBusList().size() >= count && !h->bus()->IsStopped(); }, 240.0))
            << "nobody rode the bus";
        // Let everyone find a place.
        h->RunUntil([] { return false; }, 2.0);
    }

    std::vector<Passenger*> Aboard() const { return crowd->PassengersInBusList(); }

    Player::IMoneyManager* Money(Passenger* p) const {
        return engine::LiveInstance(p->moneyManagerSocket);
    }

    /// Steps until the passenger's next discontent tick; its value just before and after.
    std::pair<float, float> NextTick(Passenger* p) {
        float before = p->Discontent();
        for (int i = 0; i < 600; ++i) {
            const float last = p->Discontent();
            h->Step();
            if (p->Discontent() != last) return {last, p->Discontent()};
            before = last;
        }
        return {before, before};
    }
};

TEST_F(PassengerBehaviour, DiscontentTicksEveryIntervalCrowdingAndStenchLiftItServingLowersIt) {
    RideWith(3);
    // Riders walk to their places: wait until one has company, and take the one with the most.
    auto mostCompany = [&]() -> Passenger* {
        std::vector<Passenger*> aboard = Aboard();
        if (aboard.empty()) return nullptr;
        return *std::max_element(aboard.begin(), aboard.end(),
                                 [](Passenger* x, Passenger* y) { return x->MinDiscontent() < y->MinDiscontent(); });
    };
    ASSERT_TRUE(h->RunUntil([&] { Passenger* p = mostCompany(); return p && p->MinDiscontent() > 0.f; }, 120.0))
        << "nobody stands near anybody";
    Passenger* a = mostCompany();
    ASSERT_GT(a->MinDiscontent(), 0.f) << "nobody stands near anybody";
    const float interval = a->discontentUpdateInterval;
    ASSERT_GT(interval, 0.f);
    if (a->IsScammer()) a->SetPaymentType(PaymentTypes::Cash);

    // Unserved, it drifts up by a quarter of its wait increment once per interval.
    const double t0 = Time::time;
    int ticks = 0;
    float last = a->Discontent();
    const float start = last;
    while (Time::time < t0 + 4.0 * interval + 1e-3) {
        h->Step();
        if (a->Discontent() != last) {
            ++ticks;
            EXPECT_NEAR(a->Discontent() - last, a->discontentRelaxIncrement * 0.25f, 1e-5f);
            last = a->Discontent();
        }
    }
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5);
    EXPECT_GT(a->Discontent(), start);

    // Served: the served drop at once, then each relaxing tick lifts it to its crowded floor.
    a->SetHasPaid(true);
    a->SetGotChange(true);
    a->SetGotTicket(true);
    EXPECT_LE(a->Discontent(), std::max(0.f, last - a->discontentWasServedDecrement) + 1e-5f);
    NextTick(a);
    const float crowdedFloor = a->MinDiscontent();
    EXPECT_NEAR(a->Discontent(), crowdedFloor, 1e-5f);

    // Every neighbour starts to stink: the floor rises by their share, and so does it. Its
    // company walks about meanwhile, so this waits until it has some again.
    engine::Ref<Passenger> rider(a);
    ASSERT_TRUE(h->RunUntil([&] { return !rider || rider->MinDiscontent() > 0.f; }, 120.0));
    ASSERT_TRUE(rider) << "it left the bus";
    const float floorBefore = a->MinDiscontent();
    for (Passenger* other : crowd->AllPassengers())
        if (other != a) other->SetStinky();
    NextTick(a);
    EXPECT_GT(a->MinDiscontent(), floorBefore);
    EXPECT_NEAR(a->Discontent(), a->MinDiscontent(), 1e-5f);
}

// How each kind of passenger leaves the bus through the side when its body is flung out.
struct ThrowOutCase {
    const char* name;
    PaymentTypes payment;
    bool breaksRule;
    int moneyChange;
    bool othersGetCross;
};

struct PassengerThrowOut : PassengerBehaviour, testing::WithParamInterface<ThrowOutCase> {};

TEST_P(PassengerThrowOut, PaysByKindRaisesItsEventsOnceAndLetsTheGrabGoOnce) {
    const ThrowOutCase& c = GetParam();
    RideWith(3);
    auto* grab = GameObject::Create("Grab")->AddComponent<CountingGrab>();
    Frame::IGrabManager::instance = static_cast<Frame::IGrabManager*>(grab);
    std::vector<Passenger*> aboard = Aboard();
    Passenger* a = aboard.front();
    a->SetPaymentType(c.payment);
    auto* rules = GameObject::Create("Rules")->AddComponent<ListedRules>();
    ASSERT_TRUE(a->suddenRulesManagerSocket);
    Ref<SuddenRules::ISuddenRulesManager> sceneRules = a->suddenRulesManagerSocket->Instance;
    a->suddenRulesManagerSocket->Instance = static_cast<SuddenRules::ISuddenRulesManager*>(rules);
    if (c.breaksRule) rules->violators.insert(a);
    // The others are content and paid up, so only the throw-out can move them.
    std::vector<Passenger*> others;
    for (Passenger* p : aboard)
        if (p != a) {
            p->SetPaymentType(PaymentTypes::Cash);
            p->SetHasPaid(true);
            p->SetGotChange(true);
            p->SetGotTicket(true);
            others.push_back(p);
        }
    h->StepFrames(3);

    Player::IMoneyManager* money = Money(a);
    ASSERT_NE(money, nullptr);
    const int bagBefore = money->TotalAmount();
    ASSERT_GE(bagBefore, 6) << "the bag holds the penalty";
    int kicked = 0, scammer = 0, violator = 0, innocent = 0;
    long kickedFrame = -1;
    a->OnKickedOut.Add([&](Passenger*) {
        ++kicked;
        kickedFrame = Time::frameCount;
    });
    a->OnScammerKickedOut.Add([&](Passenger*) { ++scammer; });
    a->OnSuddenRuleViolatorKickedOut.Add([&](Passenger*) { ++violator; });
    a->OnNonScammerKickedOut.Add([&](Passenger*) { ++innocent; });
    std::vector<float> before;
    for (Passenger* p : others) before.push_back(p->Discontent());

    // Ragdolled and carried out through the side wall, well clear of the bus.
    a->aiController->canStandUp = false;
    a->ragdollController->EnableRagdoll(true);
    h->StepFrames(5);
    Transform* root = a->RagdollRoot();
    ASSERT_NE(root, nullptr);
    const Vector3 side = h->bus()->transform().right();
    root->SetPosition(root->position() + side * 6.f);
    for (int i = 0; i < 60 && kicked == 0; ++i) h->Step();
    ASSERT_EQ(kicked, 1) << "not thrown out";
    EXPECT_FALSE(a->IsInBus());
    EXPECT_TRUE(a->KickedOut());
    const bool guilty = c.payment == PaymentTypes::None || c.breaksRule;
    EXPECT_EQ(scammer, guilty ? 1 : 0);
    EXPECT_EQ(violator, c.breaksRule ? 1 : 0);
    EXPECT_EQ(innocent, guilty ? 0 : 1);
    EXPECT_EQ(money->TotalAmount() - bagBefore, c.moneyChange);
    ASSERT_EQ(grab->releaseFrames.size(), 1u);
    EXPECT_EQ(grab->releaseFrames[0], kickedFrame) << "let go in the frame of the throw-out";
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(others[i]->FullName());
        if (c.othersGetCross)
            EXPECT_GT(others[i]->Discontent(), before[i]);
        else
            EXPECT_LE(others[i]->Discontent(), before[i] + 1e-5f);
    }

    // Lying outside until it is removed, it neither lets go of the grab again nor pays twice.
    const int bagAfter = money->TotalAmount();
    h->RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(grab->releaseFrames.size(), 1u);
    EXPECT_EQ(kicked, 1);
    EXPECT_EQ(money->TotalAmount(), bagAfter);
    a->suddenRulesManagerSocket->Instance = sceneRules;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassengerThrowOut,
                         testing::Values(ThrowOutCase{"Scammer", PaymentTypes::None, false, 10, false},
                                         ThrowOutCase{"RuleBreaker", PaymentTypes::Cash, true, 10, false},
                                         ThrowOutCase{"Innocent", PaymentTypes::Card, false, -6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fight, blow by blow, against a passenger that grew aggressive on the ride.
struct Blow {
    bool blocked;
    int damage;
    int healthAfter;
    bool knockedOut;
};

TEST_F(PassengerBehaviour, EndedHandingStagesMakeItReadyToFightAndItsHealthTakesTheBlows) {
    RideWith(1);
    Passenger* a = Aboard().front();
    Passengers::PassengerFight* fight = a->fightController.get();
    ASSERT_NE(fight, nullptr);
    a->SetCantBeAggressive(false);
    fight->UnsetReadyToFight();
    ASSERT_GT(fight->aggressivenessIncrement, 0.f);
    // Each handing stage begun by a click provokes it once when it ends.
    int stages = 0;
    while (!fight->ReadyToFight() && stages < 50) {
        a->StartHandingStage();
        a->StopHandingStage();
        ++stages;
        if (fight->Aggressiveness() < fight->AggressivenessThreshold()) {
            EXPECT_FALSE(fight->ReadyToFight());
        }
    }
    ASSERT_TRUE(fight->ReadyToFight());
    EXPECT_GE(fight->Aggressiveness(), fight->AggressivenessThreshold());

    fight->SetMaxHealth(5);
    int knockouts = 0, passengerKnockouts = 0, reports = 0, lastReport = 99;
    fight->OnKnockedOut.Add([&] { ++knockouts; });
    a->OnKnockedOut.Add([&](Passenger*) { ++passengerKnockouts; });
    fight->StartFightingStage();
    EXPECT_TRUE(fight->InFight());
    fight->OnTakeDamage.Add([&](int health) {
        ++reports;
        lastReport = health;
    });
    const Blow blows[] = {{true, 3, 5, false}, {false, 2, 3, false}, {true, 9, 3, false},
                          {false, 2, 1, false}, {false, 5, -4, true}};
    int expectedReports = 0;
    for (const Blow& b : blows) {
        if (b.blocked) fight->TryBlockAttack(true);
        fight->TryTakeDamage(b.damage, false);
        h->Step();
        if (!b.blocked) ++expectedReports;
        EXPECT_EQ(fight->Health(), b.healthAfter);
        EXPECT_EQ(fight->IsKnockedOut(), b.knockedOut);
        EXPECT_EQ(reports, expectedReports);
    }
    EXPECT_EQ(lastReport, -4);
    EXPECT_EQ(knockouts, 1);
    EXPECT_EQ(passengerKnockouts, 1);
    EXPECT_FALSE(fight->InFight());
    EXPECT_TRUE(fight->LostFight());
    // Its punch lands on the player's side through OnAttack only while the fight lasts.
    int attacks = 0;
    fight->OnAttack.Add([&] { ++attacks; });
    fight->StartFightingStage();
    fight->HandleAttack();
    EXPECT_EQ(attacks, 1);
    fight->StopFightingStage();
    fight->HandleAttack();
    EXPECT_EQ(attacks, 1);
}

TEST_F(PassengerBehaviour, HandingWithoutAPaymentItemFactoryServesThroughTheCardPath) {
    RideWith(1);
    Passenger* a = Aboard().front();
    a->SetPaymentType(PaymentTypes::Unset);
    a->SetItemsFactory(nullptr);
    int served = 0;
    a->OnWasServed.Add([&](Passenger*) { ++served; });
    a->StartHandingStage();
    EXPECT_EQ(a->Item(), nullptr);
    EXPECT_TRUE(a->GotChange());
    a->StopHandingStage();
    a->SetHasPaid(true);
    EXPECT_EQ(served, 0);
    a->SetGotTicket(true);
    EXPECT_EQ(served, 1);
    a->SetGotTicket(true);
    a->SetHasPaid(true);
    EXPECT_EQ(served, 1);
    // Served, its ticks relax it: down by the relax step, but never below its crowded floor.
    auto [before, after] = NextTick(a);
    EXPECT_NEAR(after, std::max(a->MinDiscontent(), before - a->discontentRelaxDecrement), 1e-5f);
}

TEST_F(PassengerBehaviour, AnInspectorHearsWhetherItHoldsATicketAndHoldsItStillMeanwhile) {
    RideWith(2);
    std::vector<Passenger*> aboard = Aboard();
    Passenger* without = aboard[0];
    Passenger* with = aboard[1];
    for (Passenger* p : aboard) p->SetPaymentType(PaymentTypes::Cash);
    with->SetHasPaid(true);
    with->SetGotChange(true);
    with->SetGotTicket(true);
    GameObject* inspector = GameObject::Create("Inspector");
    inspector->transform().SetPosition(h->bus()->transform().position());

    for (Passenger* p : {without, with}) {
        SCOPED_TRACE(p == with ? "with a ticket" : "without a ticket");
        std::vector<bool> heard;
        p->StartCoroutine(p->StartGettingChecked(inspector, [&](bool bad) { heard.push_back(bad); }));
        for (int i = 0; i < 120 && heard.empty(); ++i) h->Step();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], p == without);
        EXPECT_TRUE(p->IsBeingChecked());
        // Refuses the player meanwhile; its body holds still.
        p->Interact(&inspector->transform().gameObject());
        EXPECT_FALSE(p->InInteraction());
        const auto locks = p->rb->constraints();
        EXPECT_EQ(locks & RigidbodyConstraints::FreezePosition, RigidbodyConstraints::FreezePosition);
        p->StopGettingChecked();
        EXPECT_FALSE(p->IsBeingChecked());
        h->StepFrames(10);
        EXPECT_EQ(heard.size(), 1u);
    }
}

TEST_F(PassengerBehaviour, ItsPhraseGivesWayOnlyToAnEqualOrHigherPriority) {
    RideWith(1);
    Passenger* a = Aboard().front();
    Passengers::PassengerPhrase* phrase = a->phraseController.get();
    ASSERT_NE(phrase, nullptr);
    // The greeting of its payment came at start-up.
    EXPECT_EQ(phrase->CurrentPhraseTag().rfind("Initial", 0), 0u) << phrase->CurrentPhraseTag();
    EXPECT_FALSE(phrase->PhraseLocalizedString.GetLocalizedString().empty());

    // Paid but got no ticket: it complains when the handing stage ends.
    a->SetPaymentType(PaymentTypes::Card);
    a->SetHasPaid(true);
    a->SetGotChange(true);
    a->StartHandingStage();
    a->StopHandingStage();
    EXPECT_EQ(phrase->CurrentPhraseTag(), "ComplainingTicket");
    const std::string complaint = phrase->PhraseLocalizedString.GetLocalizedString();
    EXPECT_FALSE(complaint.empty());
    // A greeting cannot talk over the complaint; a fight cry can.
    phrase->SetInitialPhrase(PaymentTypes::Cash);
    EXPECT_EQ(phrase->CurrentPhraseTag(), "ComplainingTicket");
    a->fightController->StartFightingStage();
    EXPECT_EQ(phrase->CurrentPhraseTag(), "StartFight");
    a->fightController->StopFightingStage();
    phrase->SetComplainingPhrase(false, true);
    EXPECT_EQ(phrase->CurrentPhraseTag(), "StartFight");
    // Parting, it repeats its complaint; after that any phrase may follow.
    phrase->SetBufferPhrase();
    EXPECT_EQ(phrase->CurrentPhraseTag(), "ComplainingTicket");
    phrase->SetInitialPhrase(PaymentTypes::Cash);
    EXPECT_EQ(phrase->CurrentPhraseTag(), "InitialCash");
}

}  // namespace
