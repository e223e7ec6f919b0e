#pragma once
// The crowd service of a route scene: it creates every passenger (type, identity, destination,
// payment, statuses) from the route's tables, keeps the list of them, answers who is aboard and
// how discontented they are, feeds the discontent bar and the on-board counter, switches the
// player's mode for the passenger being served, re-raises the passengers' events as its own and
// removes passengers. In the hub it stays idle.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/ILocalizationManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/WeightedRandomBag.h"
#include "game/frame/TakeableItem.h"
#include "game/passengers/AdditionalItem.h"
#include "game/passengers/PassengerAdditionalItemsFactory.h"
#include "game/passengers/PassengerData.h"

namespace engine {
class GameObject;
class Label;
class Transform;
}  // namespace engine
namespace Bus {
class RouteController;
}
namespace Bus::Night {
class Generator;
}
namespace Frame {
class StateController;
}

namespace Passengers {

class CardFactory;
class CashEventArgs;
class CashFactory;
class DiscontentBar;
class PassengerItem;
class PassengerItemsFactory;
class TravelPassEventArgs;
class TravelPassFactory;

class PassengersManager : public engine::Component, public IPassengersManager {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("balanceManagerSocket", balanceManagerSocket);
        r.Need("route", route);
        r.Need("cashFactory", cashFactory);
        r.Need("travelPassFactory", travelPassFactory);
        r.Need("cardFactory", cardFactory);
        r.Need("stateController", stateController);
        r.Need("discontentBar", discontentBar);
        if (isHub) return;
        r.Need("routeController", routeController);
        r.Need("shadowBus", shadowBus);
    }

    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;

private:
    std::vector<std::string> _surnames;
    std::vector<std::string> _maleNames;
    std::vector<std::string> _femaleNames;

public:
    /// Used only when a spawn call gives no position.
    std::vector<engine::Ref<engine::Transform>> passengersSpawnLocations;
    /// True: candidate types by age group, extra items and valuables by sex and age group;
    /// false: both by passenger kind.
    bool spawnByAgeGroup = true;
    Utils::WeightedRandomBag<AgeGroups> ageGroupsWeightedBag;
    Utils::WeightedRandomBag<PassengerTypes> passengerTypesWeightedBag;

private:
    std::vector<engine::Ref<Passenger>> _passengers;

public:
    /// How many listed passengers may pay at once (the Immediate paying method).
    int maxImmediatePaymentPassengers = 0;
    /// May be absent.
    engine::Ref<DiscontentBar> discontentBar;
    /// Seconds between two updates of the bar.
    float discontentUpdateInterval = 0.f;

private:
    double _nextDiscontentUpdateTime = 0.0;

public:
    engine::Ref<Frame::StateController> stateController;

private:
    engine::Ref<Passenger> _activePassenger;

public:
    std::vector<Bus::Seats::Seat*> seats;
    /// Today's date of the game world.
    int currentDay = 1;
    int currentMonth = 1;
    int currentYear = 2000;
    std::shared_ptr<const Routes::Route> route;
    engine::Ref<Bus::RouteController> routeController;
    /// The static copy of the bus that passengers navigate on.
    engine::Ref<engine::GameObject> shadowBus;
    /// The night bus's generator: its light levers decide who stands in the dark.
    engine::Ref<Bus::Night::Generator> generator;
    /// Bus-local height of the floor passengers stand on.
    float busStandOnYPos = 0.f;
    /// Base discontent added to the crowd when a passenger is thrown out.
    float someoneKickedOutDiscontentIncrease = 0.f;
    /// The HUD's on-board counter.
    engine::Ref<engine::Label> totalPassengersAmountTMP;
    std::shared_ptr<const CashFactory> cashFactory;
    std::shared_ptr<const TravelPassFactory> travelPassFactory;
    std::shared_ptr<const CardFactory> cardFactory;
    /// One factory per extra-item kind that can occur; the first of a kind is used.
    std::vector<std::shared_ptr<const PassengerAdditionalItemsFactory>> additionalItemFactories;
    bool resetBusBehaviourOccasionally = false;
    float stealInDarkChance = 0.f;
    bool isHub = false;
    bool isEndless = false;

private:
    int _passengersServedOnRoute = 0;

public:
    engine::Event<engine::Object*, const CashEventArgs*> OnCashTake;
    engine::Event<engine::Object*, const TravelPassEventArgs*> OnTravelPassTake;
    engine::Event<Passenger*> OnPassengerEnteredBus;
    engine::Event<Passenger*> OnPassengerWasServed;
    engine::Event<Passenger*> OnScammerWasServed;
    /// Never raised.
    engine::Event<Passenger*> OnPassengerLegallyArriveAtDestination;
    engine::Event<Passenger*> OnScammerKickedOut;
    engine::Event<Passenger*> OnSuddenRuleViolatorKickedOut;
    engine::Event<Passenger*> OnNonScammerKickedOut;
    engine::Event<Passenger*> OnBecomeSuddenRuleViolator;
    engine::Event<Passenger*> OnBecomeLegal;
    engine::Event<Passenger*> OnStartFight;
    /// The player won a fight against the passenger.
    engine::Event<Passenger*> OnWonFight;
    /// The player lost a fight.
    engine::Event<> lostFight;
    engine::Event<> busStop;

