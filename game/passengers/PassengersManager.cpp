/*
 * Creates bus passengers, keeps the list of them, and switches the game state around the one the
 * player is dealing with. A random spawn draws its type from a route, while a specific spawn is
 * handed its type; both then go through the same steps for creation, identity and event wiring.
 * The list holds references that can go empty, so queries skip those and removal sweeps them out.
 * The weighted tables must be filled before a random spawn draws from them, and the name lists
 * before a name is generated. Subscribers to the manager's passenger events are copied to each
 * passenger at spawn, so they have to be in place by then.
 */
#include "game/passengers/PassengersManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/TextResources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Label.h"
#include "game/bus/BusStop.h"
#include "game/bus/Generator.h"
#include "game/bus/Route.h"
#include "game/bus/RouteController.h"
#include "game/frame/StateController.h"
#include "game/passengers/CardFactory.h"
#include "game/passengers/CashEventArgs.h"
#include "game/passengers/CashFactory.h"
#include "game/passengers/CashUnit.h"
#include "game/passengers/DiscontentBar.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/TravelPassEventArgs.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/passengers/TravelPassUnit.h"

namespace Passengers {

using namespace engine;

namespace {

using AdditionalItem = AdditionalItems::AdditionalItem;

// A fresh uniform draw below the chance; an absent service gives no chance and draws nothing.
bool Chance(Balance::IBalanceManager* balance, float (Balance::IBalanceManager::*chance)() const) {
    return balance && Random::value() < (balance->*chance)();
}

// The list must not be empty. The upper bound of the integer Range is exclusive, so a list of 4
// gives an index from 0 to 3, and an empty list has no valid index at all.
template <class T>
T Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Random::Range(0, static_cast<int>(from.size())))];
}

// Line breaks are not tested here because SplitNameList has already cut the text at them.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The route's extra-item kind for the passenger's sex and age group, or for its kind.
AdditionalItem DrawAdditionalItem(const Routes::Route& r, bool byAgeGroup, Sex sex, AgeGroups age,
                                  PassengerTypes kind) {
    // The same flag that chose the spawn's weighted bag chooses the table family here, so the item
    // fits the way the type was drawn. Any sex other than Female uses the male tables.
    if (byAgeGroup) {
        const bool female = sex == Sex::Female;
        switch (age) {
        case AgeGroups::Child: return female ? r.GetRandomGirlsAdditionalItem() : r.GetRandomBoysAdditionalItem();
        case AgeGroups::Older: return female ? r.GetRandomOldWomenAdditionalItem() : r.GetRandomOldMenAdditionalItem();
        case AgeGroups::Adult: return female ? r.GetRandomWomenAdditionalItem() : r.GetRandomMenAdditionalItem();
        case AgeGroups::Unset: return AdditionalItem{};
        }
        // Reached only when the value matches none of the cases above; the default item is
        // returned, as for Unset.
        return AdditionalItem{};
    }
    switch (kind) {
    case PassengerTypes::Robot: return r.GetRandomRobotsAdditionalItem();
    case PassengerTypes::Alien: return r.GetRandomAliensAdditionalItem();
    case PassengerTypes::Human: return r.GetRandomHumansAdditionalItem();
    case PassengerTypes::Unset: return AdditionalItem{};
    }
    return AdditionalItem{};
}

// Makes the same choice as DrawAdditionalItem, but from the valuables tables. An unset age group
// or kind gives an empty Prefab, meaning no valuable.
Prefab DrawValuable(const Routes::Route& r, bool byAgeGroup, Sex sex, AgeGroups age, PassengerTypes kind) {
    if (byAgeGroup) {
        const bool female = sex == Sex::Female;
        switch (age) {
        case AgeGroups::Child:
            return female ? r.GetRandomValuablePickupableGirlsItemPrefab() : r.GetRandomValuablePickupableBoysItemPrefab();
        case AgeGroups::Older:
            return female ? r.GetRandomValuablePickupableOldWomenItemPrefab()
                          : r.GetRandomValuablePickupableOldMenItemPrefab();
        case AgeGroups::Adult:
            return female ? r.GetRandomValuablePickupableWomenItemPrefab() : r.GetRandomValuablePickupableMenItemPrefab();
        case AgeGroups::Unset: return {};
        }
        return {};
    }
    switch (kind) {
    case PassengerTypes::Robot: return r.GetRandomValuablePickupableRobotsItemPrefab();
    case PassengerTypes::Alien: return r.GetRandomValuablePickupableAliensItemPrefab();
    case PassengerTypes::Human: return r.GetRandomValuablePickupableHumansItemPrefab();
    case PassengerTypes::Unset: return {};
    }
    return {};
}

// Gives a passenger's event the service event's subscribers of this moment (a copy, so whoever
// subscribes to the service later hears only later passengers), after any it already has.
template <class... A>
void HandOver(Event<A...>& to, const Event<A...>& from) {
    // Adding nothing here keeps HasSubscribers on the passenger's event from turning true on
    // account of an empty handler.
    if (!from.HasSubscribers()) return;
    to.Add([snapshot = from](A... args) { snapshot.Raise(args...); });
}

