/*
 * Runs the crowd service inside a small live world and checks random and scripted spawning,
 * destinations, events, states, discontent and removal. Each of the two fixtures has a Build that
 * a test calls first: it sets up the bus scene, the passenger template, the balance service and
 * the driver with its stops, and creates the crowd last. Tests then spawn passengers and step
 * frames where they depend on the scene having started or updated. The pieces meet through shared
 * sockets, and the fixtures edit the loaded passenger types in place, so those edits affect later
 * spawns in the same world.
 */
#include "game/passengers/PassengersManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/geom/SplineContainer.h"
#include "engine/io/TextResources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/StateController.h"
#include "game/passengers/CardFactory.h"
#include "game/passengers/CardUnit.h"
#include "game/passengers/CashEventArgs.h"
#include "game/passengers/CashFactory.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/DiscontentBar.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/TravelPassEventArgs.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/passengers/TravelPassUnit.h"
#include "tests/support/FakeStatsManager.h"
#include "tests/support/PassengerTestScene.h"

using namespace engine;
using namespace Passengers;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The key under which both fixtures register the passenger builder and which they write into the
// types' passengerPrefab. Registering it again, as some tests do after Build, swaps the builder
// for the passengers spawned from then on.
constexpr const char* kTemplate = "CrowdTestPassenger";

// The crowd service over the passenger test bus, the shipped passenger types building the test
// bus's passenger, and a route driver whose stops are read but never driven.
struct CrowdFixture : testing::Test {
    World world;
    testscene::BusScene scene;
    PassengersManager* crowd = nullptr;
    Bus::RouteController* driver = nullptr;
    Balance::BalanceManager* balance = nullptr;
    // Shared with the crowd. Build fills its Instance before the crowd exists, so the crowd finds
    // a balance service behind the socket from the start.
    std::shared_ptr<Balance::BalanceManagerSocket> balanceSocket = std::make_shared<Balance::BalanceManagerSocket>();

    // Call once, before anything else in a test: crowd, driver and balance are null until then.
    // The number of stops decides where destinations wrap to 0, and a null route selects the
    // shipped suburbs route.
    void Build(int stops, std::shared_ptr<const Routes::Route> route = nullptr) {
        scene.Build(Vector3(0, 0, 40));
        // The builder captures the fixture and makes a new passenger at the origin on each call;
        // where the passenger ends up is decided by the spawn call, not here.
        Prefabs::Register(kTemplate, [this] { return &scene.MakePassenger(Vector3(0.f)).passenger->gameObject(); });
        auto* balanceObject = GameObject::Create("Balance");
        balance = balanceObject->AddComponent<Balance::BalanceManager>();
        balanceSocket->Instance = static_cast<Balance::IBalanceManager*>(balance);

        GameObject* driverObject = GameObject::Create("Driver");
        // Switched off before the component is added, because this driver gets no bus, track or
        // game-end socket. It serves as a list of stops and as the source of OnIncrementStop,
        // which a test raises by hand.
        driverObject->SetActive(false);
        driver = driverObject->AddComponent<Bus::RouteController>();
        for (int i = 0; i < stops; ++i) {
            auto* stop = GameObject::Create("Stop")->AddComponent<Bus::Stops::BusStop>();
            // A stop's index equals its position in busStops. Stop(i) and the expected
            // destinations count on the two being the same.
            stop->SetIndex(i);
            driver->busStops.push_back(stop);
        }

        // The scope stays open until Build returns, so the required references and the settings
        // below are all assigned within it. New required references belong below this line too.
        BuildScope scope;
        crowd = GameObject::Create("Crowd")->AddComponent<PassengersManager>();
        // The scene's own socket, so a bus stop that is given the same socket reaches this crowd
        // when it spawns its passengers.
        crowd->passengersManagerSocket = scene.socket;
        crowd->balanceManagerSocket = balanceSocket;
        crowd->route = route ? route : Assets::Load<Routes::Route>("routes/suburbs");
        // This world's copies of the shipped types build the test template.
        for (const char* kind : {"man", "woman", "boy", "girl", "old_man", "old_woman"})
            const_cast<PassengerData&>(*PassengerData::Load(std::string("passengers/") + kind)).passengerPrefab = kTemplate;
        crowd->routeController = driver;
        crowd->shadowBus = &scene.shadowBus->gameObject();
        // Several tests depend on this date, 5 March 2024: the birth year ranges are counted from
        // 2024, and the date text is compared literally.
        crowd->currentDay = 5;
        crowd->currentMonth = 3;
        crowd->currentYear = 2024;
        // The cap test is written for exactly two passengers paying at once; another value would
        // shift its expected sequence.
        crowd->maxImmediatePaymentPassengers = 2;
        crowd->discontentUpdateInterval = 0.5f;
        crowd->cashFactory = std::make_shared<CashFactory>();
        crowd->cardFactory = std::make_shared<CardFactory>();
        crowd->travelPassFactory = std::make_shared<TravelPassFactory>();
        crowd->ageGroupsWeightedBag.PremadeEntries = {{1, 0, AgeGroups::Child}, {2, 0, AgeGroups::Adult},
                                                      {1, 0, AgeGroups::Older}};
    }

    // There is no range check, so the index must be below the stop count given to Build.
    Bus::Stops::BusStop* Stop(int i) const { return driver->busStops[std::size_t(i)].get(); }

    // The random form: type, identity, destination and payment are drawn. With no route passed,
    // the tables of the crowd's own route apply. The stop number doubles as the x position, and a
    // failed spawn gives null.
    Passenger* Spawn(int stop) {
        GameObject* go = crowd->SpawnPassenger(Vector3(float(stop), 0, 0), Stop(stop), nullptr);
        return go ? go->GetComponent<Passenger>() : nullptr;
    }
    // The scripted form: the caller fixes type, paying method, wish to sit and payment, so tests
    // can rely on them without a seed. By default it is a man who waits to pay cash and stands.
    // Everyone appears at the same point, whatever the stop.
    Passenger* SpawnListed(int stop, PayingMethods method = PayingMethods::Wait, DesireToSit wish = DesireToSit::Stand,
                           PaymentTypes payment = PaymentTypes::Cash, const std::string& type = "passengers/man") {
        GameObject* go = crowd->SpawnSpecificPassenger(type, method, wish, payment, "", "", Vector3(0, 0, 2), Stop(stop));
        return go ? go->GetComponent<Passenger>() : nullptr;
    }
};

