#include "game/bus/RouteController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/geom/SplineContainer.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/Route.h"
#include "game/frame/BalanceManager.h"

using namespace engine;

namespace {

struct FakeCrowd : Component, Passengers::IPassengersManager {
    Event<> lostFight, busStop;
    float average = 0.f;
    int spawned = 0;
    float AverageDiscontent() const override { return average; }
    float BusStandOnYPos() const override { return 0.f; }
    bool ResetBusBehaviourOccasionally() const override { return false; }
    float StealInDarkChance() const override { return 0.f; }
    bool IsEndless() const override { return false; }
    int PassengersServedOnRoute() const override { return 0; }
    Event<>& OnLostFight() override { return lostFight; }
    Event<>& OnBusStop() override { return busStop; }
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
    std::shared_ptr<const Routes::Route> Route() const override { return nullptr; }
    void SetRoute(std::shared_ptr<const Routes::Route>) override {}
    std::vector<GameObject*> PassengersInBus() const override { return {}; }
    GameObject* SpawnPassenger(std::optional<Vector3>, Bus::Stops::BusStop*, std::shared_ptr<const Routes::Route>) override {
        ++spawned;
        return nullptr;
    }
    GameObject* SpawnSpecificPassenger(const std::string&, Passengers::PayingMethods, Passengers::DesireToSit,
                                       Passengers::PaymentTypes, const std::string&, const std::string&,
                                       std::optional<Vector3>, Bus::Stops::BusStop*) override {
        ++spawned;
        return nullptr;
    }
    void TransitionDestinationBusStopToNext(GameObject*) override {}
    engine::DateTime CurrentDate() const override { return {}; }
    std::vector<Bus::Seats::Seat*> seats;
    const std::vector<Bus::Seats::Seat*>& Seats() const override { return seats; }
    void RemovePassenger(Passengers::Passenger*, bool) override {}
    void ActivateRegularState(bool) override {}
};

struct FakeEnd : Component, GameEnd::IGameEndManager {
    int won = 0, angry = 0;
    void EndGame(bool isWon, bool) override { won += isWon ? 1 : 0; }
    void EndGameAngry(bool, bool) override { ++angry; }
    void EndGameTut(bool, bool) override {}
    void EndTutorial() override {}
};

// A straight track of length 100 along x, a bus with a balance speed of 10, and stops at the
// route's percentages (their triggers are not hit: the tests stop the bus themselves).
struct RouteFixture : testing::Test {
    World world;
    std::shared_ptr<Passengers::PassengersManagerSocket> crowdSocket = std::make_shared<Passengers::PassengersManagerSocket>();
    std::shared_ptr<Balance::BalanceManagerSocket> balanceSocket = std::make_shared<Balance::BalanceManagerSocket>();
    std::shared_ptr<GameEnd::GameEndManagerSocket> endSocket = std::make_shared<GameEnd::GameEndManagerSocket>();
    FakeCrowd* crowd = nullptr;
    FakeEnd* end = nullptr;
    Balance::BalanceManager* balance = nullptr;
    Bus::BusUnit* bus = nullptr;
    Bus::RouteController* driver = nullptr;
    std::shared_ptr<Routes::Route> route = std::make_shared<Routes::Route>();