// Refills a route's tables and those of its types from their presets.
void RefillRoute(const Routes::Route& r) {
    // Each table is cleared before its preset entries go in, so a second refill replaces the
    // entries instead of doubling them. A type that fails to load is skipped.
    for (const std::string& path : r.PassengerTypes())
        if (auto type = PassengerData::Load(path)) {
            type->ClearWeightedBags();
            type->InitializePremadeEntries();
        }
    r.ClearWeightedBags();
    r.InitializePremadeEntries();
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------

void PassengersManager::Awake() {
    if (passengersManagerSocket) passengersManagerSocket->Instance = static_cast<IPassengersManager*>(this);
    PrepareTables();
}

// Safe to repeat only because every bag is cleared first; without that, each call would add the
// preset entries again. A manager without a route still gets its age and kind bags.
void PassengersManager::PrepareTables() {
    ageGroupsWeightedBag.ClearBag();
    ageGroupsWeightedBag.InitializePremadeEntries();
    passengerTypesWeightedBag.ClearBag();
    passengerTypesWeightedBag.InitializePremadeEntries();
    if (route) RefillRoute(*route);
}

void PassengersManager::Start() {
    // A hub keeps its gravity, loads no names and does not follow the route's stops.
    if (isHub) return;
    // This changes gravity for the physics world, not just for passengers, and sets the sideways
    // components to zero.
    if (route && route->IsGravityModified()) Physics::SetGravity(Vector3(0.f, route->ModifiedGravity(), 0.f));
    LoadNameLists();
    if (Bus::RouteController* driver = routeController.get())
        driver->OnIncrementStop.Add(this, &PassengersManager::HandleIncrementStop);
    _passengersServedOnRoute = 0;
}

// Passes the controller's stop change on as busStop, dropping the three arguments because busStop
// carries none.
void PassengersManager::HandleIncrementStop(int, std::string, int) { busStop.Raise(); }

void PassengersManager::Update() {
    if (isHub) return;
    // The average walks the passenger list, so it is worked out once per interval, while the
    // counter text below is renewed on each update. The next time is set even while the bar is
    // hidden, so a bar that has just appeared may wait up to one interval for a new value.
    if (Time::time >= _nextDiscontentUpdateTime) {
        _nextDiscontentUpdateTime = Time::time + discontentUpdateInterval;
        if (DiscontentBar* bar = discontentBar.get(); bar && bar->gameObject().activeInHierarchy())
            bar->SetValue(AverageDiscontent());
    }
    if (Label* counter = totalPassengersAmountTMP.get()) counter->SetText(CounterText());
}

// Counts only passengers who are in the bus and not knocked out. With 5 of them, 2 being scammers
// or without a ticket, the text shows 3 in green and 2 in red.
std::string PassengersManager::CounterText() const {
    int legal = 0, scammers = 0;
    // The conditional yields the counter variable itself, so the addition lands in whichever one
    // was chosen.
    for (Passenger* p : PassengersInBusList()) (p->IsScammerOrNoTicket() ? scammers : legal) += 1;
    return Format("<color=green>{0}</color>/<color=red>{1}</color>", legal, scammers);
}

// ---- name lists and dates -----------------------------------------------------------------

std::vector<std::string> PassengersManager::SplitNameList(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The bound includes the text's size so that a last line without a line break is still taken.
    // The loop ends because start then becomes size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // Cutting at either break character leaves an empty piece inside each "\r\n", which is
        // dropped here. "Ann\r\nBob" is cut at 3 and 4 and gives two names, not three.
        if (end > start) {
            // Emptiness is tested before trimming, so a line of blanks gives an empty name.
            std::size_t a = start, b = end;
            while (a < b && IsBlank(text[a])) ++a;
            while (b > a && IsBlank(text[b - 1])) --b;
            names.push_back(text.substr(a, b - a));
        }
        start = end + 1;
    }
    return names;
}

void PassengersManager::LoadNameLists() {
    struct List {
        const char* name;
        std::vector<std::string>* into;
    };
    // Each list is replaced as a whole, so loading again does not append. A missing text and one
    // without names both end as an empty list and log the error.
    for (List l : {List{"surnames", &_surnames}, List{"male_names", &_maleNames}, List{"female_names", &_femaleNames}}) {
        std::optional<std::string> text = TextResources::Load(l.name);
        *l.into = text ? SplitNameList(*text) : std::vector<std::string>{};
        if (l.into->empty())
            Debug::LogError(std::string("text/") + l.name + ".txt: the name list is empty; generated names lack this part");
    }
}

// The separating space is added even when a list is empty, so a missing part leaves a leading or
// trailing space. Any sex other than Male draws from the female list.
std::string PassengersManager::DetermineFullName(Sex sex) const {
    const std::vector<std::string>& firstNames = sex == Sex::Male ? _maleNames : _femaleNames;
    std::string first = firstNames.empty() ? std::string() : Pick(firstNames);
    std::string last = _surnames.empty() ? std::string() : Pick(_surnames);
    return first + " " + last;
}

