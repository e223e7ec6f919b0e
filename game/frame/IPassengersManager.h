#pragma once
// The crowd service of a route scene, reached through its socket. The operations on
// passengers, seats, dates, routes and spawning join this interface with the passengers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Socket.h"
#include "engine/platform/DateTime.h"
#include "game/frame/PassengerKinds.h"

namespace engine {
class GameObject;
}
namespace Routes {
class Route;
}
namespace Bus::Stops {
class BusStop;
}
namespace Bus::Seats {
class Seat;
}

namespace Frame {
struct EventArgs;
}

namespace Passengers {

class Passenger;
class PassengerItem;

class IPassengersManager {
public:
    virtual ~IPassengersManager() = default;
    /// Today's date of the game world; travel passes are checked against it.
    virtual engine::DateTime CurrentDate() const = 0;
    /// Mean discontent of the passengers aboard; 0 when nobody is aboard.
    virtual float AverageDiscontent() const = 0;
    virtual float BusStandOnYPos() const = 0;
    virtual bool ResetBusBehaviourOccasionally() const = 0;
    virtual float StealInDarkChance() const = 0;
    virtual bool IsEndless() const = 0;
    virtual int PassengersServedOnRoute() const = 0;
    /// Raised when a passenger loses a fight.
    virtual engine::Event<>& OnLostFight() = 0;
    /// Raised at every stop of the bus.
    virtual engine::Event<>& OnBusStop() = 0;
    virtual void IncreaseAvgDiscontent() = 0;
    virtual void ShowDiscontentThresholds() = 0;
    virtual void HideDiscontentThresholds() = 0;
    virtual void SetThresholdsOnDiscontentBar(float controllerThresholdValue, float shopkeeperThresholdValue,
                                              bool smoothly) = 0;
    /// Knocks down a share of the passengers aboard for `knockoutTime` seconds.
    virtual void HitPartOfPassengers(float percentage, float knockoutTime) = 0;
    virtual void RemoveAllPassengers(bool withValuables) = 0;
    virtual void HideAllPassengers(bool withValuables) = 0;
    virtual void HideNightBusAttributes() = 0;
    /// True when the bus lights reach neither object.
    virtual bool ArePassengerAndPlayerUnlit(engine::GameObject* passenger, engine::GameObject* player) const = 0;
    virtual void TurnOffNightBusAttributesColliders() = 0;
    /// Today's date of the game world as text.
    virtual std::string GetCurrentDateString() const = 0;

    /// The route whose passenger tables the spawning draws from.
    virtual std::shared_ptr<const Routes::Route> Route() const = 0;
    virtual void SetRoute(std::shared_ptr<const Routes::Route> route) = 0;
    /// Passengers inside the bus and not knocked out, in list order.
    virtual std::vector<engine::GameObject*> PassengersInBus() const = 0;
    /// Creates a random passenger waiting at `startBusStop`; `specificRoute` (or none) names
    /// the route to draw from. Returns its object.
    virtual engine::GameObject* SpawnPassenger(std::optional<engine::Vector3> spawnPos,
                                               Bus::Stops::BusStop* startBusStop,
                                               std::shared_ptr<const Routes::Route> specificRoute) = 0;
    /// Creates one listed passenger of a stop: its type and extra-item factory by asset path,
    /// its valuable by template name (empty for none). Returns its object.
    virtual engine::GameObject* SpawnSpecificPassenger(const std::string& typeToSpawn, PayingMethods payingMethod,
                                                       DesireToSit desireToSit, PaymentTypes paymentType,
                                                       const std::string& additionalItemsFactory,
                                                       const std::string& valuablePickupableItem,
                                                       std::optional<engine::Vector3> spawnPos,
                                                       Bus::Stops::BusStop* startBusStop) = 0;
    /// Moves the passenger's destination one stop on.
    virtual void TransitionDestinationBusStopToNext(engine::GameObject* passenger) = 0;
    /// The bus's seats that passengers choose from.
    virtual const std::vector<Bus::Seats::Seat*>& Seats() const = 0;
    /// Takes the passenger off the list and destroys its object (with its dropped valuable when asked).
    virtual void RemovePassenger(Passenger* passenger, bool withValuable) = 0;
    /// Switches the player back to the regular state (with the passenger's buffered phrase when asked).
    virtual void ActivateRegularState(bool setBufferPhrase) = 0;
    /// Switches the player into the dialogue with the passenger.
    virtual void ActivateDialogueState(Passenger* passenger) = 0;
    /// Switches the player into a fight with the passenger (a moment later, so it can turn).
    virtual void ActivateFightState(Passenger* passenger) = 0;
    /// Switches the player into the stunned state after a lost fight.
    virtual void ActivateStunnedState(bool setBufferPhrase) = 0;
    /// The passenger the player is in a dialogue or fight with; none outside them.
    virtual Passenger* GetActivePassenger() const = 0;
    bool HasActivePassenger() const { return GetActivePassenger() != nullptr; }
    /// The passenger's payment item was taken into the player's hand.
    virtual void RaiseItemTakeEvent(const Frame::EventArgs* e, PassengerItem* item) = 0;
};

using PassengersManagerSocket = engine::Socket<IPassengersManager>;

}  // namespace Passengers