    /// The payment-item factory a passenger of that payment type uses (none for None and Unset).
    std::shared_ptr<const PassengerItemsFactory> FactoryFor(PaymentTypes paymentType) const;
    /// The first listed factory of the kind; none for None or a kind not listed.
    std::shared_ptr<const PassengerAdditionalItemsFactory> AdditionalItemFactoryFor(AdditionalItems::AdditionalItem kind) const;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The crowd service.
    const std::vector<Bus::Seats::Seat*>& Seats() const override { return seats; }
    engine::DateTime CurrentDate() const override;
    /// Every listed passenger, in list order.
    std::vector<Passenger*> AllPassengers() const;
    std::vector<engine::GameObject*> PassengersInBus() const override;
    /// The passengers aboard as passengers, in list order.
    std::vector<Passenger*> PassengersInBusList() const;
    float AverageDiscontent() const override;
    std::shared_ptr<const Routes::Route> Route() const override { return route; }
    void SetRoute(std::shared_ptr<const Routes::Route> r) override { route = std::move(r); }
    float BusStandOnYPos() const override { return busStandOnYPos; }
    bool ResetBusBehaviourOccasionally() const override { return resetBusBehaviourOccasionally; }
    float StealInDarkChance() const override { return stealInDarkChance; }
    bool IsEndless() const override { return isEndless; }
    int PassengersServedOnRoute() const override { return _passengersServedOnRoute; }
    engine::Event<>& OnLostFight() override { return lostFight; }
    engine::Event<>& OnBusStop() override { return busStop; }

    engine::GameObject* SpawnPassenger(std::optional<engine::Vector3> spawnPos, Bus::Stops::BusStop* startBusStop,
                                       std::shared_ptr<const Routes::Route> specificRoute) override;
    engine::GameObject* SpawnSpecificPassenger(const std::string& typeToSpawn, PayingMethods payingMethod,
                                               DesireToSit desireToSit, PaymentTypes paymentType,
                                               const std::string& additionalItemsFactory,
                                               const std::string& valuablePickupableItem,
                                               std::optional<engine::Vector3> spawnPos,
                                               Bus::Stops::BusStop* startBusStop) override;
    /// The scripted form with the type itself.
    engine::GameObject* SpawnSpecificPassenger(std::shared_ptr<const PassengerData> typeToSpawn,
                                               PayingMethods payingMethod, DesireToSit desireToSit,
                                               PaymentTypes paymentType, const std::string& valuablePickupableItem,
                                               std::optional<engine::Vector3> spawnPos,
                                               Bus::Stops::BusStop* startBusStop);
    void RemovePassenger(Passenger* passenger, bool withValuable) override;
    void ActivateStunnedState(bool setBufferPhrase);
    void ActivateDialogueState(Passenger* passenger) override;
    void ActivateFightState(Passenger* passenger) override;
    void ActivateRegularState(bool setBufferPhrase) override;
    Passenger* GetActivePassenger() const override { return _activePassenger.get(); }
    /// The passenger's payment item was taken into the player's hand.
    void RaiseItemTakeEvent(const Frame::EventArgs* e, PassengerItem* item) override;
    void TransitionDestinationBusStopToNext(engine::GameObject* passenger) override;
    void IncreaseAvgDiscontent() override;
    /// What a throw-out adds to everyone: the base increase × (1 ÷ log2(n + 1))^0.5 for n listed.
    float KickedOutDiscontentIncrease() const;
    void ShowDiscontentThresholds() override;
    void HideDiscontentThresholds() override;
    /// Does nothing: the discontent bar draws no threshold markers.
    void SetThresholdsOnDiscontentBar(float, float, bool) override {}
    void HitPartOfPassengers(float percentage, float knockoutTime) override;
    void RemoveAllPassengers(bool withValuables) override;
    void HideAllPassengers(bool withValuables) override { RemoveAllPassengers(withValuables); }
    void HideNightBusAttributes() override;
    bool ArePassengerAndPlayerUnlit(engine::GameObject* passenger, engine::GameObject* player) const override;
    void TurnOffNightBusAttributesColliders() override;
    std::string GetCurrentDateString() const override;

    // Generation.
    int DetermineDestinationBusStopIndex(int startBusStopIndex) const;
    std::string DetermineFullName(Sex sex) const;
    engine::DateTime DetermineDateOfBirth(AgeGroups ageGroup) const;
    /// A passenger's date of birth by its type: the fixed date, the fixed year with a drawn
    /// month and day, or a drawn date.
    engine::DateTime DateOfBirthFor(const PassengerData& type) const;
    /// Loads the three name lists; an empty one is reported with its file.
    void LoadNameLists();
    /// Replaces the three name lists (tools and tests that run without the text resources).
    void UseNameLists(std::vector<std::string> surnames, std::vector<std::string> maleNames,
                      std::vector<std::string> femaleNames) {
        _surnames = std::move(surnames);
        _maleNames = std::move(maleNames);
        _femaleNames = std::move(femaleNames);
    }
    const std::vector<std::string>& Surnames() const { return _surnames; }
    const std::vector<std::string>& MaleNames() const { return _maleNames; }
    const std::vector<std::string>& FemaleNames() const { return _femaleNames; }
    /// The text of the on-board counter as it is now.
    std::string CounterText() const;

    /// A name list's text split at line ends, empty pieces dropped, the rest trimmed.
    static std::vector<std::string> SplitNameList(const std::string& text);

private:
    engine::Routine TurnOnStateWithDelay(Frame::States state, engine::Ref<Passenger> passenger, float delay);
    Balance::IBalanceManager* Balance() const;
    Stats::IStatsManager* StatsService() const;
    int StopsCount() const;
    /// Creates the type's template at the position and lists its passenger; null on failure.
    Passenger* CreateListed(const PassengerData& type, std::optional<engine::Vector3> spawnPos);
    void SetIdentity(Passenger& passenger, const PassengerData& type) const;
    void WireEvents(Passenger& passenger, Bus::Stops::BusStop* startBusStop);
    void HandleIncrementStop(int, std::string, int);
    void PrepareTables();
};

}  // namespace Passengers