    void Build(std::vector<float> percentages, bool tutorial = false) {
        GameEnd::GameEndManager::IsGameEnd = false;
        crowd = GameObject::Create("Crowd")->AddComponent<FakeCrowd>();
        crowdSocket->Instance = static_cast<Passengers::IPassengersManager*>(crowd);
        end = GameObject::Create("End")->AddComponent<FakeEnd>();
        endSocket->Instance = static_cast<GameEnd::IGameEndManager*>(end);
        auto* balanceObject = GameObject::Create("Balance");
        balance = balanceObject->AddComponent<Balance::BalanceManager>();
        balanceSocket->Instance = static_cast<Balance::IBalanceManager*>(balance);
        auto* trackObject = GameObject::Create("Track");
        auto* track = trackObject->AddComponent<SplineContainer>();
        track->AddSpline(Spline::Linear({{0, 0, 0}, {100, 0, 0}}));

        route->busStopsPercentages = percentages;
        for (std::size_t i = 0; i < percentages.size(); ++i) route->busStopsNames.push_back("Stop " + std::to_string(i));

        auto* busObject = GameObject::Create("Bus");
        bus = busObject->AddComponent<Bus::BusUnit>();
        bus->balanceManagerSocket = balanceSocket;
        bus->passengersManagerSocket = crowdSocket;
        bus->speedMultiplier = 2.f;
        driver = busObject->AddComponent<Bus::RouteController>();
        driver->busController = bus;
        driver->passengersManagerSocket = crowdSocket;
        driver->balanceManagerSocket = balanceSocket;
        driver->gameEndManagerSocket = endSocket;
        driver->track = track;
        driver->isTutorial = tutorial;
        driver->routeTemplate = route;
        driver->route = route;
        driver->controllerInitialDiscontentThreshold = 0.5f;
        driver->controllerLowerDiscontentThreshold = 0.f;
        driver->controllerUpperDiscontentThreshold = 1.f;
        driver->stopsWithoutNPCs = 100;  // keeps the thresholds where they start
        for (std::size_t i = 0; i < percentages.size(); ++i) {
            auto* stop = GameObject::Create("Stop")->AddComponent<Bus::Stops::BusStop>();
            stop->SetIndex(static_cast<int>(i));
            driver->busStops.push_back(stop);
        }
        world.Step(0.01f);
        balance->SetBusSpeed(10.f);
        bus->ResetSpeed(true);
    }
    void StartDriving() {
        world.StepSeconds(3.1f, 0.05f);  // the real-time start
        ASSERT_FALSE(bus->IsStopped());
    }
};

TEST_F(RouteFixture, AdvanceDividesByDrivenLengthOutsideTheTutorial) {
    Build({0.1f, 0.5f});
    StartDriving();
    const float before = driver->DistancePercentage();
    world.Step(0.1f);
    // 10 × 0.1 ÷ (100 × 0.5)
    EXPECT_NEAR(driver->DistancePercentage() - before, 0.02f, 1e-4f);
    EXPECT_NEAR(bus->transform().position().x, 100.f * driver->DistancePercentage(), 1e-2f);
}

TEST_F(RouteFixture, AdvanceDividesByWholeLengthInTheTutorial) {
    // The tutorial builds 11 stops from the template's first 11.
    Build({0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f}, true);
    StartDriving();
    const float before = driver->DistancePercentage();
    world.Step(0.1f);
    EXPECT_NEAR(driver->DistancePercentage() - before, 0.01f, 1e-4f);
}

TEST_F(RouteFixture, ClampsAtTheLastStopThenStopsAndWinsOnce) {
    Build({0.1f, 0.5f});
    int advances = 0;
    driver->OnIncrementStop.Add([&](int, std::string, int) { ++advances; });
    StartDriving();
    const Quaternion facing = bus->transform().rotation();
    for (int i = 0; i < 200 && !driver->MadeLoop(); ++i) world.Step(0.1f);
    ASSERT_TRUE(driver->MadeLoop());
    EXPECT_FLOAT_EQ(driver->DistancePercentage(), 0.5f);
    EXPECT_FALSE(bus->IsStopped());
    const Quaternion atEnd = bus->transform().rotation();
    EXPECT_TRUE(std::isfinite(atEnd.x) && std::isfinite(atEnd.w));
    EXPECT_NEAR(glm::dot(facing, atEnd), 1.f, 1e-4f);
    world.Step(0.1f);
    EXPECT_TRUE(bus->IsStopped());
    EXPECT_EQ(advances, 1);
    EXPECT_FLOAT_EQ(driver->DistancePercentage(), 0.5f);
    world.StepFrames(5, 0.1f);
    EXPECT_EQ(end->won, 1);
}

TEST_F(RouteFixture, DiscontentLosesOnlyAboveTheThresholdAndAfterTheFirstStop) {
    Build({0.2f, 0.6f, 0.9f});
    StartDriving();
    crowd->average = 0.9f;
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(end->angry, 0) << "no stop reached yet";
    bus->Stop(false);  // the first stop
    bus->StartMoving();
    crowd->average = 0.5f;  // equal to the threshold
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(end->angry, 0);
    crowd->average = 0.51f;
    world.Step(0.01f);
    EXPECT_EQ(end->angry, 1);
    EXPECT_TRUE(bus->IsStopped());
    EXPECT_EQ(driver->CurrentStopIndex(), 1) << "a moving bus stops the ordinary way";
}

TEST_F(RouteFixture, AngryLossAtAStopDoesNotAdvanceAgain) {
    Build({0.2f, 0.4f, 0.6f, 0.9f});
    StartDriving();
    for (int i = 0; i < 3; ++i) {
        bus->Stop(false);
        if (i < 2) bus->StartMoving();
    }
    ASSERT_EQ(driver->CurrentStopIndex(), 2);
    int advances = 0;
    driver->OnIncrementStop.Add([&](int, std::string, int) { ++advances; });
    crowd->average = 0.9f;
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(advances, 0);
    EXPECT_EQ(driver->NextStopIndex(), 3);
    EXPECT_EQ(driver->CurrentStopIndex(), 2);
    EXPECT_EQ(end->angry, 3) << "the fake end does not set the flag, so every frame reports";
}

TEST_F(RouteFixture, NightShiftRegistersEveryHandlerOnce) {
    Build({0.2f, 0.6f, 0.9f});
    world.Step(0.01f);
    driver->CreateLevel(false);
    driver->CreateLevel(false);
    EXPECT_EQ(driver->CurrentStopIndex(), -1);
    EXPECT_EQ(driver->NextStopIndex(), 0);
    int advances = 0;
    driver->OnIncrementStop.Add([&](int, std::string, int) { ++advances; });
    bus->Stop(false);
    EXPECT_EQ(advances, 1) << "one stop advance, not one per restart";
    EXPECT_EQ(driver->CurrentStopIndex(), 0);
}

TEST_F(RouteFixture, StopTimeFiveWaitsSixSecondsAndAHeldShopAddsItsTime) {
    Build({0.2f, 0.9f});
    bus->stopTime = 5.f;
    StartDriving();
    const double t0 = Time::time;
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-1.f, false, {}));
    while (bus->IsStopped() && Time::time - t0 < 30.0) world.Step(0.05f);
    EXPECT_NEAR(Time::time - t0, 6.0, 0.15);

    const double t1 = Time::time;
    bus->StartCoroutine(bus->StopAndWaitAtBusStop(-1.f, false, {}));
    world.StepSeconds(0.5f, 0.05f);
    bus->PauseStopWait();
    world.StepSeconds(10.f, 0.05f);
    bus->ResumeStopWait();
    while (bus->IsStopped() && Time::time - t1 < 40.0) world.Step(0.05f);
    EXPECT_GE(Time::time - t1, 16.0 - 0.06);
    EXPECT_LT(Time::time - t1, 17.0);
}