DateTime PassengersManager::DetermineDateOfBirth(AgeGroups ageGroup) const {
    const int y = currentYear;
    // Both ends are years that may be drawn, hence the + 1 below. For a child with currentYear
    // 2020, from is 2008 and to is 2014, and Range(2008, 2015) gives 2008 to 2014.
    int from = y - 40, to = y - 18;  // adults, and any type without an age group
    if (ageGroup == AgeGroups::Child) from = y - 12, to = y - 6;
    else if (ageGroup == AgeGroups::Older) from = y - 80, to = y - 65;
    const int year = Random::Range(from, to + 1);
    const int month = Random::Range(1, 13);
    // The day comes last because its limit depends on the year and month already drawn: February
    // 2023 allows 1 to 28, February 2024 allows 29 as well.
    const int day = Random::Range(1, DateTime::DaysInMonth(year, month) + 1);
    return DateTime(year, month, day);
}

DateTime PassengersManager::CurrentDate() const { return DateTime(currentYear, currentMonth, currentDay); }

std::string PassengersManager::GetCurrentDateString() const {
    // Day and month are padded to two digits, so day 5 of month 3 in 2024 becomes "05/03/2024".
    return Format("{0:D2}/{1:D2}/{2}", currentDay, currentMonth, currentYear);
}

// ---- destinations -------------------------------------------------------------------------

int PassengersManager::StopsCount() const {
    const Bus::RouteController* driver = routeController.get();
    // Without a route controller the count is 0, which callers must be ready for.
    return driver ? static_cast<int>(driver->BusStops().size()) : 0;
}

int PassengersManager::DetermineDestinationBusStopIndex(int start) const {
    // -1 stands for no known starting stop. The trip is then measured from the controller's
    // current stop and is 2 to 6 stops long: from stop 3 the result lies between 5 and 9.
    if (start == -1) {
        const Bus::RouteController* driver = routeController.get();
        return (driver ? driver->CurrentStopIndex() : 0) + Random::Range(2, 7);
    }
    const int stops = StopsCount();
    // On a finite route the bound is one past the stop count, so the draw can hit the count
    // itself, which stands for a return to the first stop. With 8 stops and start 5 the draw is 6,
    // 7 or 8, and 8 becomes 0. In an endless run start 2 gives 3 to 5.
    const int bound = isEndless ? 6 : stops + 1;
    // Late in an endless run the range is empty: the next stop, which never wraps there.
    if (start + 1 >= bound) return start + 1;
    const int index = Random::Range(start + 1, bound);
    return index == stops ? 0 : index;
}

void PassengersManager::TransitionDestinationBusStopToNext(GameObject* object) {
    Passenger* p = object ? object->GetComponent<Passenger>() : nullptr;
    if (!p) return;
    // Moves the destination one stop on. On a finite route of 8 stops, 7 becomes 8 and wraps to 0;
    // in an endless run the index just keeps growing. An object without a Passenger is left alone.
    int next = p->DestinationBusStopIndex() + 1;
    if (!isEndless && next >= StopsCount()) next = 0;
    p->SetDestinationBusStopIndex(next);
}

// ---- generation ---------------------------------------------------------------------------

Balance::IBalanceManager* PassengersManager::Balance() const {
    return engine::LiveInstance(balanceManagerSocket);
}

Stats::IStatsManager* PassengersManager::StatsService() const {
    return engine::LiveInstance(statsManagerSocket);
}

