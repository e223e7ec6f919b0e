/*
 * Plays a bus route scene frame by frame and gathers a RouteReport of what happened. The
 * constructor loads the scene and hooks the stop and departure callbacks and the game-end socket.
 * Each Step lets the conductor and the input player act, advances the world by dt_, and has
 * Observe compare the new state with the previous frame's to count doors, spawns and riders. The
 * run methods loop over Step; advancing the world directly would bypass Observe. The callbacks
 * capture this, so the harness must exist whenever they can fire.
 */
#include "tests/support/RouteHarness.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/LibraryTime.h"
#include "game/bus/BusDoor.h"
#include "game/bus/BusStop.h"
#include "game/bus/BusUnit.h"
#include "game/bus/RouteController.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengersManager.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/ScriptedConductor.h"

namespace testing_support {

// Stands in the game-end socket in front of the scene's own service, counting each call
// before passing it on.
struct RouteHarness::EndRecorder : engine::Component, GameEnd::IGameEndManager {
    engine::Ref<GameEnd::IGameEndManager> inner;
    RouteReport* report = nullptr;
    void EndGame(bool isWon, bool max) override {
        // Raises wonEnds or lostEnds depending on isWon. The count is made even if there is no
        // inner service to pass the call to.
        if (report) ++(isWon ? report->wonEnds : report->lostEnds);
        if (auto* i = inner.get()) i->EndGame(isWon, max);
    }
    void EndGameAngry(bool isWon, bool max) override {
        if (report) ++report->angryEnds;
        if (auto* i = inner.get()) i->EndGameAngry(isWon, max);
    }
    void EndGameTut(bool isWon, bool max) override {
        // Tutorial endings are passed on without being counted.
        if (auto* i = inner.get()) i->EndGameTut(isWon, max);
    }
    void EndTutorial() override {
        if (auto* i = inner.get()) i->EndTutorial();
    }
};

RouteHarness::RouteHarness(engine::World& world, int buildIndex, float frameTime) : world_(world), dt_(frameTime) {
    // Taken before the load, so the report's realtime figures include the time spent loading.
    loadRealtime_ = engine::Time::realtimeSinceStartup;
    world_.LoadSceneNow(buildIndex);
    rules_ = world_.FindObjectOfType<SuddenRules::SuddenRulesManager>();
    Bus::RouteController* d = driver();
    // Without a route controller the harness can still step, but stops, departures and game ends
    // go unrecorded.
    if (!d) return;
    d->OnIncrementStop.Add([this](int, std::string next, int current) {
        // A -1 would pass the size check below and turn into a huge subscript once cast to size_t.
        if (current < 0) return;
        Bus::BusUnit* b = bus();
        const auto& stops = driver()->BusStops();
        Bus::Stops::BusStop* stop =
            current < static_cast<int>(stops.size()) ? stops[static_cast<std::size_t>(current)].get() : nullptr;
        report_.stops.push_back({current, std::move(next), engine::Time::time,
                                 engine::Time::realtimeSinceStartup - loadRealtime_,
                                 b ? b->transform().position() : engine::Vector3(0.f),
                                 stop && stop->addShopkeeper});
    });
    if (Bus::BusUnit* b = bus()) b->OnStartMoving.Add([this] { report_.departures.push_back(engine::Time::time); });
    if (auto socket = d->gameEndManagerSocket) {
        auto* rec = engine::GameObject::Create("EndRecorder")->AddComponent<EndRecorder>();
        // Must be read before the socket is overwritten; the other way round the recorder would
        // forward to itself without end.
        rec->inner = socket->Instance;
        rec->report = &report_;
        socket->Instance = static_cast<GameEnd::IGameEndManager*>(rec);
        recorder_ = rec;
    }
}

RouteHarness::~RouteHarness() {
    // The recorder lives in the world and may outlast the harness. Clearing its pointer stops it
    // from writing into a destroyed report_, while it goes on forwarding.
    if (auto* rec = static_cast<EndRecorder*>(recorder_.get())) rec->report = nullptr;
}

// Places a passenger at a point in the bus's local space and steps the world until it is aboard.
// Returns null if a needed object is absent, the spawn fails, or boarding takes more than 600
// frames. Those frames enter the report like any others.
Passengers::Passenger* RouteHarness::SpawnAboard(Passengers::PaymentTypes payment, const engine::Vector3& busLocal) {
    auto* crowd = world_.FindObjectOfType<Passengers::PassengersManager>();
    Bus::BusUnit* b = bus();
    Bus::RouteController* d = driver();
    if (!crowd || !b || !d) return nullptr;
    const auto& stops = d->BusStops();
    // The route's first stop is preferred; failing that, one found in the scene will do.
    Bus::Stops::BusStop* stop = stops.empty() ? nullptr : stops.front().get();
    if (!stop) {
        const auto built = world_.FindObjectsOfType<Bus::Stops::BusStop>();
        if (built.empty()) return nullptr;
        stop = built.front();
    }
    engine::GameObject* go =
        crowd->SpawnSpecificPassenger("passengers/man", Passengers::PayingMethods::Wait, Passengers::DesireToSit::Stand,
                                      payment, "", "", b->transform().TransformPoint(busLocal), stop);
    auto* p = go ? go->GetComponent<Passengers::Passenger>() : nullptr;
    if (!p) return nullptr;
    // A step may destroy the passenger, so it is held through a Ref and tested again each round
    // and before returning.
    engine::Ref<Passengers::Passenger> rider(p);
    // Boarding takes a few frames, even with the game paused.
    for (int i = 0; i < 600 && rider && !rider->IsInBus(); ++i) Step();
    return rider && rider->IsInBus() ? rider.get() : nullptr;
}

template <class T>
T* RouteHarness::Cached(engine::Ref<T>& slot) const {
    // The kept object is reused only while it is active and not about to be destroyed; otherwise
    // the scene is searched again. A failed search is not remembered, so a missing object costs a
    // scan on each call.
    T* t = slot.get();
    if (t && !t->destroyRequested() && t->gameObject().activeInHierarchy()) return t;
    t = world_.FindObjectOfType<T>();
    slot = engine::Ref<T>(t);
    return t;
}

// Looked up once and kept: a scan of the scene every frame was a third of a benchmark's frame.
Bus::RouteController* RouteHarness::driver() const { return Cached(driver_); }
Bus::BusUnit* RouteHarness::bus() const { return Cached(bus_); }
Scenes::ShiftLog* RouteHarness::shiftLog() const { return Cached(shiftLog_); }

Passengers::IPassengersManager* RouteHarness::crowd() const {
    auto* d = driver();
    return d ? engine::LiveInstance(d->passengersManagerSocket) : nullptr;
}

void RouteHarness::ClearReport() {
    // The result is carried over so that a finished shift still reads as finished. The
    // previous-frame records for doors, stops and riders are not reset either, so a door already
    // open is not counted again.
    const Scenes::ShiftResult result = report_.result;
    report_ = RouteReport{};
    report_.result = result;
}

void RouteHarness::Step() {
    if (conductor_) conductor_->Act();
    if (input_) input_->Frame();
    auto* rules = static_cast<SuddenRules::SuddenRulesManager*>(rules_.get());
    // Announcements are closed here only when there is no input player; with one, the panel is
    // left on screen for it.
    if (rules && closeRuleAnnouncements && !input_ && rules->CanClosePanel())
        if (engine::GameObject* panel = rules->applySuddenRulePanel.get(); panel && panel->activeSelf())
            rules->HideApplyRulePanelFromUI();
    // Every stop reached fines the rule breakers still aboard.
    const int fine = rules ? rules->GetTotalFineForRuleViolators() : 0;
    const std::size_t stops = report_.stops.size();
    // The library times are running totals, so a frame's share is a difference: 2.0 before and
    // 2.25 after give 0.25 seconds.
    const double bullet = engine::LibraryTime::Seconds(engine::LibraryTime::Library::Bullet);
    const double detour = engine::LibraryTime::Seconds(engine::LibraryTime::Library::Detour);
    // The timing covers world_.Step alone, leaving out the conductor, the input player and
    // Observe.
    const auto start = std::chrono::steady_clock::now();
    world_.Step(dt_);
    lastFrame_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    lastFrame_.bullet = engine::LibraryTime::Seconds(engine::LibraryTime::Library::Bullet) - bullet;
    lastFrame_.detour = engine::LibraryTime::Seconds(engine::LibraryTime::Library::Detour) - detour;
    Observe();
    if (report_.stops.size() > stops) report_.ruleFines += fine;
}

void RouteHarness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool RouteHarness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine::Time::time + maxSeconds;
    // Game time stands still while the game is paused: a pause nobody ends ends the run too.
    const double realEnd = engine::Time::unscaledTime + 2.0 * maxSeconds + 10.0;
    // The condition is tested before the limits, so one met by the last allowed frame still
    // succeeds, and one that already holds returns true without stepping.
    while (!done()) {
        if (engine::Time::time >= end || engine::Time::unscaledTime >= realEnd) return false;
        Step();
    }
    return true;
}

