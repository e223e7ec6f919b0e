/*
 * Plays the crowd with plain data: queries answer from public fields or constants, and most
 * commands are empty. State is left behind only by SetRoute, by the dialogue, fight and stunned
 * calls, and by RaiseItemTakeEvent. Both spawn methods return null, so a test that needs a spawned
 * passenger derives from this fake and overrides them. Nothing keeps the fields in step with each
 * other; the test fills them to suit.
 */
#pragma once
// A crowd service for tests: every operation does nothing or answers a public field, so a
// test sets what it needs and overrides only what it watches.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/IPassengersManager.h"

namespace testing_support {

struct FakePassengersManager : engine::Component, Passengers::IPassengersManager {
    // Reached by reference through OnLostFight and OnBusStop; the fake does not raise them, so the
    // test does.
    engine::Event<> lostFight, busStop;
    float averageDiscontent = 0.f;
    float standOn = 0.f;
    // Fixed rather than read from the clock, so that results do not depend on the day a test runs.
    engine::DateTime today = engine::DateTime(2026, 6, 1);
    // The route is const through this pointer, so changing one means setting a new route, not
    // editing the shared one.
    std::shared_ptr<const Routes::Route> route;
    std::vector<engine::GameObject*> inBus;
    std::vector<Bus::Seats::Seat*> seats;

    float AverageDiscontent() const override { return averageDiscontent; }
    float BusStandOnYPos() const override { return standOn; }
    bool ResetBusBehaviourOccasionally() const override { return false; }
    float StealInDarkChance() const override { return stealInDarkChance; }
    bool IsEndless() const override { return false; }
    int PassengersServedOnRoute() const override { return 0; }
    engine::DateTime CurrentDate() const override { return today; }
    engine::Event<>& OnLostFight() override { return lostFight; }
    engine::Event<>& OnBusStop() override { return busStop; }
    void IncreaseAvgDiscontent() override {}
    void ShowDiscontentThresholds() override {}
    void HideDiscontentThresholds() override {}
    void SetThresholdsOnDiscontentBar(float, float, bool) override {}
    void HitPartOfPassengers(float, float) override {}
    void RemoveAllPassengers(bool) override {}
    void HideAllPassengers(bool) override {}
    void HideNightBusAttributes() override {}
    void TurnOffNightBusAttributesColliders() override {}
    std::string GetCurrentDateString() const override { return {}; }
    std::shared_ptr<const Routes::Route> Route() const override { return route; }
    void SetRoute(std::shared_ptr<const Routes::Route> r) override { route = std::move(r); }
    // Gives a copy, so changes to the result do not reach inBus, while Seats gives a reference to
    // the live list. RemovePassenger takes nothing out of either.
    std::vector<engine::GameObject*> PassengersInBus() const override { return inBus; }
    engine::GameObject* SpawnPassenger(std::optional<engine::Vector3>, Bus::Stops::BusStop*,
                                       std::shared_ptr<const Routes::Route>) override {
        return nullptr;
    }
    engine::GameObject* SpawnSpecificPassenger(const std::string&, Passengers::PayingMethods, Passengers::DesireToSit,
                                               Passengers::PaymentTypes, const std::string&, const std::string&,
                                               std::optional<engine::Vector3>, Bus::Stops::BusStop*) override {
        return nullptr;
    }
    void TransitionDestinationBusStopToNext(engine::GameObject*) override {}
    const std::vector<Bus::Seats::Seat*>& Seats() const override { return seats; }
    void RemovePassenger(Passengers::Passenger*, bool) override {}
    void ActivateRegularState(bool) override {}
    // One pointer serves dialogue and fight alike, and the later call wins. The stunned call sets
    // it to null, but ActivateRegularState leaves it, so after a dialogue the same passenger still
    // counts as active.
    Passengers::Passenger* activePassenger = nullptr;
    void ActivateDialogueState(Passengers::Passenger* p) override { activePassenger = p; }
    void ActivateFightState(Passengers::Passenger* p) override { activePassenger = p; }
    void ActivateStunnedState(bool) override { activePassenger = nullptr; }
    Passengers::Passenger* GetActivePassenger() const override { return activePassenger; }
    bool unlit = false;
    bool ArePassengerAndPlayerUnlit(engine::GameObject*, engine::GameObject*) const override { return unlit; }
    // Can stand below the getter that uses it, because member function bodies are compiled with
    // the whole class known.
    float stealInDarkChance = 0.f;
    int itemTakeEvents = 0;
    void RaiseItemTakeEvent(const Frame::EventArgs*, Passengers::PassengerItem*) override { ++itemTakeEvents; }
};

}  // namespace testing_support
