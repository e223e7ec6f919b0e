#pragma once
// The ticket inspector's body: its level, health and flags. It boards the bus on the bus
// trigger, takes hits from ragdolled passengers the player throws at it while it chases the
// player, is thrown out of the bus when it leaves, and has itself removed by the service.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/physics/LayerMask.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IStopRiders.h"
#include "game/visitors/ControllerStrategy.h"

namespace engine {
class Rigidbody;
class Renderer;
class Transform;
}  // namespace engine
namespace Bus {
class BusUnit;
}
namespace Frame {
class StateController;
}
namespace Passengers {
class Passenger;
class RagdollController;
}

namespace Controllers {

class ControllerAI;
class ControllerAnimations;
class ControllerSounds;

class Controller : public engine::Component, public Frame::IStopVisitor {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("aiController", aiController);
        r.Need("animationsController", animationsController);
        r.Need("soundsController", soundsController);
        r.Need("ragdollController", ragdollController);
        r.Need("rb", rb);
    }

    std::shared_ptr<ControllerManagerSocket> controllerManagerSocket;
    engine::Ref<ControllerAI> aiController;
    engine::Ref<ControllerAnimations> animationsController;
    engine::Ref<ControllerSounds> soundsController;
    engine::Ref<Passengers::RagdollController> ragdollController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Renderer> meshRenderer;
    engine::Ref<engine::Transform> centerPoint;
    /// The player's state machine, handed over by the service: a hit during the chase leaves the
    /// joystick to a player who is walking.
    engine::Ref<Frame::StateController> stateController;
    /// Wait before the shrink-away once it is out of the bus.
    float destroyDelay = 1.f;

private:
    bool _foundScammer = false;
    bool _leavingBus = false;
    bool _caughtPlayer = false;
    bool _turnOffCatchPlayerTrigger = false;
    bool _isInBus = false;
    engine::Ref<Bus::BusUnit> _busUnit;

public:
    /// Layers of the bus's boarding trigger.
    engine::LayerMask busMask;
    /// Layers of passengers' ragdoll parts.
    engine::LayerMask passengerRagdollsMask;

private:
    bool _busBehaviourSet = false;

public:
    float flyOutPower = 5.f;
    /// Radians per second towards a checked passenger.
    float rotateSpeed = 6.f;

private:
    bool _isCheckingPassenger = false;
    engine::Ref<engine::GameObject> _passengerBeingChecked;

public:
    float minImpactToGetHit = 2.f, maxImpactToGetHit = 10.f;
    float minMassToGetHit = 2.f, maxMassToGetHit = 15.f;
    float minTimeToStop = 0.5f, maxTimeToStop = 2.f;
    float minDamageWhenGetHit = 1.f, maxDamageWhenGetHit = 3.f;

private:
    double nextMayGetHitTime = 0.0;

public:
    float mayGetHitCooldown = 0.5f;

private:
    float _health = 0.f;
    std::shared_ptr<const ControllerStrategy> levelStrategy;
    engine::Coroutine _startCheckingCoroutine;
    // The two reasons the body is held still; the constraints are the sum of both.
    bool _heldAtStop = false;
    bool _heldForCheck = false;
    bool _haveBaseConstraints = false;
    unsigned _baseConstraints = 0;
    engine::Ref<Passengers::Passenger> _checkedPassenger;
    bool _checkReported = false;

public:
    /// Raised when the inspector boards.
    engine::Event<> OnEnteredBus;

    engine::Renderer* MeshRenderer() const { return meshRenderer.get(); }
    engine::Transform* CenterPoint() const { return centerPoint.get(); }
    bool FoundScammer() const { return _foundScammer; }
    void SetFoundScammer(bool v) { _foundScammer = v; }
    bool LeavingBus() const { return _leavingBus; }
    void SetLeavingBus(bool v) { _leavingBus = v; }
    bool CaughtPlayer() const { return _caughtPlayer; }
    void SetCaughtPlayer(bool v) { _caughtPlayer = v; }
    bool TurnOffCatchPlayerTrigger() const { return _turnOffCatchPlayerTrigger; }
    bool IsInBus() const override { return _isInBus; }
    Bus::BusUnit* BusUnit() const { return _busUnit.get(); }
    bool IsCheckingPassenger() const { return _isCheckingPassenger; }
    engine::GameObject* PassengerBeingChecked() const { return _passengerBeingChecked.get(); }
    float Health() const { return _health; }
    double NextMayGetHitTime() const { return nextMayGetHitTime; }
    const ControllerStrategy* LevelStrategy() const { return levelStrategy.get(); }
    float MaxHealth() const { return levelStrategy ? levelStrategy->MaxHealth() : 0.f; }
    /// The AI's chase flag.
    bool IsFollowingPlayer() const;

    /// Stores the level and sets the health to its maximum.
    void SetLevelStrategy(std::shared_ptr<const ControllerStrategy> level);

    void FreezeRbPosition() override;
    void UnfreezeRbPosition() override;
    void SetOwnAgentDestination(const engine::Vector3& destination) override;

    /// One check: holds still, has the passenger get checked and waits until it reports.
    engine::Routine StartCheckingPassenger(engine::Ref<engine::GameObject> passenger, std::function<void(bool)> callback);
    void StopCheckingPassenger();
    void StopStartCheckingCoroutine();
    /// Starts the check routine and keeps its handle (what the AI's stand-up wait awaits).
    engine::Routine CheckPassenger(engine::Ref<engine::GameObject> passenger, std::function<void(bool)> callback);

    /// One hit: the pause, the damage, or the leaving at health 0. Ignored inside the cooldown.
    void HandleGettingHit(float damage, float normalizedImpact);
    /// The throw out of the bus at the end of leaving.
    void GetKickedOutOfBus();
    /// Felled where it stands (the hammer).
    void GetDestroyedAtPlace();
    engine::Routine RemoveControllerWithDelay(float delay);
    void TurnOffCatchPlayerTriggerCompletely();
    void TurnOnCatchPlayerTriggerCompletely();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    IControllerManager* Service() const;
    void ApplyHolds();
};

}  // namespace Controllers