Scenes::ShiftResult RouteHarness::RunShift(double maxSeconds) {
    RunUntil([this] { return report_.result != Scenes::ShiftResult::Going; }, maxSeconds);
    // Still Going here means that a time limit ran out first.
    return report_.result;
}

void RouteHarness::Observe() {
    Bus::BusUnit* b = bus();
    if (b && report_.firstMoveRealtime < 0.0 && !b->IsStopped())
        report_.firstMoveRealtime = engine::Time::realtimeSinceStartup - loadRealtime_;
    if (b) {
        const auto& doors = b->Doors();
        // Known doors keep their flags and new ones start as closed, so a door already open when
        // first seen counts as opened.
        doorWasOpen_.resize(doors.size(), false);
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const bool open = doors[i] && doors[i]->IsOpen();
            // States are compared once per step, so a door that opens and closes within one step
            // is not counted.
            if (open && !doorWasOpen_[i]) ++report_.doorsOpened;
            if (!open && doorWasOpen_[i]) ++report_.doorsClosed;
            doorWasOpen_[i] = open;
        }
    }
    if (auto* d = driver()) {
        const auto& stops = d->BusStops();
        stopHadSpawned_.resize(stops.size(), false);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            auto* s = stops[i].get();
            const bool spawned = s && s->SpawnedNPCs();
            // Counted once, in the frame the stop's flag turns true, with the passengers it has at
            // that moment.
            if (spawned && !stopHadSpawned_[i]) report_.passengersSpawned += static_cast<int>(s->CurrentPassengers().size());
            stopHadSpawned_[i] = spawned;
        }
    }
    if (auto* c = crowd()) {
        // Riders are matched by address: going from {A, B} to {B, C} counts one boarded and one
        // alighted. The old pointers are compared but not dereferenced, since those passengers may
        // be gone.
        std::vector<engine::GameObject*> now = c->PassengersInBus();
        for (auto* p : now)
            if (std::find(lastInBus_.begin(), lastInBus_.end(), p) == lastInBus_.end()) ++report_.passengersBoarded;
        for (auto* p : lastInBus_)
            if (std::find(now.begin(), now.end(), p) == now.end()) ++report_.passengersAlighted;
        lastInBus_ = std::move(now);
    }
    // Without a shift log the last known result stays.
    if (auto* log = shiftLog()) report_.result = log->Result();
}

}  // namespace testing_support
