/*
 * Creates and removes the inspector and relays events between it, the route and outside
 * subscribers. Awake publishes the service in its socket and Start hooks up the route.
 * SpawnController builds an inspector, gives it copies of this manager's events and picks its
 * level from a running index. RemoveController destroys it and raises the removal event, which
 * comes back to this class and speeds the bus up.
 */
#include "game/visitors/ControllerManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bus/BusStop.h"
#include "game/bus/RouteController.h"
#include "game/frame/StateController.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerAI.h"

namespace Controllers {

void ControllerManager::Awake() {
    if (controllerManagerSocket) controllerManagerSocket->Instance = static_cast<IControllerManager*>(this);
}

void ControllerManager::OnDestroy() {
    // Clears the socket only while it still points here, so a manager that registered later keeps
    // its place. The cast matters because the interface is a second base and its address can
    // differ from this.
    if (engine::LiveInstance(controllerManagerSocket) == static_cast<IControllerManager*>(this))
        controllerManagerSocket->Instance.reset();
}

void ControllerManager::Start() {
    _onControllerRemoved.Add(this, &ControllerManager::HandleControllerRemoved);
    if (Bus::RouteController* route = routeController.get())
        route->OnNextStopBecomeForController.Add(this, &ControllerManager::HandleNextStopBecomeForController);
}

void ControllerManager::HandleControllerRemoved() {
    if (Bus::RouteController* route = routeController.get()) route->IncreaseBusSpeed(true);
}

void ControllerManager::HandleNextStopBecomeForController() {
    if (_onNextStopBecomeForController.HasSubscribers()) _onNextStopBecomeForController.Raise();
}

engine::GameObject* ControllerManager::SpawnController(engine::Transform* spawnPos, Bus::Stops::BusStop* startBusStop,
                                                       bool maxLevel, bool incrementStrategy) {
    // Must come before the level choice: with an empty list, last would be -1, giving the clamp an
    // inverted range, and back() would have no element.
    if (controllerStrategies.empty()) {
        engine::Debug::LogError("ControllerManager: no inspector level to spawn with");
        return nullptr;
    }
    // Position falls back in order: the given point, the first leave location, then the origin.
    engine::Vector3 at(0.f);
    if (spawnPos) at = spawnPos->position();
    else if (!controllerLeaveBusLocations.empty() && controllerLeaveBusLocations.front().LeaveBusLocation)
        at = controllerLeaveBusLocations.front().LeaveBusLocation->position();
    _uiShown = true;
    engine::GameObject* obj = engine::Instantiate(controllerPrefab, at, engine::Quat::identity);
    if (!obj) return nullptr;
    Controller* body = obj->GetComponent<Controller>();
    ControllerAI* ai = obj->GetComponent<ControllerAI>();
    if (Stats::IStatsManager* stats = engine::LiveInstance(statsManagerSocket))
        stats->SetTicketInspectorsMet(Stats::Added(stats->TicketInspectorsMet(), 1));
    if (ai) {
        // It walks from its stop to the bus on its own agent.
        if (engine::NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(true);
        ai->SetShadowBus(shadowBus.get());
        // A snapshot: whoever subscribes later is not called by this inspector.
        ai->OnActivateFollowPlayer = _onActivateFollowPlayer;
        ai->OnStartLeavingBus = _onControllerStartLeavingBus;
    }
    if (body) {
        // Also a copy, so handlers must be on the manager's event before the spawn to hear this
        // inspector.
        body->OnEnteredBus = _onControllerEnteredBus;
        body->stateController = stateController;
    }
    if (startBusStop) obj->transform().SetRotation(engine::Quat::LookRotation(startBusStop->transform().forward()));
    const int last = static_cast<int>(controllerStrategies.size()) - 1;
    // The index starts at -1, so with three levels successive spawns use 0, 1, 2 and then stay at
    // 2. It advances even when maxLevel overrides the choice.
    _currentStrategyIndex = std::clamp(_currentStrategyIndex + 1, 0, last);
    const auto& level = maxLevel ? controllerStrategies.back()
                                 : controllerStrategies[static_cast<std::size_t>(_currentStrategyIndex)];
    if (body) body->SetLevelStrategy(level);
    _controllerInBus = body;
    // Steps back so the next spawn gets the same level: from -1 the index goes to 0 for this
    // inspector, then returns to -1.
    if (!incrementStrategy) --_currentStrategyIndex;
    return obj;
}

void ControllerManager::RemoveController() {
    _uiShown = false;
    Controller* c = _controllerInBus.get();
    // A repeated call stops here, so one inspector is counted and announced once.
    if (!c) return;
    engine::Destroy(&c->gameObject());
    // Emptied before the event is raised, so handlers already see no inspector aboard and may ask
    // for a new one.
    _controllerInBus.reset();
    if (Stats::IStatsManager* stats = engine::LiveInstance(statsManagerSocket))
        stats->SetTicketInspectorsSentAway(Stats::Added(stats->TicketInspectorsSentAway(), 1));
    _onControllerRemoved.Raise();
}

void ControllerManager::ActivateStunnedState() {
    if (Frame::StateController* s = stateController.get()) s->ChangeState(Frame::States::StunnedState, nullptr);
}

// Waits a single frame and shows nothing; it exists to satisfy the interface.
engine::Routine ControllerManager::PlayAlertImageAnimation() { co_await engine::NextFrame{}; }

}  // namespace Controllers
