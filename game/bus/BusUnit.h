#pragma once
// The bus: its speed, its stopped state, its doors, its sounds, the events of stopping and
// moving off, the wait at a stop, and the random shakes and window
// breaks that trouble a ride. The route driver
// on the same object moves it by its speed while it is not stopped.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/frame/CameraShakeEventArgs.h"
#include "game/frame/IBalanceManager.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IStatsManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Bus {

namespace Night {
class LightLever;
}  // namespace Night
namespace Doors {
class BusDoor;
}
namespace Windows {
class BreakableWindow;
}
class BusSounds;

class BusUnit : public engine::Component {
public:
    using Handler = engine::Event<>::Handler;
    /// A handler the bus subscribes and later removes again, by its token.
    struct StopHandler {
        engine::Event<>::Token onStop = 0;
        engine::Event<>::Token onStartMoving = 0;
    };

    std::shared_ptr<Balance::BalanceManagerSocket> balanceManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<Controllers::ControllerManagerSocket> controllerManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;

private:
    float _speed = 0.f;
    bool _isSpeedIncreased = false;

public:
    float speedMultiplier = 1.f;
    bool manuallyControlDoors = false;

private:
    bool _movingForbidden = false;

public:
    std::vector<engine::Ref<Doors::BusDoor>> doors;
    std::vector<engine::Ref<Windows::BreakableWindow>> windows;
    float stopTime = 0.f;
    /// The night bus's light levers, switched on when its ride is set up; a day bus has the crowd
    /// service hide them with their generator.
    std::vector<engine::Ref<Night::LightLever>> lightLevers;

private:
    bool _isStopped = false;

public:
    std::vector<engine::Ref<engine::Transform>> entrancesLocations;
    bool isNight = false;
    engine::Ref<BusSounds> soundsController;

private:
    engine::Event<>::Token _nextStopSoundAction = 0;

public:
    Player::CameraShakeEventArgs busShakeCameraEventArgs;
    engine::Event<const Player::CameraShakeEventArgs&> OnRandomShake;

private:
    double _nextShakeTime = 0.0;

public:
    bool enableRandomShakes = false;

private:
    double _nextWindowBreakTime = 0.0;

public:
    bool enableBreakableWindows = false;

private:
    bool _pausedStopWait = false;
    // The inspector has entered the bus since it was created.
    bool _controllerEntered = false;

public:
    bool isHub = false;
    engine::Ref<engine::GameObject> textSigns;
    engine::Event<> OnStop;
    engine::Event<> OnStartMoving;
    bool isBlock = false;

    float Speed() const { return _speed; }
    void SetMovingForbidden(bool value) { _movingForbidden = value; }
    const std::vector<engine::Ref<Doors::BusDoor>>& Doors() const { return doors; }
    bool IsStopped() const { return _isStopped; }
    bool IsSpeedIncreased() const { return _isSpeedIncreased; }
    bool PausedStopWait() const { return _pausedStopWait; }
    double NextWindowBreakTime() const { return _nextWindowBreakTime; }
    const std::vector<engine::Ref<engine::Transform>>& EntrancesLocations() const { return entrancesLocations; }
    bool AnyDoorOpen() const;

    void Start() override;
    void Update() override;

    /// The set-up of a ride: runs at scene start, and again whenever the menus restart a ride.
    void SetUpRide();
    void Stop(bool byController);
    void InitialStop() { _isStopped = true; }
    void StartMoving();
    void OpenDoors(bool byController);
    void CloseDoors(bool throughRestrictions, bool byController);
    void BlockAllDoors();
    void UnblockAllDoors();
    engine::Routine PrepareToStop(float delay);
    void SetStopsAudios(std::vector<engine::AudioClipPtr> audios);
    void PlayStopAudios(int nextStopIndex, int currentStopIndex);
    void IncreaseSpeed();
    void DecreaseSpeed();
    void ResetSpeed(bool toRegular);
    void PauseStopWait() { _pausedStopWait = true; }
    void ResumeStopWait() { _pausedStopWait = false; }
    /// The wait at a stop; `time` -1 waits `stopTime`. The handlers are removed at its end.
    engine::Routine StopAndWaitAtBusStop(float time, bool addController, std::vector<StopHandler> actionsToRemove);
    engine::Routine DecreaseAndResetSpeedAfterTime(float time);
    engine::Routine SetActiveTextSignsWithDelay(float delay);

private:
    Balance::IBalanceManager* Balance() const;
    Passengers::IPassengersManager* Passengers() const;
    bool ControllerAboard() const;
    bool ControllerInside() const;
    float BusSpeed() const;
    void BreakRandomWindow();
};

}  // namespace Bus