TEST_F(CrowdFixture, SeededGenerationDrawsEverythingFromTheRouteTables) {
    Build(6);
    world.StepFrames(1);  // the scene starts: the name lists load
    ASSERT_FALSE(crowd->Surnames().empty());
    const Routes::Route& route = *crowd->route;
    // Seeds the generator, spawns 40 passengers, checks each against the tables it should have
    // been drawn from and returns one text per passenger. Seeding inside the lambda is what lets
    // the second call repeat the first.
    auto record = [&] {
        Random::InitState(1234);
        std::vector<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            Passenger* p = Spawn(1);
            EXPECT_NE(p, nullptr);
            if (!p) return seen;
            const auto& type = *p->GetPassengerData();
            // Compares addresses, not contents: loading the same path twice has to give the same
            // object. The fixture depends on that too when it changes passengerPrefab on the
            // loaded types.
            EXPECT_TRUE(std::any_of(route.PassengerTypes().begin(), route.PassengerTypes().end(),
                                    [&](const std::string& path) { return PassengerData::Load(path).get() == &type; }));
            // The name: a first name of the type's sex and a surname, one blank between.
            const std::string& name = p->FullName();
            // Splits at the first blank, so a surname may contain blanks but a first name may not;
            // a first name of two words would fail the list check below.
            const std::size_t blank = name.find(' ');
            EXPECT_NE(blank, std::string::npos);
            EXPECT_TRUE(Contains(type.sex == Sex::Male ? crowd->MaleNames() : crowd->FemaleNames(), name.substr(0, blank)))
                << name;
            EXPECT_TRUE(Contains(crowd->Surnames(), name.substr(blank + 1))) << name;
            // The birth year by age group, counted from 2024.
            const int year = p->DateOfBirth().Year();
            // By year alone these ranges are ages 6 to 12 for children, 65 to 80 for the older and
            // 18 to 40 for adults. The default branch would also take a type without an age group.
            switch (type.ageGroup) {
            case AgeGroups::Child: EXPECT_TRUE(year >= 2012 && year <= 2018) << year; break;
            case AgeGroups::Older: EXPECT_TRUE(year >= 1944 && year <= 1959) << year; break;
            default: EXPECT_TRUE(year >= 1984 && year <= 2006) << year; break;
            }
            // After stop 1 of 6: stops 2 to 5, or 0 for the one past the last.
            const int d = p->DestinationBusStopIndex();
            EXPECT_TRUE(d == 0 || (d >= 2 && d <= 5)) << d;
            // The payment type comes from the route's table of the paying method.
            const PayingMethods paying = p->PayingMethod();
            const auto& table = paying == PayingMethods::Wait        ? route.paymentTypeWaitWeights
                                : paying == PayingMethods::Immediate ? route.paymentTypeImmediateWeights
                                                                     : route.paymentTypeAvoidWeights;
            // The table choice above treats whatever is neither Wait nor Immediate as Avoid, so an
            // Unset method would be checked against the wrong table without being noticed. It is
            // ruled out here.
            EXPECT_NE(paying, PayingMethods::Unset);
            const bool inTable = std::any_of(table.Entries().begin(), table.Entries().end(),
                                             [&](const auto& e) { return e.item == p->PaymentType(); });
            EXPECT_TRUE(inTable) << int(p->PaymentType());
            EXPECT_FALSE(p->IsSandy() && p->IsWet());
            // Joins the four drawn values, so two runs that differ in name, birth date,
            // destination or payment type give different texts.
            seen.push_back(name + "|" + p->DateOfBirth().ToString("dd.MM.yyyy") + "|" + std::to_string(d) + "|" +
                           std::to_string(int(p->PaymentType())));
        }
        // The crowd is emptied before the second run because generation looks at who is listed:
        // leftover passengers would use up the Immediate cap and change the drawn paying methods,
        // even with the same seed.
        crowd->RemoveAllPassengers(true);
        return seen;
    };
    const std::vector<std::string> first = record();
    const std::vector<std::string> again = record();
    EXPECT_EQ(first, again) << "a seeded run repeats";
    // Equal runs alone would also pass if each draw gave the same result. More than 30 different
    // texts among 40 shows that the values do vary, with room for a few coincidences.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 30u);
}

