#pragma once
// One stop on the track. Three triggers the bus crosses in turn: the spawn trigger creates
// the NPCs waiting here, the stop trigger stops the bus and runs boarding and alighting, and
// in the endless mode the reset trigger re-arms the stop.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/PassengerKinds.h"

namespace engine {
class Collider;
class GameObject;
class NavMeshLink;
class Transform;
class Label;
}  // namespace engine
namespace Routes {
class Route;
}

namespace Bus {
class BusUnit;
}

namespace Bus::Stops {

/// One fixed passenger of a stop; the type and the extra-item factory by asset path, the
/// valuable by template name (empty for none).
struct PassengerTypeToSpawn {
    std::string Type;
    Passengers::PayingMethods PayingMethod{};
    Passengers::DesireToSit DesireToSit{};
    Passengers::PaymentTypes PaymentType{};
    std::string AdditionalItemsFactory;
    std::string ValuablePickupableItem;
};

class BusStop : public engine::Component {
    int _index = 0;

public:
    std::shared_ptr<const Routes::Route> route;
    bool spawnRoutePassengers = false;
    bool manuallyGoIntoBus = false;
    bool manuallyLeaveBus = false;
    bool addController = false;

private:
    bool _controllerMaxLevel = false;

public:
    bool addShopkeeper = false;
    std::vector<PassengerTypeToSpawn> passengersToSpawn;
    engine::Ref<engine::GameObject> nameSign;
    engine::Ref<engine::Label> nameTMP;
    std::vector<engine::Ref<engine::Transform>> spawnLocations;
    engine::LayerMask busMask;
    engine::Ref<engine::Collider> spawnTrigger, stopTrigger, resetTrigger;
    float resetTime = 0.f;

private:
    bool _startedReset = false;

public:
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Controllers::ControllerManagerSocket> controllerManagerSocket;
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    int minPassengers = 0;
    int maxPassengers = 0;

private:
    std::vector<engine::Ref<engine::GameObject>> _currentPassengers;
    engine::Ref<engine::GameObject> _shopkeeper;
    engine::Ref<engine::GameObject> _controller;
    // Every passenger created here, also after it was sent to the bus.
    std::vector<engine::Ref<engine::GameObject>> _spawnedPassengers;

public:
    std::vector<engine::Ref<engine::NavMeshLink>> _links;

private:
    bool _spawnedNPCs = false;

public:
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    int GetIndex() const { return _index; }
    bool SpawnedNPCs() const { return _spawnedNPCs; }
    bool ControllerMaxLevel() const { return _controllerMaxLevel; }
    const std::vector<engine::Ref<engine::GameObject>>& CurrentPassengers() const { return _currentPassengers; }
    void SetCurrentPassengers(std::vector<engine::Ref<engine::GameObject>> p) { _currentPassengers = std::move(p); }
    engine::GameObject* Shopkeeper() const { return _shopkeeper.get(); }
    engine::GameObject* ControllerObject() const { return _controller.get(); }
    /// A fresh uniform draw in [minPassengers, maxPassengers].
    int PassengersAmount() const;

    void OnTriggerEnter(engine::Collider& other) override;

    void SpawnNPCs();
    engine::Routine GoIntoBus(engine::Ref<BusUnit> busComponent);
    engine::Routine LeaveBus();
    void SetGoIntoBusEvent(BusUnit* busComponent);
    void SetLeaveBusEvent();
    void SetStopLeavingEvent();
    engine::Routine WaitAndReset(float delay);
    void AddController(bool maxLevel);
    void AddShopkeeper();
    void ResetBusStop();
    void SetName(const std::string& name);
    void HideNameSign();
    void SetPassengersAmounts(int minAmount, int maxAmount);
    void SetTriggerActive(bool active);
    /// Removes the passengers created here that never got into the bus (the ones still
    /// waiting and those who missed it); the ones that did are removed by their own leaving.
    void RemovePassengersLeftBehind();

private:
    static bool Armed(const engine::Ref<engine::Collider>& c);
    static void Arm(const engine::Ref<engine::Collider>& c, bool on);
    bool ControllerAboard() const;
    Passengers::IPassengersManager* Crowd() const;
    void OnStopTrigger(BusUnit& bus);
    engine::Vector3 NearestEntrance(const BusUnit& bus, const engine::Vector3& from, bool skipBrokenDoors) const;
    engine::Vector3 NearestSpawnLocation(const engine::Vector3& from) const;
};

}  // namespace Bus::Stops