// Creates the object and lists it before the caller has filled in its data. Code that scans
// _passengers during a spawn therefore meets the newcomer half set up and has to leave it out
// where that matters. A null result means nothing was listed.
Passenger* PassengersManager::CreateListed(const PassengerData& type, std::optional<Vector3> spawnPos) {
    Vector3 at(0.f);
    if (spawnPos) {
        at = *spawnPos;
    } else {
        // Empty references are filtered out first so that the draw is even among the live
        // locations. If none is left, the passenger appears at the origin.
        std::vector<Transform*> points;
        for (auto& t : passengersSpawnLocations)
            if (t) points.push_back(t.get());
        if (!points.empty()) at = Pick(points)->position();
    }
    GameObject* go = Instantiate(Prefab::Named(type.PassengerPrefab()), at, Quat::identity);
    if (!go) return nullptr;
    Passenger* passenger = go->GetComponent<Passenger>();
    // The object is destroyed here because it never reaches the list, and RemovePassenger would
    // not be able to find it later.
    if (!passenger) {
        Debug::LogError("Passenger template '" + type.PassengerPrefab() + "' has no Passenger component");
        Destroy(go);
        return nullptr;
    }
    // It walks from its stop to the bus on its own agent.
    if (PassengerAI* ai = passenger->aiController.get())
        if (NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(true);
    _passengers.emplace_back(passenger);
    return passenger;
}

void PassengersManager::SetIdentity(Passenger& passenger, const PassengerData& type) const {
    // A name fixed in the type wins over a generated one. The sex is read from the type, so this
    // does not depend on the passenger's own sex having been set yet.
    passenger.SetFullName(!type.FullName().empty() ? type.FullName() : DetermineFullName(type.Sex()));
    passenger.SetDateOfBirth(DateOfBirthFor(type));
}

// There are three cases: only the year is fixed, and month and day are drawn; the whole date is
// fixed and used as it stands; or nothing is fixed and the date follows the age group.
DateTime PassengersManager::DateOfBirthFor(const PassengerData& type) const {
    const std::optional<FixedDateOfBirth> fixed = type.FixedDate();
    if (fixed && fixed->onlyYear) {
        const DateTime drawn = DetermineDateOfBirth(type.AgeGroup());
        // A drawn 29 February in a fixed year without one becomes the 28th.
        const int day = std::min(drawn.Day(), DateTime::DaysInMonth(fixed->year, drawn.Month()));
        return DateTime(fixed->year, drawn.Month(), day);
    }
    if (fixed) return DateTime(fixed->year, fixed->month, fixed->day);
    return DetermineDateOfBirth(type.AgeGroup());
}

// Both card kinds share one factory and both travel pass kinds another, so the factory alone does
// not tell a valid item from an invalid one. None and Unset give null.
std::shared_ptr<const PassengerItemsFactory> PassengersManager::FactoryFor(PaymentTypes paymentType) const {
    switch (paymentType) {
    case PaymentTypes::Cash: return cashFactory;
    case PaymentTypes::Card:
    case PaymentTypes::CardInvalid: return cardFactory;
    case PaymentTypes::TravelPassCorrect:
    case PaymentTypes::TravelPassIncorrect: return travelPassFactory;
    case PaymentTypes::None:
    case PaymentTypes::Unset: return nullptr;
    }
    return nullptr;
}

GameObject* PassengersManager::SpawnPassenger(std::optional<Vector3> spawnPos, Bus::Stops::BusStop* startBusStop,
                                              std::shared_ptr<const Routes::Route> specificRoute) {
    // PrepareTables fills only the manager's own route, so a route passed in has its tables
    // refilled before anything is drawn from it.
    if (specificRoute) RefillRoute(*specificRoute);
    const std::shared_ptr<const Routes::Route> inForce = specificRoute ? specificRoute : route;
    if (!inForce) {
        Debug::LogError("PassengersManager: no route to draw a passenger from");
        return nullptr;
    }
    std::vector<std::shared_ptr<const PassengerData>> all;
    // Types that cannot be loaded are left out, and the spawn fails only if none remains. That
    // check also guarantees Pick a non-empty list further down.
    for (const std::string& path : inForce->PassengerTypes())
        if (auto type = PassengerData::Load(path)) all.push_back(std::move(type));
    if (all.empty()) {
        Debug::LogError("PassengersManager: the route has no passenger types");
        return nullptr;
    }

    std::vector<std::shared_ptr<const PassengerData>> candidates;
    // One draw fixes the age group or the kind, and only the types that match it stay in the
    // running.
    if (spawnByAgeGroup) {
        const AgeGroups age = ageGroupsWeightedBag.GetRandom();
        for (auto& t : all)
            if (t->AgeGroup() == age) candidates.push_back(t);
    } else {
        const PassengerTypes kind = passengerTypesWeightedBag.GetRandom();
        for (auto& t : all)
            if (t->PassengerType() == kind) candidates.push_back(t);
    }
    // A type marked as one in the bus drops out while any listed passenger has it, even one who
    // has not boarded yet. Types are compared by pointer, so this relies on Load returning the
    // same object for the same path.
    std::erase_if(candidates, [this](const std::shared_ptr<const PassengerData>& t) {
        if (!t->ShouldBeOneInBus()) return false;
        return std::any_of(_passengers.begin(), _passengers.end(),
                           [&t](const Ref<Passenger>& p) { return p && p->GetPassengerData() == t; });
    });
    // If no type fits, the choice falls back to all loaded types so that the spawn still goes
    // ahead. The fallback applies neither the age or kind draw nor the one-in-bus rule.
    const std::shared_ptr<const PassengerData> type = Pick(candidates.empty() ? all : candidates);

    Passenger* passenger = CreateListed(*type, spawnPos);
    if (!passenger) return nullptr;
    PassengerAI* ai = passenger->aiController.get();

    passenger->SetDestinationBusStopIndex(DetermineDestinationBusStopIndex(startBusStop ? startBusStop->Index() : -1));
    passenger->SetPassengerData(type);
    // The passenger gets the route it was drawn from, which may differ from the manager's own.
    passenger->SetRoute(inForce);
    SetIdentity(*passenger, *type);

    // A value fixed in the type wins, and only Unset leads to a draw. The limit below applies to
    // both, so even a type fixed to Immediate can be turned into Wait.
    PayingMethods paying = type->PayingMethod();
    if (paying == PayingMethods::Unset) paying = type->GetRandomPayingMethod();
    if (paying == PayingMethods::Immediate) {
        // The newcomer is already listed by now and must not count against itself. With a limit of
        // 2, two others paying immediately make this one wait.
        const auto immediate = std::count_if(_passengers.begin(), _passengers.end(), [passenger](const Ref<Passenger>& p) {
            return p && p.get() != passenger && p->PayingMethod() == PayingMethods::Immediate;
        });
        if (immediate >= maxImmediatePaymentPassengers) paying = PayingMethods::Wait;
    }
    DesireToSit wish = type->DesireToSit();
    if (wish == DesireToSit::Unset) wish = type->GetRandomDesireToSit();
    // Drawn only after the limit has been applied, so a passenger moved from Immediate to Wait
    // takes its payment from the waiting table. A paying method outside the three handled here
    // leaves the payment Unset, and FactoryFor then gives no factory.
    PaymentTypes payment = type->PaymentType();
    if (payment == PaymentTypes::Unset) {
        if (paying == PayingMethods::Wait) payment = inForce->GetRandomWaitPaymentType();
        else if (paying == PayingMethods::Immediate) payment = inForce->GetRandomImmediatePaymentType();
        else if (paying == PayingMethods::Avoid) payment = inForce->GetRandomAvoidPaymentType();
    }

    passenger->SetAvatarPhoto(type->AvatarPhoto());
    passenger->SetSex(type->Sex());
    passenger->SetAgeGroup(type->AgeGroup());
    passenger->SetPassengerType(type->PassengerType());
    passenger->SetPaymentType(payment);
    if (ai) {
        ai->SetPayingMethod(paying);
        ai->SetDesireToSit(wish);
    }

    PassengerFight* fight = passenger->fightController.get();
    if (fight) {
        fight->SetMaxHealth(type->MaxHealth());
        fight->SetAggressivenessThreshold(static_cast<float>(type->AggressivenessThreshold()));
    }
    Balance::IBalanceManager* balance = Balance();
    // The chance stands first in the test, so the random draw is made even for a passenger without
    // a fight controller.
    if (Chance(balance, &Balance::IBalanceManager::AggressiveChance) && fight) fight->SetAggressive();

    passenger->SetItemsFactory(FactoryFor(payment));

    // The factory may be null, either because the drawn item is None or because no listed factory
    // makes it.
    if (Chance(balance, &Balance::IBalanceManager::AdditionalItemChance))
        passenger->SetAdditionalItemsFactory(AdditionalItemFactoryFor(
            DrawAdditionalItem(*inForce, spawnByAgeGroup, type->Sex(), type->AgeGroup(), type->PassengerType())));

    if (Chance(balance, &Balance::IBalanceManager::ValuablePickupableItemChance) && ai)
        ai->SetValuablePickupableItemPrefab(
            DrawValuable(*inForce, spawnByAgeGroup, type->Sex(), type->AgeGroup(), type->PassengerType()));

    // Stinky is independent of the other two and can be combined with either of them.
    if (Chance(balance, &Balance::IBalanceManager::StinkyChance)) passenger->SetStinky();
    // Sandy and wet exclude each other, and wet is tried only when sandy fails. With chances of
    // 0.2 and 0.5, wet comes out at 0.8 × 0.5 = 0.4 of passengers.
    if (Chance(balance, &Balance::IBalanceManager::SandyChance)) passenger->SetSandy();
    else if (Chance(balance, &Balance::IBalanceManager::WetChance)) passenger->SetWet();

    if (ai) ai->SetShadowBus(shadowBus.get());
    WireEvents(*passenger, startBusStop);
    return &passenger->gameObject();
}

GameObject* PassengersManager::SpawnSpecificPassenger(const std::string& typeToSpawn, PayingMethods payingMethod,
                                                      DesireToSit desireToSit, PaymentTypes paymentType,
                                                      const std::string& additionalItemsFactory,
                                                      const std::string& valuablePickupableItem,
                                                      std::optional<Vector3> spawnPos,
                                                      Bus::Stops::BusStop* startBusStop) {
    std::shared_ptr<const PassengerData> type = PassengerData::Load(typeToSpawn);
    // An unknown type ends here without a message, before anything has been created.
    if (!type) return nullptr;
    std::shared_ptr<const PassengerAdditionalItemsFactory> factory;
    if (!additionalItemsFactory.empty()) {
        // Resolved before the spawn, but a failure only warns: the passenger is still created,
        // without the extra item.
        factory = AdditionalItemFactoryFor(AdditionalItems::AdditionalItemNamed(additionalItemsFactory));
        if (!factory)
            Debug::LogWarning("PassengersManager: extra-item factory '" + additionalItemsFactory +
                              "' is not available; the passenger carries no extra item");
    }
    GameObject* go = SpawnSpecificPassenger(std::move(type), payingMethod, desireToSit, paymentType,
                                            valuablePickupableItem, spawnPos, startBusStop);
    // The overload called above takes no extra-item factory, so it is set here, after the
    // passenger has been fully wired.
    if (go && factory)
        if (auto* p = go->GetComponent<Passenger>()) p->SetAdditionalItemsFactory(factory);
    return go;
}

// Unlike SpawnPassenger, this makes no random choice of payment, seat wish or item and takes the
// arguments as given. The limit on immediate payers is not applied either. Only a name or birth
// date missing from the type is still drawn.
GameObject* PassengersManager::SpawnSpecificPassenger(std::shared_ptr<const PassengerData> type,
                                                      PayingMethods payingMethod, DesireToSit desireToSit,
                                                      PaymentTypes paymentType, const std::string& valuablePickupableItem,
                                                      std::optional<Vector3> spawnPos,
                                                      Bus::Stops::BusStop* startBusStop) {
    if (!type) return nullptr;
    // Checked before creation because the destination is computed from this stop's index, and
    // failing later would leave a listed passenger behind.
    if (!startBusStop) {
        Debug::LogError("PassengersManager: a listed passenger needs its stop");
        return nullptr;
    }
    Passenger* passenger = CreateListed(*type, spawnPos);
    if (!passenger) return nullptr;
    PassengerAI* ai = passenger->aiController.get();

    // The destination is two stops on, or the first stop if that runs past the end. With 8 stops,
    // 5 leads to 7, while 6 and 7 both lead to 0. Without a route controller the count is 0 and so
    // is the result.
    const int twoOn = startBusStop->Index() + 2;
    passenger->SetDestinationBusStopIndex(twoOn < StopsCount() ? twoOn : 0);
    passenger->SetPassengerData(type);
    passenger->SetRoute(route);
    passenger->SetAlwaysWithChange(true);
    SetIdentity(*passenger, *type);
    if (PassengerFight* fight = passenger->fightController.get()) {
        fight->SetMaxHealth(type->MaxHealth());
        fight->SetAggressivenessThreshold(static_cast<float>(type->AggressivenessThreshold()));
    }

    passenger->SetAvatarPhoto(type->AvatarPhoto());
    passenger->SetSex(type->Sex());
    passenger->SetAgeGroup(type->AgeGroup());
    passenger->SetPassengerType(type->PassengerType());
    passenger->SetPaymentType(paymentType);
    if (ai) {
        ai->SetPayingMethod(payingMethod);
        ai->SetDesireToSit(desireToSit);
    }
    passenger->SetItemsFactory(FactoryFor(paymentType));
    if (ai) {
        ai->SetValuablePickupableItemPrefab(valuablePickupableItem.empty() ? Prefab{}
                                                                           : Prefab::Named(valuablePickupableItem));
        ai->SetShadowBus(shadowBus.get());
    }
    WireEvents(*passenger, startBusStop);
    return &passenger->gameObject();
}

// Handlers are added in a fixed order: the manager's subscribers first, then the statistics, then
// the route counter.
void PassengersManager::WireEvents(Passenger& p, Bus::Stops::BusStop* startBusStop) {
    HandOver(p.OnEnteredBus, OnPassengerEnteredBus);
    HandOver(p.OnWasServed, OnPassengerWasServed);
    HandOver(p.OnScammerWasServed, OnScammerWasServed);
    HandOver(p.OnScammerKickedOut, OnScammerKickedOut);
    HandOver(p.OnSuddenRuleViolatorKickedOut, OnSuddenRuleViolatorKickedOut);
    HandOver(p.OnNonScammerKickedOut, OnNonScammerKickedOut);
    HandOver(p.OnBecomeSuddenRuleViolator, OnBecomeSuddenRuleViolator);
    HandOver(p.OnBecomeLegal, OnBecomeLegal);
    HandOver(p.OnStartFight, OnStartFight);
    // The outcome is seen from the other side here: a knocked-out passenger means the player's
    // side won, and a passenger who wins raises lostFight.
    HandOver(p.OnKnockedOut, OnWonFight);
    HandOver(p.OnWonFight, lostFight);

    // Decided once, at spawn. A passenger created while no statistics service is live gets none of
    // these handlers, even if a service appears later.
    if (StatsService()) {
        // Looked up on each event: the service may go before the passenger does.
        auto stats = statsManagerSocket;
        // Takes a getter and a setter as member pointers, so one lambda serves every counter: it
        // reads the value, adds one through Stats::Added and writes it back. It captures the
        // socket, not the service pointer.
        auto bump = [stats](int (Stats::IStatsManager::*get)() const, void (Stats::IStatsManager::*set)(int)) {
            if (Stats::IStatsManager* s = engine::LiveInstance(stats)) (s->*set)(Stats::Added((s->*get)(), 1));
        };
        using S = Stats::IStatsManager;
        p.OnWasServed.AddFor(&p, [bump](Passenger*) { bump(&S::PassengersServed, &S::SetPassengersServed); });
        p.OnStartFight.AddFor(&p, [bump](Passenger*) { bump(&S::FightsStarted, &S::SetFightsStarted); });
        p.OnKnockedOut.AddFor(&p, [bump](Passenger*) { bump(&S::FightsWon, &S::SetFightsWon); });
        p.OnKickedOut.AddFor(&p, [bump](Passenger*) { bump(&S::PassengersEjected, &S::SetPassengersEjected); });
        p.OnNonScammerKickedOut.AddFor(
            &p, [bump](Passenger*) { bump(&S::InnocentPassengersEjected, &S::SetInnocentPassengersEjected); });
        p.OnValuableTaken.AddFor(&p, [bump] { bump(&S::ValuablesStolen, &S::SetValuablesStolen); });
        // Passes on the number aboard at this moment. The newcomer is part of it only if IsInBus
        // already holds when OnEnteredBus is raised.
        p.OnEnteredBus.AddFor(this, [this, stats](Passenger*) {
            if (Stats::IStatsManager* s = engine::LiveInstance(stats))
                s->SetMaxPassengersOnBoard(static_cast<int>(PassengersInBusList().size()));
        });
    }
    // Turns the passenger to face along the stop's forward direction. Without a stop it keeps the
    // identity rotation it was created with.
    if (startBusStop) {
        const Vector3 forward = startBusStop->transform().forward();
        p.transform().SetRotation(Quat::LookRotation(forward));
    }
    // Kept outside the statistics block so that the route's own count works without that service.
    // Start sets the count back to zero.
    p.OnWasServed.AddFor(this, [this](Passenger*) { ++_passengersServedOnRoute; });
}

// ---- who is aboard ------------------------------------------------------------------------

std::vector<Passenger*> PassengersManager::AllPassengers() const {
    // Includes passengers still on their way to the bus and those knocked out. The pointers are
    // raw, so use them at once and do not store them.
    std::vector<Passenger*> all;
    for (const Ref<Passenger>& p : _passengers)
        if (p) all.push_back(p.get());
    return all;
}

std::vector<Passenger*> PassengersManager::PassengersInBusList() const {
    std::vector<Passenger*> aboard;
    // This test defines who counts as aboard for the counter, the average discontent, the boarding
    // statistic and the choice of whom to hit. A change here shifts all of them.
    for (const Ref<Passenger>& p : _passengers)
        if (p && p->IsInBus() && !p->IsKnockedOut()) aboard.push_back(p.get());
    return aboard;
}

std::vector<GameObject*> PassengersManager::PassengersInBus() const {
    std::vector<GameObject*> objects;
    for (Passenger* p : PassengersInBusList()) objects.push_back(&p->gameObject());
    return objects;
}

float PassengersManager::AverageDiscontent() const {
    const std::vector<Passenger*> aboard = PassengersInBusList();
    // Without this check an empty bus would divide by zero. Otherwise it is a plain mean: 20, 40
    // and 60 give 40.
    if (aboard.empty()) return 0.f;
    float sum = 0.f;
    for (Passenger* p : aboard) sum += p->Discontent();
    return sum / static_cast<float>(aboard.size());
}

// ---- the player's modes -------------------------------------------------------------------

void PassengersManager::ActivateDialogueState(Passenger* passenger) {
    // Remembered so that ActivateRegularState or ActivateStunnedState can later end the
    // interaction with the right passenger.
    _activePassenger = passenger;
    if (Frame::StateController* states = stateController.get()) states->ChangeState(Frame::States::DialogueState, passenger);
}

void PassengersManager::ActivateFightState(Passenger* passenger) {
    _activePassenger = passenger;
    // A seated passenger is told to stand up at once, while the change to the fight state follows
    // 0.1 seconds later.
    if (passenger)
        if (PassengerAI* ai = passenger->aiController.get(); ai && ai->IsSitting()) ai->StandUp();
    StartCoroutine(TurnOnStateWithDelay(Frame::States::FightState, passenger, 0.1f));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references to the caller's variables would dangle. The passenger travels as a Ref for the
// same reason, and is read only after the wait.
Routine PassengersManager::TurnOnStateWithDelay(Frame::States state, Ref<Passenger> passenger, float delay) {
    co_await WaitForSeconds(delay);
    if (Frame::StateController* states = stateController.get()) states->ChangeState(state, passenger.get());
}

void PassengersManager::ActivateRegularState(bool setBufferPhrase) {
    // The interaction has to be ended before the reset, which drops the only reference held here
    // to the active passenger.
    if (Passenger* p = _activePassenger.get()) p->DeactivateInteraction(setBufferPhrase);
    _activePassenger.reset();
    if (Frame::StateController* states = stateController.get()) states->ChangeState(Frame::States::RegularState);
}

void PassengersManager::ActivateStunnedState(bool setBufferPhrase) {
    // Same order as in ActivateRegularState; only the state entered differs.
    if (Passenger* p = _activePassenger.get()) p->DeactivateInteraction(setBufferPhrase);
    _activePassenger.reset();
    if (Frame::StateController* states = stateController.get()) states->ChangeState(Frame::States::StunnedState);
}

void PassengersManager::RaiseItemTakeEvent(const Frame::EventArgs* e, PassengerItem* item) {
    if (!item) return;
    // The item's actual class picks the event, and other items raise none. The arguments are cast
    // separately, so subscribers receive null if e is null or of a different class.
    if (dynamic_cast<CashUnit*>(item)) {
        if (OnCashTake.HasSubscribers()) OnCashTake.Raise(this, dynamic_cast<const CashEventArgs*>(e));
    } else if (dynamic_cast<TravelPassUnit*>(item)) {
        if (OnTravelPassTake.HasSubscribers()) OnTravelPassTake.Raise(this, dynamic_cast<const TravelPassEventArgs*>(e));
    }
}

// ---- the crowd ----------------------------------------------------------------------------

float PassengersManager::KickedOutDiscontentIncrease() const {
    const std::size_t n = AllPassengers().size();
    // With n = 0 the logarithm below would be log2(1) = 0, and the division would fail to give a
    // finite value.
    if (n == 0) return 0.f;
    // The more passengers are listed, the less each one is upset. One passenger gives 1 / log2(2)
    // = 1, the full increase; 15 give 1 / log2(16) = 0.25, whose square root halves it.
    const float quotient = static_cast<float>(1.0 / std::log2(static_cast<double>(n) + 1.0));
    return someoneKickedOutDiscontentIncrease * std::sqrt(quotient);
}

void PassengersManager::IncreaseAvgDiscontent() {
    // Computed now, with the thrown-out passenger still listed; each passenger decides whether
    // it rises.
    const float increase = KickedOutDiscontentIncrease();
    // Goes to all listed passengers, not only to those aboard.
    for (Passenger* p : AllPassengers()) p->IncreaseDiscontent(increase);
}

void PassengersManager::ShowDiscontentThresholds() {
    if (DiscontentBar* bar = discontentBar.get()) bar->ShowControllerThreshold();
}

void PassengersManager::HideDiscontentThresholds() {
    if (DiscontentBar* bar = discontentBar.get()) bar->HideControllerThreshold();
}

void PassengersManager::HitPartOfPassengers(float percentage, float knockoutTime) {
    std::vector<Passenger*> pool = PassengersInBusList();
    // The percentage is a fraction, 0.25 for a quarter, and is taken of all listed passengers,
    // although only those aboard can be hit. With 10 listed, 0.25 gives 2.5 and rounds to 2, while
    // 0.75 gives 7.5 and rounds to 8.
    const float exact = static_cast<float>(AllPassengers().size()) * percentage;
    // Halves go to the even neighbour.
    int count = static_cast<int>(std::nearbyint(exact));
    // Limits the count to those aboard, so the draw below never runs on an empty pool; a negative
    // percentage hits nobody.
    count = std::clamp(count, 0, static_cast<int>(pool.size()));
    for (int i = 0; i < count; ++i) {
        const int at = Random::Range(0, static_cast<int>(pool.size()));
        Passenger* p = pool[static_cast<std::size_t>(at)];
        // Taking the chosen one out of the pool keeps anyone from being hit twice. A passenger
        // without an AI controller still uses up one of the hits.
        pool.erase(pool.begin() + at);
        if (PassengerAI* ai = p->aiController.get())
            ai->HandleGettingHit(Vector3(0.f, Random::Range(200.f, 300.f), 0.f), knockoutTime, ForceMode::Impulse);
    }
}

void PassengersManager::RemovePassenger(Passenger* passenger, bool withValuable) {
    if (!passenger) return;
    // Empty references are swept out in the same pass. The entry goes before the object is
    // destroyed, so later queries cannot return this passenger.
    std::erase_if(_passengers, [passenger](const Ref<Passenger>& p) { return !p || p.get() == passenger; });
    // Must come before Destroy, since the dropped valuable is reached through the passenger's AI
    // controller.
    if (withValuable && passenger->DroppedValuable())
        if (PassengerAI* ai = passenger->aiController.get()) ai->RemoveValuablePickupableItem();
    Destroy(&passenger->gameObject());
}

void PassengersManager::RemoveAllPassengers(bool withValuables) {
    // RemovePassenger shrinks the list itself, which would invalidate an iterator, so the front is
    // read afresh each time. An empty front reference is erased here because there is no passenger
    // to pass on. Each pass removes at least one entry, so the loop ends.
    while (!_passengers.empty()) {
        Passenger* first = _passengers.front().get();
        if (!first) {
            _passengers.erase(_passengers.begin());
            continue;
        }
        RemovePassenger(first, withValuables);
    }
}

void PassengersManager::HideNightBusAttributes() {
    if (Bus::Night::Generator* g = generator.get()) g->HideNightBusAttributes();
}

void PassengersManager::TurnOffNightBusAttributesColliders() {
    if (Bus::Night::Generator* g = generator.get()) g->TurnOffNightBusAttributesColliders();
}

// Without a generator (a bus with no night attributes) nothing is lit.
bool PassengersManager::ArePassengerAndPlayerUnlit(engine::GameObject* passenger, engine::GameObject* player) const {
    const Bus::Night::Generator* g = generator.get();
    // Light on either of the two is enough to make this false.
    return !g || (!g->IsObjectLit(passenger) && !g->IsObjectLit(player));
}

std::shared_ptr<const PassengerAdditionalItemsFactory> PassengersManager::AdditionalItemFactoryFor(
    AdditionalItems::AdditionalItem kind) const {
    // None and a kind that no listed factory makes both give null, so a caller that needs to tell
    // them apart must check the kind itself. If several factories make the same kind, the first
    // one wins.
    if (kind == AdditionalItems::AdditionalItem::None) return nullptr;
    for (const auto& f : additionalItemFactories)
        if (f && f->AdditionalItemType() == kind) return f;
    return nullptr;
}

}  // namespace Passengers