TEST_F(CrowdFixture, PaymentItemFactoryFollowsThePaymentType) {
    Build(6);
    // Valid and invalid variants of a card or travel pass share one factory, so the factory alone
    // does not tell them apart. None and Unset stand for passengers without a payment item.
    const struct {
        PaymentTypes type;
        const PassengerItemsFactory* factory;
    } cases[] = {{PaymentTypes::Cash, crowd->cashFactory.get()},
                 {PaymentTypes::Card, crowd->cardFactory.get()},
                 {PaymentTypes::CardInvalid, crowd->cardFactory.get()},
                 {PaymentTypes::TravelPassCorrect, crowd->travelPassFactory.get()},
                 {PaymentTypes::TravelPassIncorrect, crowd->travelPassFactory.get()},
                 {PaymentTypes::None, nullptr},
                 {PaymentTypes::Unset, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(crowd->FactoryFor(c.type).get(), c.factory) << int(c.type);
}

TEST_F(CrowdFixture, ImmediateCapCountsListedPassengersUntilOneIsRemoved) {
    Build(6);
    // Every type of the route pays at once (on this world's copies of the shipped types).
    for (const std::string& path : crowd->route->PassengerTypes())
        const_cast<PassengerData&>(*PassengerData::Load(path)).payingMethod = PayingMethods::Immediate;
    // With a cap of 2, a and b fill both places and c falls back to Wait. Removing a leaves only b
    // paying at once, so the next spawn gets Immediate again and the one after it Wait. c takes no
    // place, because its method is Wait.
    Passenger* a = Spawn(0);
    Passenger* b = Spawn(0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->PayingMethod(), PayingMethods::Immediate);
    EXPECT_EQ(b->PayingMethod(), PayingMethods::Immediate);
    Passenger* c = Spawn(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PayingMethod(), PayingMethods::Wait) << "the cap of 2 is full";
    // No frame passes before the next spawn, so the place has to be free as soon as the passenger
    // leaves the list, not when its object is destroyed.
    crowd->RemovePassenger(a, false);
    EXPECT_EQ(Spawn(0)->PayingMethod(), PayingMethods::Immediate) << "a place is free again";
    EXPECT_EQ(Spawn(0)->PayingMethod(), PayingMethods::Wait);
}

TEST_F(CrowdFixture, FightValuesComeFromTheTypeAndTheAggressionChance) {
    Build(6);
    // Replaces the builder with one that adds a fight component and links it both ways: the fight
    // knows its passenger, and the passenger exposes the fight through fightController, where the
    // checks below read the values.
    Prefabs::Register(kTemplate, [this] {
        Passenger* p = scene.MakePassenger(Vector3(0.f)).passenger;
        auto* fight = p->gameObject().AddComponent<PassengerFight>();
        fight->regularController = p;
        p->fightController = fight;
        return &p->gameObject();
    });
    world.StepFrames(1);
    Passenger* calm = SpawnListed(0);
    ASSERT_NE(calm->fightController.get(), nullptr);
    EXPECT_EQ(calm->fightController->MaxHealth(), 4);
    EXPECT_FLOAT_EQ(calm->fightController->AggressivenessThreshold(), 6.f);
    EXPECT_FALSE(calm->fightController->ReadyToFight());
    // An increase of 1 with a ceiling of 1 makes the aggression draw certain for a randomly
    // generated passenger. That gives the scripted spawn below its meaning: it stays calm although
    // a draw could not have failed.
    balance->aggressiveChanceIncrement = 1.f;
    balance->maxAggressiveChance = 1.f;
    balance->IncreaseAggressiveChance();
    EXPECT_FALSE(SpawnListed(0)->fightController->ReadyToFight()) << "a scripted passenger draws no aggression";
    // The type is drawn at random here, so the expected health and threshold are read from the
    // passenger's own type and not written as numbers. A passenger ready to fight starts with its
    // aggressiveness exactly at the threshold.
    Passenger* angry = Spawn(0);
    const float threshold = static_cast<float>(angry->GetPassengerData()->AggressivenessThreshold());
    EXPECT_EQ(angry->fightController->MaxHealth(), angry->GetPassengerData()->MaxHealth());
    EXPECT_TRUE(angry->fightController->ReadyToFight());
    EXPECT_FLOAT_EQ(angry->fightController->Aggressiveness(), threshold);
}

TEST_F(CrowdFixture, WetIsDrawnOnlyAfterAFailedSandyDraw) {
    Build(6);
    world.StepFrames(1);
    // With a wet chance of 1, whoever fails the sandy draw is certainly wet, so exactly one of the
    // two must hold. If wet were drawn independently, the sandy passengers would be wet as well
    // and the check in the loop would fail.
    balance->sandyChance = 0.5f;
    balance->wetChance = 1.f;
    balance->stinkyChance = 1.f;
    Random::InitState(5);
    int sandy = 0, wet = 0;
    for (int i = 0; i < 40; ++i) {
        Passenger* p = Spawn(0);
        EXPECT_TRUE(p->IsStinky());
        EXPECT_NE(p->IsSandy(), p->IsWet()) << "one of the two, never both";
        sandy += p->IsSandy() ? 1 : 0;
        wet += p->IsWet() ? 1 : 0;
    }
    // About 20 of 40 are expected on each side. The low bounds prove that both outcomes occur
    // without tying the test to the exact sequence of the seed.
    EXPECT_GT(sandy, 5);
    EXPECT_GT(wet, 5);
}

TEST_F(CrowdFixture, ScriptedPassengerKeepsItsValuesAndGoesTwoStopsOn) {
    Build(8);
    Passenger* p = SpawnListed(5, PayingMethods::Avoid, DesireToSit::Sit, PaymentTypes::None, "passengers/old_woman");
    ASSERT_NE(p, nullptr);
    // Scripted passengers ride two stops: from 5 to 7, the last index of 8 stops. From stop 6 the
    // sum is 8, which equals the stop count and wraps to 0, as checked further down.
    EXPECT_EQ(p->DestinationBusStopIndex(), 7);
    EXPECT_EQ(p->PayingMethod(), PayingMethods::Avoid);
    EXPECT_EQ(p->aiController->DesireToSit(), DesireToSit::Sit);
    EXPECT_EQ(p->PaymentType(), PaymentTypes::None);
    EXPECT_TRUE(p->AlwaysWithChange());
    EXPECT_EQ(p->Sex(), Sex::Female);
    EXPECT_EQ(SpawnListed(6)->DestinationBusStopIndex(), 0);
    // The Immediate cap does not apply to the scripted.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SpawnListed(0, PayingMethods::Immediate)->PayingMethod(), PayingMethods::Immediate);
}

TEST_F(CrowdFixture, DestinationWhenTheEndlessRangeIsEmptyIsTheNextStop) {
    Build(8);
    crowd->isEndless = true;
    // In endless mode starts at 4 and beyond leave the next stop as the one answer. Even 9 gives
    // 10, although the driver lists 8 stops, so the result must not be used as an index into that
    // list.
    for (auto [start, expected] : {std::pair{4, 5}, {5, 6}, {9, 10}})
        EXPECT_EQ(crowd->DetermineDestinationBusStopIndex(start), expected) << start;
    Random::InitState(7);
    // From stop 0 the draw covers 1 to 5. Repeating it 200 times makes a value outside the range
    // very likely to show up.
    for (int i = 0; i < 200; ++i) {
        const int d = crowd->DetermineDestinationBusStopIndex(0);
        ASSERT_TRUE(d >= 1 && d <= 5) << d;
    }
    // Endless stop indices never wrap, even where the next one equals the number of stops.
    driver->busStops.resize(6);
    EXPECT_EQ(crowd->DetermineDestinationBusStopIndex(5), 6);
    // Growing the list back adds two empty references at its end. That is enough here because the
    // rest of the test needs the number of stops and touches no stop itself.
    driver->busStops.resize(8);
    crowd->isEndless = false;
    std::set<int> fromSix;
    for (int i = 0; i < 200; ++i) {
        // From 7, the last of 8, the next index is 8, which wraps to 0, so a single result is
        // possible. From 6 both 7 and the wrapped 0 are, and 200 draws leave practically no chance
        // of seeing just one of them.
        ASSERT_EQ(crowd->DetermineDestinationBusStopIndex(7), 0);
        fromSix.insert(crowd->DetermineDestinationBusStopIndex(6));
    }
    EXPECT_EQ(fromSix, (std::set<int>{0, 7}));
}

TEST_F(CrowdFixture, MissingNamesAndAgeGroupDoNotCrash) {
    Build(6);
    // No frame is stepped in this test, because starting the scene loads the shipped name lists
    // and would overwrite these three.
    crowd->UseNameLists({"Surname"}, {"Tom"}, {});
    // A copy, so that clearing the name, birth date and age group leaves the loaded type as it
    // was.
    auto woman = std::make_shared<PassengerData>(*Assets::Load<PassengerData>("passengers/woman"));
    woman->ageGroup = AgeGroups::Unset;
    woman->fullName.clear();
    woman->dateOfBirth.clear();
    Random::InitState(3);
    for (int i = 0; i < 50; ++i) {
        GameObject* go = crowd->SpawnSpecificPassenger(woman, PayingMethods::Wait, DesireToSit::Stand, PaymentTypes::Cash,
                                                       "", Vector3(0.f), Stop(0));
        ASSERT_NE(go, nullptr);
        Passenger* p = go->GetComponent<Passenger>();
        // With no female names the first name is empty, but the separating blank is still written,
        // hence the leading blank. An unset age group falls back to the adult years 1984 to 2006.
        EXPECT_EQ(p->FullName(), " Surname");
        const int year = p->DateOfBirth().Year();
        EXPECT_TRUE(year >= 1984 && year <= 2006) << year;
    }
}

TEST_F(CrowdFixture, FixedNamesAndDatesOfATypeAreKept) {
    Build(6);
    world.StepFrames(1);
    auto fixed = std::make_shared<PassengerData>(*Assets::Load<PassengerData>("passengers/old_man"));
    fixed->fullName = "Ivan Petrov";
    fixed->dateOfBirth = "07.03.1950";
    // Holds the type by reference, so the changes made to it further down apply to the next
    // passenger it spawns.
    auto spawn = [&] {
        return crowd->SpawnSpecificPassenger(fixed, PayingMethods::Wait, DesireToSit::Stand, PaymentTypes::Cash, "",
                                             Vector3(0.f), Stop(0))
            ->GetComponent<Passenger>();
    };
    Passenger* p = spawn();
    EXPECT_EQ(p->FullName(), "Ivan Petrov");
    // The type's text is day, month, year separated by dots, while DateTime takes year, month,
    // day: "07.03.1950" is 7 March, not 3 July.
    EXPECT_EQ(p->DateOfBirth(), DateTime(1950, 3, 7));

    // Only the year fixed, in a year without 29 February: every drawn day is a real date.
    fixed->dateOfBirth = "1950";
    fixed->dobOnlyYear = true;
    // Capturing starts before the first draw, so an error logged for an impossible date, such as
    // 29 February 1950, is counted at the end.
    LogCapture log;
    Random::InitState(21);
    std::set<int> months;
    // About one draw in 1400 is 29 February of a leap year.
    EXPECT_EQ(spawn()->DateOfBirth().Year(), 1950);
    // Calls the date function directly, which avoids creating thousands of passengers. At one leap
    // day in about 1400 draws, 6000 draws should meet the case roughly four times, where a single
    // spawn would almost surely miss it.
    for (int i = 0; i < 6000; ++i) {
        const DateTime born = crowd->DateOfBirthFor(*fixed);
        ASSERT_EQ(born.Year(), 1950);
        months.insert(born.Month());
        if (born.Month() == 2) {
            EXPECT_LE(born.Day(), 28);
        }
    }
    EXPECT_EQ(months.size(), 12u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CrowdFixture, AnEmptyNameListIsReportedWithItsFile) {
    Build(6);
    // The asset root is shared by everything that loads assets, so it is remembered here and put
    // back right after the lists are read, before the checks, where a failure cannot leave later
    // loads pointing at the temporary folder.
    const std::filesystem::path oldRoot = Assets::root();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "busfare_crowd_names";
    std::filesystem::create_directories(dir / "text");
    // Windows line ends, to check that no carriage return stays attached to a name.
    std::ofstream(dir / "text" / "surnames.txt") << "Smith\r\nJones\r\n";
    // Splits into "Tom", two blanks, "Bob" with trailing blanks, and an empty piece after the last
    // line end. The empty piece is dropped before trimming, while the blank one is trimmed to an
    // empty name and kept, which gives three entries.
    std::ofstream(dir / "text" / "male_names.txt") << "Tom\n  \nBob  \n";
    std::ofstream(dir / "text" / "female_names.txt") << "";
    Assets::SetRoot(dir);
    LogCapture log;
    crowd->LoadNameLists();
    Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("text/female_names.txt", LogLevel::Error));
    EXPECT_EQ(crowd->Surnames(), (std::vector<std::string>{"Smith", "Jones"}));
    EXPECT_EQ(crowd->MaleNames(), (std::vector<std::string>{"Tom", "", "Bob"})) << "a blank line is an empty name";
    EXPECT_TRUE(crowd->FemaleNames().empty());
}

TEST_F(CrowdFixture, TodayAsTextHasTwoDigitDayAndMonth) {
    Build(6);
    // Day first, with slashes: 5 March 2024. The fixed birth dates of passenger types use dots
    // instead, so the two texts are not interchangeable.
    EXPECT_EQ(crowd->GetCurrentDateString(), "05/03/2024");
    EXPECT_EQ(crowd->CurrentDate(), DateTime(2024, 3, 5));
    crowd->currentDay = 28;
    crowd->currentMonth = 11;
    EXPECT_EQ(crowd->GetCurrentDateString(), "28/11/2024");
}

TEST_F(CrowdFixture, SubscribersAreHandedToPassengersCreatedAfterThem) {
    Build(6);
    std::vector<std::string> heard;
    crowd->OnPassengerEnteredBus.Add([&](Passenger*) { heard.push_back("early"); });
    Passenger* first = SpawnListed(0);
    crowd->OnPassengerEnteredBus.Add([&](Passenger*) { heard.push_back("late"); });
    Passenger* second = SpawnListed(0);
    // The first passenger was created while "early" was the sole subscriber, so its event reaches
    // that one alone. The second was created after both and reaches them in the order they
    // subscribed. Code that must hear about every passenger has to subscribe before the first
    // spawn.
    first->OnEnteredBus.Raise(first);
    EXPECT_EQ(heard, (std::vector<std::string>{"early"}));
    heard.clear();
    second->OnEnteredBus.Raise(second);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late"}));

    // The fight events cross over: the passenger knocked out is the player's win.
    Passenger* won = nullptr;
    int lost = 0;
    crowd->OnWonFight.Add([&](Passenger* p) { won = p; });
    crowd->OnLostFight().Add([&] { ++lost; });
    Passenger* third = SpawnListed(0);
    third->OnKnockedOut.Raise(third);
    third->OnWonFight.Raise();
    EXPECT_EQ(won, third);
    EXPECT_EQ(lost, 1);
    // The second passenger was created before the OnWonFight handler was added, so its knockout
    // leaves won pointing at the third.
    second->OnKnockedOut.Raise(second);
    EXPECT_EQ(won, third) << "an earlier passenger does not reach a later subscriber";
}

TEST_F(CrowdFixture, HandOverKeepsWhatTheTemplateSubscribedItself) {
    Build(6);
    int own = 0, service = 0;
    // The template subscribes its own handler while it is being built, before the service hands
    // over its subscribers. The hand-over therefore has to add to the event; replacing its list
    // would drop this handler and leave own at 0.
    Prefabs::Register(kTemplate, [this, &own] {
        Passenger* p = scene.MakePassenger(Vector3(0.f)).passenger;
        p->OnEnteredBus.Add([&own](Passenger*) { ++own; });
        return &p->gameObject();
    });
    crowd->OnPassengerEnteredBus.Add([&service](Passenger*) { ++service; });
    Passenger* p = SpawnListed(0);
    p->OnEnteredBus.Raise(p);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(service, 1);
}

TEST_F(CrowdFixture, ServedPassengersAreCountedOnce) {
    Build(6);
    int served = 0;
    crowd->OnPassengerWasServed.Add([&](Passenger*) { ++served; });
    Passenger* p = SpawnListed(0);
    world.StepFrames(1);
    p->SetHasPaid(true);
    p->SetGotChange(true);
    p->SetGotTicket(true);
    // Paid, change and ticket are already in place, so setting one of them again must neither
    // raise the event a second time nor raise the count.
    p->SetGotChange(true);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(crowd->PassengersServedOnRoute(), 1);
}

TEST_F(CrowdFixture, NobodyAboardMeansNoDiscontentAndTheCounterSplitsTicketHolders) {
    Build(6);
    auto* label = GameObject::Create("Counter")->AddComponent<Label>();
    crowd->totalPassengersAmountTMP = label;
    world.StepFrames(1);
    // An average over nobody would be 0 divided by 0. The exact comparison also catches that,
    // since a not-a-number value equals nothing.
    EXPECT_EQ(crowd->AverageDiscontent(), 0.f);
    EXPECT_EQ(label->text(), "<color=green>0</color>/<color=red>0</color>");
    Passenger* paid = SpawnListed(0);
    Passenger* scammer = SpawnListed(0, PayingMethods::Wait, DesireToSit::Stand, PaymentTypes::None);
    Passenger* waiting = SpawnListed(0);
    world.StepFrames(1);
    EXPECT_TRUE(crowd->PassengersInBus().empty()) << "waiting at the stop is not aboard";
    paid->SetIsInBus(true);
    scammer->SetIsInBus(true);
    // Both hold a ticket, so the ticket cannot tell them apart: the cash payer counts as green and
    // the one with payment type None as red. The waiting passenger is not aboard and appears in
    // neither number.
    paid->SetGotTicket(true);
    scammer->SetGotTicket(true);
    // The counter text is refreshed as the world runs, so a frame has to pass before the label
    // shows the new passengers. PassengersInBus is computed when it is called.
    world.StepFrames(1);
    EXPECT_EQ(label->text(), "<color=green>1</color>/<color=red>1</color>");
    EXPECT_EQ(crowd->PassengersInBus().size(), 2u);
    EXPECT_EQ(crowd->AverageDiscontent(), 0.f);
    (void)waiting;
}

TEST_F(CrowdFixture, TheBarReceivesTheAverageAtItsIntervalWhileActive) {
    Build(6);
    auto* barObject = GameObject::Create("DiscontentBar");
    auto* slider = GameObject::Create("Slider", &barObject->transform())->AddComponent<Slider>();
    auto* bar = barObject->AddComponent<DiscontentBar>();
    bar->discontentSlider = slider;
    bar->facesThresholds = {0.f, 0.5f};
    bar->facesSprites = {"calm", "cross"};
    bar->discontentAnimationDuration = 0.2f;
    crowd->discontentBar = bar;
    world.StepFrames(1);
    // A value that an empty bus cannot produce, so any update of the bar would visibly move the
    // slider away from it.
    slider->SetValue(0.7f);
    barObject->SetActive(false);
    world.StepSeconds(1.f, 0.05f);
    EXPECT_FLOAT_EQ(slider->value(), 0.7f) << "an inactive bar is not fed";
    barObject->SetActive(true);
    // One second covers the 0.5 second update interval plus the 0.2 second animation, so the
    // slider has time to arrive at the average.
    world.StepSeconds(1.f, 0.05f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f) << "an empty bus averages 0";
}

TEST_F(CrowdFixture, WhenSeatsRunOutTheNextSitterStands) {
    Build(6);
    Bus::Seats::Seat* s1 = scene.AddSeat(-3.f);
    Bus::Seats::Seat* s2 = scene.AddSeat(3.f);
    crowd->seats = {s1, s2};
    std::vector<Passenger*> sitters;
    for (int i = 0; i < 3; ++i) sitters.push_back(SpawnListed(0, PayingMethods::Wait, DesireToSit::Sit));
    world.StepFrames(2);
    for (int i = 0; i < 3; ++i) {
        // Boarding takes a parts record, but these passengers came from the crowd and not from the
        // scene, so a record is filled with just the passenger.
        testscene::PassengerParts parts;
        parts.passenger = sitters[std::size_t(i)];
        scene.Board(world, parts, Vector3(float(i) - 1.f, 0.02f, 0.f));
    }
    std::set<Bus::Seats::Seat*> taken;
    int standing = 0;
    for (Passenger* p : sitters) {
        ASSERT_TRUE(p->IsInBus());
        // A set drops duplicates: if two passengers had chosen the same seat, it would hold one
        // seat and the comparison with both seats would fail. A passenger without a chosen seat
        // counts as standing.
        if (Bus::Seats::Seat* s = p->aiController->ChosenSeat()) taken.insert(s);
        else ++standing;
    }
    EXPECT_EQ(taken, (std::set<Bus::Seats::Seat*>{s1, s2}));
    EXPECT_EQ(standing, 1);
    EXPECT_TRUE(s1->IsOccupied() && s2->IsOccupied());
}

TEST_F(CrowdFixture, ShakeKnocksARoundedShareCappedByThoseAboard) {
    Build(6);
    struct Case {
        int listed, aboard;
        float percentage;
        int hits;
    };
    // The share is taken from those listed, rounded half to even, then capped by those aboard. 5 ×
    // 0.5 = 2.5 gives 2, and 7 × 0.5 = 3.5 gives 4; with 3 of the 7 aboard the 4 is cut to 3.
    for (Case c : {Case{5, 5, 0.5f, 2}, Case{7, 7, 0.5f, 4}, Case{7, 3, 0.5f, 3}, Case{4, 4, 1.f, 4}}) {
        // Clears the previous case first. Its passengers count into a variable that ended with
        // that round of the loop, so they must be gone before anyone is hit again.
        crowd->RemoveAllPassengers(false);
        world.StepFrames(1);
        int hits = 0;
        for (int i = 0; i < c.listed; ++i) {
            Passenger* p = SpawnListed(0);
            p->aiController->OnGettingHit.Add([&] { ++hits; });
            if (i < c.aboard) p->SetIsInBus(true);
        }
        world.StepFrames(1);
        crowd->HitPartOfPassengers(c.percentage, 1.f);
        EXPECT_EQ(hits, c.hits) << c.listed << " listed, " << c.aboard << " aboard";
    }
}

TEST_F(CrowdFixture, FightStateFollowsAfterATenthOfGameTime) {
    Build(6);
    auto* states = GameObject::Create("States")->AddComponent<Frame::StateController>();
    crowd->stateController = states;
    Passenger* p = SpawnListed(0);
    world.StepFrames(1);
    // The active passenger is set at once, while the change of state waits a tenth of a second.
    // Code running in between already sees the passenger with the old state still in force.
    crowd->ActivateFightState(p);
    EXPECT_EQ(crowd->GetActivePassenger(), p);
    EXPECT_TRUE(crowd->HasActivePassenger());
    Time::timeScale = 0.f;
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(states->CurrentState(), Frame::States::RegularState) << "the wait stands still while paused";
    Time::timeScale = 1.f;
    // Brackets the delay of 0.1: after 0.05 the state must not have changed yet, and after another
    // 0.1, which makes 0.15 in total, it must have.
    world.StepSeconds(0.05f, 0.025f);
    EXPECT_EQ(states->CurrentState(), Frame::States::RegularState);
    world.StepSeconds(0.1f, 0.025f);
    EXPECT_EQ(states->CurrentState(), Frame::States::FightState);
    crowd->ActivateRegularState(false);
    EXPECT_EQ(states->CurrentState(), Frame::States::RegularState);
    EXPECT_FALSE(crowd->HasActivePassenger());
    // Dialogue, stunned and regular states take effect within the call, unlike the fight state, so
    // no frame is stepped here. Stunned and regular also clear the active passenger.
    crowd->ActivateDialogueState(p);
    EXPECT_EQ(states->CurrentState(), Frame::States::DialogueState);
    crowd->ActivateStunnedState(false);
    EXPECT_EQ(states->CurrentState(), Frame::States::StunnedState);
    EXPECT_EQ(crowd->GetActivePassenger(), nullptr);
}

TEST_F(CrowdFixture, KickedOutIncreaseShrinksWithTheCrowd) {
    Build(6);
    crowd->someoneKickedOutDiscontentIncrease = 0.3f;
    // With nobody listed, log2(0 + 1) is 0 and the formula would divide by it, so an empty crowd
    // has to give 0 as a case of its own.
    EXPECT_EQ(crowd->KickedOutDiscontentIncrease(), 0.f);
    // The sizes make the logarithm a whole number: log2 of 2, 4 and 8 is 1, 2 and 3, so the
    // increase falls from 0.3 to about 0.212 and 0.173. The inner loop tops the crowd up from one
    // size to the next.
    for (auto [n, factor] : {std::pair{1, 1.f}, {3, std::sqrt(0.5f)}, {7, std::sqrt(1.f / 3.f)}}) {
        while (int(crowd->AllPassengers().size()) < n) SpawnListed(0);
        EXPECT_NEAR(crowd->KickedOutDiscontentIncrease(), 0.3f * factor, 1e-6f) << n;
    }
}

// An innocent thrown out raises every listed passenger's discontent, the knocked-out ones and
// itself included; a scammer's stays. Knocked-out passengers count neither aboard nor in the
// average, and throwing one out raises nobody's.
TEST_F(CrowdFixture, InnocentThrownOutRaisesEveryonesDiscontent) {
    Build(6);
    crowd->someoneKickedOutDiscontentIncrease = 0.3f;
    Passenger* innocent = SpawnListed(0);
    Passenger* out = SpawnListed(0);
    Passenger* scammer = SpawnListed(0, PayingMethods::Wait, DesireToSit::Stand, PaymentTypes::None);
    Passenger* calm = SpawnListed(0);
    world.StepFrames(1);
    auto* fight = out->gameObject().AddComponent<PassengerFight>();
    out->fightController = fight;
    for (Passenger* p : {innocent, out, scammer, calm}) p->SetIsInBus(true);
    // From here on the passenger still has the in-bus flag but no longer counts as aboard, which
    // is why 3 of the 4 remain. Its own discontent of 0.5, set below, must leave the average at 0.
    fight->SetIsKnockedOut();
    EXPECT_EQ(crowd->PassengersInBus().size(), 3u);
    out->IncreaseDiscontent(0.5f);
    EXPECT_FLOAT_EQ(crowd->AverageDiscontent(), 0.f);
    // Four passengers are listed at the throw-out, the thrown-out one included: 0.3 × (1 ÷
    // log2(5))^0.5 is about 0.197. Taking the passenger off the list before computing the increase
    // would give a larger value.
    const float each = 0.3f * std::sqrt(static_cast<float>(1.0 / std::log2(5.0)));
    innocent->GetKickedOutOfBus();
    EXPECT_NEAR(innocent->Discontent(), each, 1e-6f);
    EXPECT_NEAR(out->Discontent(), 0.5f + each, 1e-6f);
    EXPECT_NEAR(calm->Discontent(), each, 1e-6f);
    EXPECT_FLOAT_EQ(scammer->Discontent(), 0.f);
    out->GetKickedOutOfBus();
    EXPECT_NEAR(calm->Discontent(), each, 1e-6f);
}

TEST_F(CrowdFixture, DestinationMovesOnAndWrapsOnlyOutsideEndless) {
    Build(6);
    Passenger* p = SpawnListed(3);
    // Placed on the last of 6 stops: moving on gives 6, which equals the stop count and becomes 0.
    // In endless mode the same step keeps 6.
    p->SetDestinationBusStopIndex(5);
    crowd->TransitionDestinationBusStopToNext(&p->gameObject());
    EXPECT_EQ(p->DestinationBusStopIndex(), 0);
    crowd->isEndless = true;
    p->SetDestinationBusStopIndex(5);
    crowd->TransitionDestinationBusStopToNext(&p->gameObject());
    EXPECT_EQ(p->DestinationBusStopIndex(), 6);
}

TEST_F(CrowdFixture, RemovingTakesPassengersOffTheListAndDestroysThem) {
    Build(6);
    // Held as Ref and not as plain pointers, because a Ref turns false once its object is
    // destroyed. That makes the last two checks possible; a plain pointer would dangle.
    Ref<Passenger> a = SpawnListed(0);
    Ref<Passenger> b = SpawnListed(0);
    crowd->RemovePassenger(a.get(), false);
    // The list is read without stepping a frame, so removal from it is immediate. Destruction is
    // checked after a frame further down.
    EXPECT_EQ(crowd->AllPassengers(), (std::vector<Passenger*>{b.get()}));
    crowd->HideAllPassengers(true);
    world.StepFrames(1);
    EXPECT_TRUE(crowd->AllPassengers().empty());
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(CrowdFixture, ABusStopSpawnsItsPassengersThroughTheService) {
    Build(8);
    Bus::Stops::BusStop* stop = Stop(2);
    // The stop is turned by 90 degrees so that a passenger left at its default orientation would
    // fail the facing check below, where a dot product of 1 means the same direction.
    stop->transform().SetRotation(Quat::Euler(0, 90, 0));
    stop->passengersManagerSocket = scene.socket;
    // Minimum and maximum are equal, which turns the random amount into exactly three, one for
    // each spawn point.
    stop->SetPassengersAmounts(3, 3);
    for (int i = 0; i < 3; ++i) {
        auto* at = GameObject::Create("Spawn");
        at->transform().SetPosition(Vector3(float(i) * 2.f, 0, -5));
        stop->spawnLocations.push_back(&at->transform());
    }
    world.StepFrames(1);
    stop->SpawnNPCs();
    ASSERT_EQ(stop->CurrentPassengers().size(), 3u);
    ASSERT_EQ(crowd->AllPassengers().size(), 3u);
    std::set<float> xs;
    for (Passenger* p : crowd->AllPassengers()) {
        EXPECT_FALSE(p->FullName().empty());
        const int d = p->DestinationBusStopIndex();
        EXPECT_TRUE(d == 0 || (d >= 3 && d <= 7)) << d;
        EXPECT_NEAR(glm::dot(p->transform().forward(), stop->transform().forward()), 1.f, 1e-4f);
        xs.insert(p->transform().position().x);
    }
    EXPECT_EQ(xs, (std::set<float>{0.f, 2.f, 4.f})) << "one passenger at each spawn point";

    // A stop with listed passengers spawns exactly those.
    Bus::Stops::BusStop* scripted = Stop(5);
    scripted->passengersManagerSocket = scene.socket;
    scripted->spawnLocations = {stop->spawnLocations[0]};
    // One listed entry means one passenger, so the crowd grows from 3 to 4 and the newcomer is
    // last in the list. It follows the scripted rule of two stops on: from 5 to 7.
    scripted->passengersToSpawn = {{"passengers/old_man", PayingMethods::Immediate, DesireToSit::Sit,
                                    PaymentTypes::TravelPassCorrect, "", ""}};
    scripted->SpawnNPCs();
    ASSERT_EQ(crowd->AllPassengers().size(), 4u);
    Passenger* listed = crowd->AllPassengers().back();
    EXPECT_EQ(listed->PaymentType(), PaymentTypes::TravelPassCorrect);
    EXPECT_EQ(listed->DestinationBusStopIndex(), 7);
    EXPECT_EQ(listed->AgeGroup(), AgeGroups::Older);
}

TEST_F(CrowdFixture, OneOfAKindTypeIsNotDrawnTwiceUnlessNothingElseIsLeft) {
    // The crowd keeps this same object and not a copy, so changing its passengerTypes later in the
    // test alters what the crowd draws from.
    auto route = std::make_shared<Routes::Route>();
    route->passengerTypes = {"passengers/boy", "passengers/girl"};
    Build(6, route);
    // The shipped types carry no such type; the test marks one on this world's copy.
    const_cast<PassengerData&>(*PassengerData::Load("passengers/girl")).shouldBeOneInBus = true;
    // Build has already set up the crowd with three age groups. Changing the entries is followed
    // by clearing and refilling the bag, so that draws use the new list, which holds children
    // only.
    crowd->ageGroupsWeightedBag.PremadeEntries = {{1, 0, AgeGroups::Child}};
    crowd->ageGroupsWeightedBag.ClearBag();
    crowd->ageGroupsWeightedBag.InitializePremadeEntries();
    Random::InitState(11);
    int girls = 0;
    for (int i = 0; i < 40; ++i) girls += Spawn(0)->Sex() == Sex::Female ? 1 : 0;
    // The first girl stays listed and rules her type out for the remaining draws, which then give
    // boys. Exactly 1 shows both that the type can be drawn and that it is not repeated.
    EXPECT_EQ(girls, 1);
    // With only that type on the route, the filter leaves nothing and the choice is among all.
    route->passengerTypes = {"passengers/girl"};
    // The earlier girl is still listed, so the rule would exclude the one type there is. The spawn
    // must succeed all the same instead of ending without a type.
    EXPECT_EQ(Spawn(0)->Sex(), Sex::Female);
}

TEST_F(CrowdFixture, StopAdvancesAreRaisedAsBusStops) {
    Build(6);
    world.StepFrames(1);
    int stops = 0;
    crowd->OnBusStop().Add([&] { ++stops; });
    // Raised by hand, since the inactive driver does not advance by itself. The crowd forwards it
    // as an event without arguments, so its subscribers learn that a stop was reached but not
    // which one.
    driver->OnIncrementStop.Raise(1, "Elm Park", 2);
    EXPECT_EQ(stops, 1);
}

TEST_F(CrowdFixture, ModifiedGravityIsSetWhenTheSceneStarts) {
    auto route = std::make_shared<Routes::Route>(*Assets::Load<Routes::Route>("routes/suburbs"));
    route->isGravityModified = true;
    route->modifiedGravity = -1.6f;
    // Gravity is global to the physics engine and would leak into later tests. The old value is
    // stored before Build, and the new one is copied and then undone before the check, so a
    // failure cannot leave it changed.
    const Vector3 before = Physics::gravity();
    Build(6, route);
    world.StepFrames(1);
    const Vector3 during = Physics::gravity();
    Physics::SetGravity(before);
    EXPECT_EQ(during, Vector3(0.f, -1.6f, 0.f));
}

TEST_F(CrowdFixture, TakenItemsRaiseTheirOwnEventOnly) {
    Build(6);
    int cash = 0, passes = 0;
    const CashEventArgs* cashArgs = nullptr;
    const TravelPassEventArgs* passArgs = nullptr;
    crowd->OnCashTake.Add([&](Object*, const CashEventArgs* e) { ++cash, cashArgs = e; });
    crowd->OnTravelPassTake.Add([&](Object*, const TravelPassEventArgs* e) { ++passes, passArgs = e; });
    auto* cashItem = GameObject::Create("Cash")->AddComponent<CashUnit>();
    auto* passItem = GameObject::Create("Pass")->AddComponent<TravelPassUnit>();
    auto* cardItem = GameObject::Create("Card")->AddComponent<CardUnit>();
    // Both argument objects live until the end of the test, because the handlers keep plain
    // pointers to them and the checks compare addresses.
    const CashEventArgs bills{Player::BillList{}};
    const TravelPassEventArgs pass{"A B", "01/01/2000", "", "01/01/2030", LocalizedString{}, LocalizedString{},
                                   LocalizedString{}};
    crowd->RaiseItemTakeEvent(&bills, cashItem);
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(cashArgs, &bills);
    // The kind of item picks the event, not the kind of arguments: a travel pass with cash
    // arguments raises OnTravelPassTake with null. Handlers of both events therefore have to allow
    // for null arguments.
    crowd->RaiseItemTakeEvent(&bills, passItem);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(passArgs, nullptr) << "arguments of another kind arrive as none";
    // A card has no event of its own here, and neither has a null item, so both calls leave the
    // total at 2 even with valid travel pass arguments.
    crowd->RaiseItemTakeEvent(&pass, cardItem);
    crowd->RaiseItemTakeEvent(&pass, nullptr);
    EXPECT_EQ(cash + passes, 2);
}

using FakeStats = testing_support::FakeStatsManager;


TEST_F(CrowdFixture, PassengerEventsCountInTheStatistics) {
    Build(6);
    auto stats = std::make_shared<Stats::StatsManagerSocket>();
    auto* fake = GameObject::Create("Stats")->AddComponent<FakeStats>();
    stats->Instance = static_cast<Stats::IStatsManager*>(fake);
    Passenger* before = SpawnListed(0);  // spawned without a statistics service: not counted
    crowd->statsManagerSocket = stats;
    Passenger* a = SpawnListed(0);
    Passenger* b = SpawnListed(0);
    world.StepFrames(1);
    for (Passenger* p : {before, a, b}) {
        // The flag is set before the entry event is raised, because the record of passengers
        // aboard is taken from the crowd at that moment and has to include the one entering.
        p->SetIsInBus(true);
        p->OnEnteredBus.Raise(p);
        p->OnStartFight.Raise(p);
        p->OnKnockedOut.Raise(p);
        p->OnKickedOut.Raise(p);
        p->OnNonScammerKickedOut.Raise(p);
        p->OnValuableTaken.Raise();
    }
    a->SetHasPaid(true);
    a->SetGotChange(true);
    a->SetGotTicket(true);
    for (const char* k : {"FightsStarted", "FightsWon", "PassengersEjected", "InnocentPassengersEjected", "ValuablesStolen"})
        EXPECT_EQ(fake->Get(k), 2) << k;
    // Only one passenger went through payment, change and ticket. The maximum aboard reaches 3
    // because the passenger spawned without statistics still sits in the bus and is counted when
    // the last one enters, although its own events are not recorded.
    EXPECT_EQ(fake->Get("PassengersServed"), 1);
    EXPECT_EQ(fake->Get("MaxPassengersOnBoard"), 3) << "the count aboard when the last one entered";
}

TEST(PassengerContent, ShippedNameListsAndRoutesHoldWhatGenerationNeeds) {
    World world;
    for (const char* name : {"surnames", "male_names", "female_names"}) {
        const std::optional<std::string> text = TextResources::Load(name);
        ASSERT_TRUE(text) << name;
        const std::vector<std::string> names = PassengersManager::SplitNameList(*text);
        EXPECT_GE(names.size(), 100u) << name;
        // A line of blanks would become an empty name and could be drawn for a passenger. Wholly
        // empty lines are dropped by the split and do not count here.
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0) << name << " has a blank line";
    }
    // Walks the folder instead of a fixed list, so a newly added route is checked without touching
    // the test. Anything else put in that folder would be taken for a route and fail to load.
    for (const auto& entry : std::filesystem::directory_iterator(Assets::root() / "data" / "routes")) {
        const std::string path = "routes/" + entry.path().stem().string();
        auto route = Assets::Load<Routes::Route>(path);
        ASSERT_TRUE(route) << path;
        EXPECT_FALSE(route->PassengerTypes().empty()) << path;
        for (const std::string& type : route->PassengerTypes()) {
            auto data = PassengerData::Load(type);
            ASSERT_TRUE(data) << path << ": " << type;
            EXPECT_FALSE(data->PassengerPrefab().empty()) << type;
            // An unset age group would not fail at run time: the passenger would quietly get an
            // adult's birth date. This catches such a type in the data.
            EXPECT_NE(data->AgeGroup(), AgeGroups::Unset) << type;
        }
    }
}

// ---- on a driven route ---------------------------------------------------------------------

struct NoEnd : Component, GameEnd::IGameEndManager {
    // The driver needs a game-end service behind its socket. These endings do nothing, so no
    // ending the driver calls for can cut a test short.
    void EndGame(bool, bool) override {}
    void EndGameAngry(bool, bool) override {}
    void EndGameTut(bool, bool) override {}
    void EndTutorial() override {}
};

// The route driver on a straight track of 100 with the Suburbs stops, its bus, and the crowd
// service spawning the test passenger at the first stop's spawn trigger.
struct DrivenRouteFixture : testing::Test {
    World world;
    testscene::BusScene scene;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceSocket = std::make_shared<Balance::BalanceManagerSocket>();
    std::shared_ptr<GameEnd::GameEndManagerSocket> endSocket = std::make_shared<GameEnd::GameEndManagerSocket>();
    // A copy, so tests can change the route without touching the loaded asset. Members are
    // initialised in declaration order, so world already exists when the asset is loaded; keep
    // world first.
    std::shared_ptr<Routes::Route> route =
        std::make_shared<Routes::Route>(*Assets::Load<Routes::Route>("routes/suburbs"));
    PassengersManager* crowd = nullptr;
    Bus::BusUnit* bus = nullptr;
    Bus::RouteController* driver = nullptr;
    Collider* busBody = nullptr;

    void Build() {
        // A static flag that outlives the world. It is reset so that a game end left over from an
        // earlier test does not affect this route.
        GameEnd::GameEndManager::IsGameEnd = false;
        scene.Build(Vector3(0, 0, 40));
        Prefabs::Register(kTemplate, [this] { return &scene.MakePassenger(Vector3(0.f)).passenger->gameObject(); });
        // Redirects just the types on this route to the test passenger; a test that spawns a type
        // from elsewhere has to redirect that type itself.
        for (const std::string& path : route->PassengerTypes())
            const_cast<PassengerData&>(*PassengerData::Load(path)).passengerPrefab = kTemplate;
        endSocket->Instance = static_cast<GameEnd::IGameEndManager*>(GameObject::Create("End")->AddComponent<NoEnd>());
        auto* balance = GameObject::Create("Balance")->AddComponent<Balance::BalanceManager>();
        balanceSocket->Instance = static_cast<Balance::IBalanceManager*>(balance);
        auto* track = GameObject::Create("Track")->AddComponent<SplineContainer>();
        track->AddSpline(Spline::Linear({{0, 0, 0}, {100, 0, 0}}));

        GameObject* busObject = GameObject::Create("Bus");
        bus = busObject->AddComponent<Bus::BusUnit>();
        bus->balanceManagerSocket = balanceSocket;
        bus->passengersManagerSocket = scene.socket;
        driver = busObject->AddComponent<Bus::RouteController>();
        driver->busController = bus;
        driver->passengersManagerSocket = scene.socket;
        driver->balanceManagerSocket = balanceSocket;
        driver->gameEndManagerSocket = endSocket;
        driver->track = track;
        driver->routeTemplate = route;
        driver->route = route;
        driver->controllerInitialDiscontentThreshold = 0.5f;
        driver->controllerUpperDiscontentThreshold = 1.f;
        driver->stopsWithoutNPCs = 100;
        // The number of stops follows the route's own table, so the driver's list and the route
        // agree. The crowd's wrap to 0 depends on that number.
        for (std::size_t i = 0; i < route->BusStopsPercentages().size(); ++i) {
            auto* stop = GameObject::Create("Stop")->AddComponent<Bus::Stops::BusStop>();
            stop->SetIndex(static_cast<int>(i));
            driver->busStops.push_back(stop);
        }
        GameObject* body = GameObject::Create("BusBody", &busObject->transform());
        // Layer 3 is the one ArmStop puts into the stop's mask; if the two differ, the stop
        // ignores the bus.
        body->SetLayer(3);
        busBody = body->AddComponent<BoxCollider>();

        BuildScope scope;
        crowd = GameObject::Create("Crowd")->AddComponent<PassengersManager>();
        crowd->passengersManagerSocket = scene.socket;
        crowd->balanceManagerSocket = balanceSocket;
        crowd->route = route;
        crowd->routeController = driver;
        crowd->shadowBus = &scene.shadowBus->gameObject();
        crowd->currentDay = 1;
        crowd->currentMonth = 6;
        crowd->currentYear = 2026;
        crowd->maxImmediatePaymentPassengers = 3;
        crowd->ageGroupsWeightedBag.PremadeEntries = {{1, 0, AgeGroups::Child}, {1, 0, AgeGroups::Adult},
                                                      {1, 0, AgeGroups::Older}};
    }

    // Makes a stop able to spawn: a trigger, the bus layer, the crowd's socket, a fixed amount and
    // one spawn point per passenger. Call it once per stop, since a second call would add another
    // trigger and append more spawn points.
    Bus::Stops::BusStop* ArmStop(int index, int passengers) {
        Bus::Stops::BusStop* stop = driver->busStops[std::size_t(index)].get();
        auto* trigger = stop->gameObject().AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        stop->spawnTrigger = trigger;
        // Bit 3 set, the value 8, selects layer 3, where the bus body is.
        stop->busMask = LayerMask(1 << 3);
        stop->passengersManagerSocket = scene.socket;
        stop->SetPassengersAmounts(passengers, passengers);
        for (int i = 0; i < passengers; ++i) {
            auto* at = GameObject::Create("SpawnPoint");
            at->transform().SetPosition(Vector3(float(i), 0, -6));
            stop->spawnLocations.push_back(&at->transform());
        }
        return stop;
    }
};

TEST_F(DrivenRouteFixture, TheSpawnTriggerFillsTheStopAndStopsReachTheCrowdsSubscribers) {
    Build();
    // One short step lets the scene start before the stop is armed and any event is raised.
    world.Step(0.01f);
    Bus::Stops::BusStop* first = ArmStop(0, 3);
    const int stops = static_cast<int>(driver->BusStops().size());
    // The trigger is entered by a direct call with the bus body, so spawning is tested without
    // driving the bus to the stop.
    first->OnTriggerEnter(*busBody);
    ASSERT_TRUE(first->SpawnedNPCs());
    ASSERT_EQ(crowd->AllPassengers().size(), 3u);
    ASSERT_EQ(first->CurrentPassengers().size(), 3u);
    for (Passenger* p : crowd->AllPassengers()) {
        EXPECT_EQ(p->Route(), route);
        EXPECT_FALSE(p->FullName().empty());
        const int d = p->DestinationBusStopIndex();
        EXPECT_TRUE(d == 0 || (d >= 1 && d < stops)) << d;
        EXPECT_FALSE(p->IsInBus()) << "they wait at the stop";
    }
    EXPECT_EQ(crowd->AverageDiscontent(), 0.f);

    int heard = 0;
    crowd->OnBusStop().Add([&] { ++heard; });
    bus->Stop(false);
    EXPECT_EQ(heard, 1) << "the stop advance is the crowd's bus stop";
    // The first stop made brings the driver to index 0, so index and event have to agree after a
    // single advance.
    EXPECT_EQ(driver->CurrentStopIndex(), 0);

    // A stop marked to spawn its own route's passengers hands that route to the crowd.
    auto other = std::make_shared<Routes::Route>(*route);
    other->passengerTypes = {"passengers/old_woman"};
    Bus::Stops::BusStop* second = ArmStop(1, 2);
    second->route = other;
    second->spawnRoutePassengers = true;
    second->OnTriggerEnter(*busBody);
    ASSERT_EQ(crowd->AllPassengers().size(), 5u);
    // The stop's route replaces the crowd's own, not just the one used for these two passengers.
    // Spawns that name no route draw from it afterwards.
    EXPECT_EQ(crowd->Route(), other);
    // New passengers are appended, so positions 3 and 4 are the second stop's, after the three
    // from the first.
    for (std::size_t i = 3; i < 5; ++i) {
        Passenger* p = crowd->AllPassengers()[i];
        EXPECT_EQ(p->Route(), other);
        EXPECT_EQ(p->GetPassengerData(), PassengerData::Load("passengers/old_woman"));
        // Destination 0 stands for the stop after the last one, so it is read as the stop count
        // before comparing. The result must lie beyond index 1, where these passengers board.
        EXPECT_GT(p->DestinationBusStopIndex() == 0 ? stops : p->DestinationBusStopIndex(), 1);
    }
}

}  // namespace