TEST_F(RouteFixture, BrokenEvenDoorSwitchesOffItsLinkAtTheStop) {
    Build({0.2f, 0.9f});
    for (int i = 0; i < 4; ++i) bus->doors.push_back(GameObject::Create("Door")->AddComponent<Bus::Doors::BusDoor>());
    for (int i = 0; i < 2; ++i) {
        auto* e = GameObject::Create("Entrance");
        e->transform().SetPosition({static_cast<float>(i), 0, 0});
        bus->entrancesLocations.push_back(&e->transform());
    }
    Bus::Stops::BusStop* stop = driver->busStops[0].get();
    for (int i = 0; i < 2; ++i) stop->_links.push_back(GameObject::Create("Link")->AddComponent<NavMeshLink>());
    bus->doors[1]->Break();  // odd: no link goes
    bus->doors[2]->Break();  // door 2 belongs to link 1
    auto* stopTrigger = stop->gameObject().AddComponent<BoxCollider>();
    stopTrigger->SetIsTrigger(true);
    stop->stopTrigger = stopTrigger;
    stop->busMask = LayerMask(1 << 3);
    auto* busBody = GameObject::Create("BusBody");
    busBody->SetLayer(3);
    busBody->transform().SetParent(&bus->transform());
    auto* busCollider = busBody->AddComponent<BoxCollider>();
    stop->OnTriggerEnter(*busCollider);
    EXPECT_TRUE(stop->_links[0]->activated);
    EXPECT_FALSE(stop->_links[1]->activated);
    EXPECT_FALSE(stopTrigger->enabled());
    EXPECT_TRUE(bus->IsStopped());
}

TEST_F(RouteFixture, StopOfAnotherLayerDoesNothing) {
    Build({0.2f, 0.9f});
    Bus::Stops::BusStop* stop = driver->busStops[0].get();
    auto* spawnTrigger = stop->gameObject().AddComponent<BoxCollider>();
    stop->spawnTrigger = spawnTrigger;
    stop->busMask = LayerMask(1 << 3);
    stop->passengersManagerSocket = crowdSocket;
    stop->SetPassengersAmounts(2, 2);
    auto* loc1 = GameObject::Create("L1");
    auto* loc2 = GameObject::Create("L2");
    stop->spawnLocations = {&loc1->transform(), &loc2->transform()};
    auto* other = GameObject::Create("Other")->AddComponent<BoxCollider>();
    other->gameObject().transform().SetParent(&bus->transform());
    stop->OnTriggerEnter(*other);
    EXPECT_EQ(crowd->spawned, 0);
    other->gameObject().SetLayer(3);
    stop->OnTriggerEnter(*other);
    EXPECT_EQ(crowd->spawned, 2);
    EXPECT_TRUE(stop->SpawnedNPCs());
    EXPECT_FALSE(spawnTrigger->enabled());
}

}  // namespace
