#pragma once
// A route scene for the extra-item tests: the Suburbs day bus at its first stop with a passenger
// carrying the item of a kind and two neighbours at its sides, all spawned aboard.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/RouteController.h"
#include "game/frame/BuildIndices.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengersManager.h"
#include "game/scenes/prefabs/BusPrefab.h"
#include "tests/support/FakeStatsManager.h"
#include "tests/support/RouteHarness.h"

namespace testing_support {

using Passengers::Passenger;
using Passengers::PassengersManager;
using engine::GameObject;
using engine::Vector3;

// One passenger with the item and two neighbours at its sides, aboard the bus at its first stop.
struct ItemScene {
    engine::World& world;
    RouteHarness harness;
    PassengersManager* crowd = nullptr;
    Passenger* holder = nullptr;
    std::vector<Passenger*> neighbours;
    int stage = 0;
    engine::Ref<GameObject> watched;
    /// The lifetime statistics the items count into.
    FakeStatsManager* stats = nullptr;

    ItemScene(engine::World& w, const std::string& kind) : world(w), harness(w, Scenes::kSuburbsDayScene) {
        crowd = world.FindObjectOfType<PassengersManager>();
        stats = GameObject::Create("Stats")->AddComponent<FakeStatsManager>();
        engine::Assets::Shared<Stats::StatsManagerSocket>()->Instance = static_cast<Stats::IStatsManager*>(stats);
        holder = Spawn(kind, Vector3(0.f, 0.05f, -1.5f));
        neighbours.push_back(Spawn("", Vector3(0.f, 0.05f, -0.95f)));
        neighbours.push_back(Spawn("", Vector3(0.45f, 0.05f, -1.5f)));
    }

    Passenger* Spawn(const std::string& kind, const Vector3& busLocal) {
        Bus::Stops::BusStop* stop = harness.driver()->BusStops().front().get();
        const Vector3 at = harness.bus()->transform().TransformPoint(busLocal);
        GameObject* go = crowd->SpawnSpecificPassenger("passengers/man", Passengers::PayingMethods::Wait, Passengers::DesireToSit::Stand,
                                                       Passengers::PaymentTypes::None, kind, "", at, stop);
        return go ? go->GetComponent<Passenger>() : nullptr;
    }

    bool Boarded() const {
        if (!holder || !holder->IsInBus()) return false;
        for (Passenger* n : neighbours)
            if (!n || !n->IsInBus()) return false;
        return true;
    }

    template <class T>
    T* Item() const {
        return holder ? dynamic_cast<T*>(holder->AdditionalItem()) : nullptr;
    }
    template <class T>
    T* Find() const {
        return world.FindObjectOfType<T>();
    }
    void HitHolder() {
        if (Passengers::PassengerAI* ai = holder->aiController.get()) ai->HandleGettingHit(Vector3(0.f, 1.f, 0.f), 0.5f, engine::ForceMode::Impulse);
    }
    /// A neighbour steps right in front of the holder, where a swing or a blow lands.
    void StepInFront(std::size_t which = 0) {
        engine::Transform& h = holder->transform();
        neighbours[which]->transform().SetPosition(h.position() + h.forward() * 0.6f);
    }
    bool AnyNeighbour(const std::function<bool(Passenger&)>& f) const {
        for (Passenger* n : neighbours)
            if (n && f(*n)) return true;
        return false;
    }
    /// Lies under the bus and within its box.
    bool OnBus(const GameObject* go) const {
        if (!go) return false;
        const engine::Transform& bus = harness.bus()->transform();
        if (go->transform().parent() != &bus) return false;
        const Vector3 local = bus.InverseTransformPoint(go->transform().position());
        return std::fabs(local.x) < Scenes::BusShape::kWidth / 2.f && std::fabs(local.z) < Scenes::BusShape::kLength / 2.f &&
               local.y > -0.2f && local.y < Scenes::BusShape::kHeight;
    }
};

}  // namespace testing_support
