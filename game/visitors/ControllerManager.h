#pragma once
// The ticket-inspector service of a route scene: creates the bus's one inspector when a stop
// asks for it, picks its level, keeps it until it is done, counts the inspectors met and sent
// away, and hands the inspector's events on to the rest of the scene.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IStatsManager.h"
#include "game/visitors/ControllerStrategy.h"

namespace Frame {
class StateController;
}
namespace Bus {
class RouteController;
}

namespace Controllers {

class ControllerManager : public engine::Component, public IControllerManager {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("controllerPrefab", static_cast<bool>(controllerPrefab));
        r.Need("controllerStrategies", !controllerStrategies.empty());
        r.Need("controllerLeaveBusLocations", !controllerLeaveBusLocations.empty());
        r.Need("shadowBus", shadowBus);
    }

    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;
    engine::Prefab controllerPrefab;
    /// The levels, lowest first.
    std::vector<std::shared_ptr<const ControllerStrategy>> controllerStrategies;

private:
    int _currentStrategyIndex = -1;

public:
    std::shared_ptr<ControllerManagerSocket> controllerManagerSocket;
    engine::Ref<Frame::StateController> stateController;
    engine::Ref<Bus::RouteController> routeController;
    std::vector<ControllerLeaveBusLocation> controllerLeaveBusLocations;
    /// The static copy of the bus the inspector's shadow agent walks on.
    engine::Ref<engine::GameObject> shadowBus;

private:
    engine::Ref<Controller> _controllerInBus;
    bool _uiShown = false;

public:
    bool isEndless = false;

    int CurrentStrategyIndex() const { return _currentStrategyIndex; }
    bool UiShown() const { return _uiShown; }

    engine::Ref<Controller> ControllerInBus() const override { return _controllerInBus; }
    const std::vector<ControllerLeaveBusLocation>& ControllerLeaveBusLocations() const override {
        return controllerLeaveBusLocations;
    }
    bool IsEndless() const override { return isEndless; }
    engine::Event<>& OnControllerRemoved() override { return _onControllerRemoved; }
    engine::Event<>& OnActivateFollowPlayer() override { return _onActivateFollowPlayer; }
    engine::Event<>& OnControllerEnteredBus() override { return _onControllerEnteredBus; }
    engine::Event<>& OnNextStopBecomeForController() override { return _onNextStopBecomeForController; }
    engine::Event<>& OnControllerStartLeavingBus() override { return _onControllerStartLeavingBus; }

    engine::GameObject* SpawnController(engine::Transform* spawnPos, Bus::Stops::BusStop* startBusStop, bool maxLevel,
                                        bool incrementStrategy) override;
    void RemoveController() override;
    void ActivateStunnedState() override;
    /// These four do nothing: the inspector's visit has no HUD of its own.
    void UpdateControllerHealthbar(float) override {}
    void UpdatePassengersToCheck(int) override {}
    void ActivateFollowPlayerUI() override {}
    void ActivateCheckPassengersUI() override {}
    engine::Routine PlayAlertImageAnimation() override;
    void ShowUI() { _uiShown = true; }
    void HideUI() { _uiShown = false; }

    /// Registers in the socket.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleControllerRemoved();
    void HandleNextStopBecomeForController();

    engine::Event<> _onControllerRemoved, _onActivateFollowPlayer, _onControllerEnteredBus,
        _onNextStopBecomeForController, _onControllerStartLeavingBus;
};

}  // namespace Controllers
