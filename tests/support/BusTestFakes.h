/*
 * Lets bus tests exercise stops, inspectors, sellers and the end of a route without the real
 * services. Riders are real game objects carrying a FakeRider, which turns the commands that
 * matter into public flags and answers queries from public fields or fixed values. The crowd,
 * inspector and seller fakes make their riders through FakeRider::Create and keep plain pointers
 * to them. A test sets the answers it needs, lets the code under test call the interfaces, then
 * reads the flags and counters.
 */
#pragma once
// Stand-ins for the services the bus, its stops and the route driver reach through sockets,
// shared by the bus tests. Each records what was asked of it.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/IStatsManager.h"
#include "game/frame/IStopRiders.h"
#include "tests/support/FakePassengersManager.h"
#include "tests/support/FakeStatsManager.h"

namespace BusTest {

/// A passenger, an inspector or a seller as the stop sees it.
struct FakeRider : engine::Component, Frame::IStopPassenger, Frame::IStopSeller {
    // frozen and rbFrozen follow two separate freeze and unfreeze pairs, so releasing one leaves
    // the other as it was.
    bool frozen = false, rbFrozen = false, inBus = false, waitingToLeave = false;
    int destination = -1;
    // Empty until a destination is given, which tells a rider that was never sent anywhere from
    // one sent to the origin.
    std::optional<engine::Vector3> target;
    void FreezeRigidBody() override { frozen = true; }
    void UnfreezeRigidBody() override { frozen = false; }
    int DestinationBusStopIndex() const override { return destination; }
    bool InInteraction() const override { return false; }
    bool IsStandingUp() const override { return false; }
    bool IsFlying() const override { return false; }
    bool IsKnockedOut() const override { return false; }
    bool IsSitting() const override { return false; }
    void StandUp() override {}
    void SetOwnAgentEnabled(bool) override {}
    void SyncOwnAgentPosition() override {}
    void TurnOffTieToShadowAgent() override {}
    void TurnOnTieToShadowAgent() override {}
    void FreezeRbPosition() override { rbFrozen = true; }
    void UnfreezeRbPosition() override { rbFrozen = false; }
    bool IsInBus() const override { return inBus; }
    void SetOwnAgentDestination(const engine::Vector3& d) override { target = d; }
    void StartWaitAndDisappear() override { waitingToLeave = true; }
    // enteredBus is independent of inBus, so a test that wants both IsInBus and HasEnteredBus to
    // hold must set both.
    bool enteredBus = false, removedWithStop = false;
    bool HasEnteredBus() const override { return enteredBus; }
    void RemoveWithStop() override {
        // The flag belongs to a component that goes with its object, so it can be read only while
        // that component still exists.
        removedWithStop = true;
        engine::Destroy(&gameObject());
    }

