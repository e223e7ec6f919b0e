#pragma once
// The route driver: moves the bus along the route's track, keeps the index of the next stop
// and of the stop where the bus last stopped, raises OnIncrementStop at each stop, marks the
// last stop for an inspector, and decides the shift: won at the end of the track with no
// inspector aboard, lost when the crowd's average discontent passes the inspector threshold.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/IAssessmentManager.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IEndlessManager.h"
#include "game/frame/IGameEndManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IShopkeeperManager.h"
#include "game/frame/ISuddenRulesManager.h"

namespace engine {
class SplineContainer;
class Transform;
}  // namespace engine
namespace Routes {
class Route;
}
namespace Frame {
class GameManager;
}

namespace Routes {
class Routebar;
}
namespace Bus {

namespace Stops {
class BusStop;
}
class BusUnit;

class RouteController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("busController", busController);
        r.Need("track", track);
        r.Need("route", route);
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("gameEndManagerSocket", gameEndManagerSocket);
        r.Need("assessmentManagerSocket", assessmentManagerSocket);
        r.Need("moneyManagerSocket", moneyManagerSocket);
        // The endless ring makes its stops as it goes and shows no route bar.
        if (isEndless) return;
        r.Need("busStops", !busStops.empty());
        r.Need("routebar", routebar);
    }

    engine::Ref<BusUnit> busController;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Controllers::ControllerManagerSocket> controllerManagerSocket;
    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    std::shared_ptr<GameEnd::GameEndManagerSocket> gameEndManagerSocket;
    std::shared_ptr<SuddenRules::SuddenRulesManagerSocket> suddenRulesManagerSocket;
    /// The shift's grading: its rule-breaker penalty at every stop, and a new shift starts it afresh.
    std::shared_ptr<Routes::Assessment::AssessmentManagerSocket> assessmentManagerSocket;
    /// The HUD's route bar: given the route at every shift's start and the progress each frame.
    engine::Ref<Routes::Routebar> routebar;
    std::shared_ptr<Player::MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<Endless::EndlessManagerSocket> endlessManagerSocket;
    /// Tells whether a seller exists, before the next stop is marked for one.
    std::shared_ptr<Shopkeepers::ShopkeeperManagerSocket> shopkeeperManagerSocket;
    engine::Ref<engine::SplineContainer> track;
    std::vector<engine::Ref<Stops::BusStop>> busStops;
    std::shared_ptr<const Routes::Route> route;
    std::shared_ptr<const Routes::Route> routeTemplate;
    std::vector<std::shared_ptr<const Routes::Route>> tutRouteList;
    bool isTutorial = false;
    bool isEndless = false;

private:
    int _nextStopIndex = 0;
    int _currentStopIndex = -1;

public:
    engine::Ref<engine::Transform> bottomPoint;

private:
    engine::Vector3 _floorOffset{0.f};

public:
    float sideOffset = 0.f;

private:
    engine::Vector3 _totalOffset{0.f};

public:
    float initialDistancePercentage = 0.f;

private:
    float _distancePercentage = 0.f;
    bool _madeLoop = false;
    bool _startRoutebarProgress = false;
    float _splineLength = 0.f;
    bool _notifyIconSet = false;
    bool _nextStopController = false;
    bool _nextStopShopkeeper = false;
    bool _prevStopShopkeeper = false;

public:
    int stopsWithoutNPCs = 0;
    float controllerInitialDiscontentThreshold = 0.f, controllerLowerDiscontentThreshold = 0.f,
          controllerUpperDiscontentThreshold = 0.f, controllerDiscontentThresholdDecrement = 0.f;

private:
    float _controllerDiscontentThreshold = 0.f;

public:
    float shopkeeperInitialDiscontentThreshold = 0.f, shopkeeperLowerDiscontentThreshold = 0.f,
          shopkeeperUpperDiscontentThreshold = 0.f, shopkeeperDiscontentThresholdIncrement = 0.f;

private:
    float _shopkeeperDiscontentThreshold = 0.f;

public:
    /// Next stop index, next stop name, current stop index.
    engine::Event<int, std::string, int> OnIncrementStop;
    engine::Event<> OnNextStopBecomeForController;
    int numOfStops = 0;

private:
    float _sliderSmoothValue = 0.f;

public:
    float fillSpeed = 2.f;
    engine::Ref<Frame::GameManager> gameManager;

    const std::vector<engine::Ref<Stops::BusStop>>& BusStops() const { return busStops; }
    int CurrentStopIndex() const { return _currentStopIndex; }
    int NextStopIndex() const { return _nextStopIndex; }
    float DistancePercentage() const { return _distancePercentage; }
    float ControllerDiscontentThreshold() const { return _controllerDiscontentThreshold; }
    float ShopkeeperDiscontentThreshold() const { return _shopkeeperDiscontentThreshold; }
    float SliderSmoothValue() const { return _sliderSmoothValue; }
    bool MadeLoop() const { return _madeLoop; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void IncrementStop();
    void MakeNextStopForController(bool maxLevel);
    void AddShopkeeperAtNextStop();
    engine::Routine SetGameEnd();
    float NormalizeTForProgress(float t) const;
    void IncreaseBusSpeed(bool ignoreWhenStopped);
    void PauseStopWait();
    void ResumeStopWait();
    void SpawnBusAtPos(int i);
    void SpawnBusAtPosDirect(int i, float minus);

    void CreateRandomRange();
    void CreateNumOfPassenger();
    void CreateRout(int numOfBusStop);
    void CreateLevel(bool nextday);
    /// The track position and the route bar's smoothing back to 0 (the change to the night shift).
    void ResetProgress() {
        _distancePercentage = 0.f;
        _sliderSmoothValue = 0.f;
    }
    void ResetBusStop();
    void UpdateNPCThresholds();
    engine::Routine SetThresholds();
    engine::Routine ApplySuddenRuleWhenBusMoves();
    engine::Routine ManageEndlessIncrementStop();
    void SetPassengerForBusStop(int busIndex, int numOfPassenger);
    void SetSpawnPassengerTut(int busIndex);
    void SetSpawnPassengerNomal();
    void ChangeRoute(int i);
    void ResetData();
    static float GetSegmentLength(const engine::SplineContainer* container, int splineIndex, float startPercent,
                                  float endPercent, int resolution);

private:
    Stops::BusStop* StopAt(int index) const;
    int StopCount() const;
    float LastPercentage() const;
    float RouteOffset() const;
    void GiveRoutebarRoute(bool reset);
    bool ControllerAboard() const;
    Passengers::IPassengersManager* Crowd() const;
    void PlaceBus(float t);
    void FaceAlongTrack(float t);
    void SetUpStopSigns();
    void RegisterStopHandlers(bool withSuddenRule);
    void OnStopSuddenRule(int current);
    void RemoveOwnHandlers();
    /// What a route's start and its restart share: the bus's stop event, the signs, the route
    /// bar, the first stop announced and the bus placed along the track.
    void BeginRoute(BusUnit* bus, bool resetRoutebar, bool withSuddenRule);
    engine::Routine StartMovingAfterRealtime();

    std::vector<engine::Event<int, std::string, int>::Token> _ownHandlers;
    bool _subscribedToBus = false;
};

}  // namespace Bus