    static FakeRider* Create(const char* name, std::optional<engine::Vector3> at) {
        auto* o = engine::GameObject::Create(name);
        if (at) o->transform().SetPosition(*at);
        return o->AddComponent<FakeRider>();
    }
};

struct FakeCrowd : testing_support::FakePassengersManager {
    int removedAll = 0, hiddenAll = 0;
    // Holds the riders in the order they were spawned, without owning them. A destroyed rider
    // keeps its entry, so its pointer must not be followed afterwards. The remove and hide calls
    // only count and leave this list as it is.
    std::vector<FakeRider*> spawned;
    void RemoveAllPassengers(bool) override { ++removedAll; }
    void HideAllPassengers(bool) override { ++hiddenAll; }
    // Replaces the base's null answer with a real rider. The rider is not added to inBus, so
    // PassengersInBus does not list it unless the test puts it there.
    engine::GameObject* SpawnPassenger(std::optional<engine::Vector3> at, Bus::Stops::BusStop*,
                                       std::shared_ptr<const Routes::Route>) override {
        spawned.push_back(FakeRider::Create("Passenger", at));
        return &spawned.back()->gameObject();
    }
    engine::GameObject* SpawnSpecificPassenger(const std::string&, Passengers::PayingMethods, Passengers::DesireToSit,
                                               Passengers::PaymentTypes, const std::string&, const std::string&,
                                               std::optional<engine::Vector3> at, Bus::Stops::BusStop*) override {
        spawned.push_back(FakeRider::Create("Passenger", at));
        return &spawned.back()->gameObject();
    }
};

struct FakeEnd : engine::Component, GameEnd::IGameEndManager {
    int won = 0, angry = 0;
    // Only a win leaves a trace: EndGame(true, false) followed by EndGame(false, false) leaves won
    // at 1.
    void EndGame(bool isWon, bool) override { won += isWon ? 1 : 0; }
    void EndGameAngry(bool, bool) override { ++angry; }
    void EndGameTut(bool, bool) override {}
    void EndTutorial() override {}
};

/// Never reports an inspector aboard; creates the inspector as a rider where it is asked to.
struct FakeInspectors : engine::Component, Controllers::IControllerManager {
    // Handed out by reference so that a test can raise them itself; nothing in this fake raises
    // them, not even a spawn.
    engine::Event<> entered, leaving, nextStop, removed;
    FakeRider* spawned = nullptr;
    engine::Ref<Controllers::Controller> ControllerInBus() const override { return nullptr; }
    engine::Event<>& OnControllerEnteredBus() override { return entered; }
    engine::Event<>& OnControllerStartLeavingBus() override { return leaving; }
    engine::Event<>& OnNextStopBecomeForController() override { return nextStop; }
    engine::Event<>& OnControllerRemoved() override { return removed; }
    engine::GameObject* SpawnController(engine::Transform* at, Bus::Stops::BusStop*, bool, bool) override {
        // A null transform becomes an empty position, which leaves the inspector where its new
        // object was created.
        spawned = FakeRider::Create("Inspector", at ? std::optional(at->position()) : std::nullopt);
        return &spawned->gameObject();
    }
    std::vector<Controllers::ControllerLeaveBusLocation> leaveLocations;
    engine::Event<> followPlayer;
    const std::vector<Controllers::ControllerLeaveBusLocation>& ControllerLeaveBusLocations() const override {
        return leaveLocations;
    }
    bool IsEndless() const override { return false; }
    engine::Event<>& OnActivateFollowPlayer() override { return followPlayer; }
    void RemoveController() override {}
    void ActivateStunnedState() override {}
    void UpdateControllerHealthbar(float) override {}
    void UpdatePassengersToCheck(int) override {}
    void ActivateFollowPlayerUI() override {}
    void ActivateCheckPassengersUI() override {}
    // The lone co_return makes the body a coroutine that ends without waiting for anything.
    engine::Routine PlayAlertImageAnimation() override { co_return; }
};

/// Makes one seller at a time, as the seller service does; `refuse` plays a seller that exists.
struct FakeSellers : engine::Component, Shopkeepers::IShopkeeperManager {
    float stopTime = 7.f;
    bool refuse = false;
    int calls = 0;
    std::optional<engine::Vector3> lastPos;
    FakeRider* spawned = nullptr;
    float BusStopTime() const override { return stopTime; }
    engine::Ref<Shopkeepers::Shopkeeper> ShopkeeperInBus() const override { return nullptr; }
    engine::GameObject* SpawnShopkeeper(std::optional<engine::Vector3> at, Bus::Stops::BusStop*) override {
        // The request is recorded before the refusal is checked: with refuse set, a first call
        // leaves calls at 1 and lastPos as asked, yet returns null and spawned stays null. Without
        // refuse, each further call makes another rider and spawned keeps the latest.
        ++calls;
        lastPos = at;
        if (refuse) return nullptr;
        spawned = FakeRider::Create("Seller", at);
        return &spawned->gameObject();
    }
};

using FakeStats = testing_support::FakeStatsManager;

}  // namespace BusTest
