#pragma once
// What the ticket inspector does aboard: walks from passenger to passenger on its shadow agent,
// checks each one, chases the player when a check finds a scammer or a passenger without a
// ticket (or nobody is aboard to check), pauses when hit, gives up on passengers it cannot
// reach, and at the end walks to the nearest unbroken door and is thrown out.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/IControllerManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/NpcAI.h"

namespace Passengers {
class Passenger;
class RagdollController;
}  // namespace Passengers

namespace Controllers {

class CatchPlayerTrigger;
class Controller;
class ControllerAnimations;
class ControllerSounds;

class ControllerAI : public Frame::NpcAI<Controller, ControllerAnimations> {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("regularController", regularController);
        r.Need("animationsController", animationsController);
        r.Need("soundsController", soundsController);
        r.Need("ragdollController", ragdollController);
        r.Need("catchPlayerTrigger", catchPlayerTrigger);
        r.Need("shadowAgentTieToObject", shadowAgentTieToObject);
    }

    std::shared_ptr<ControllerManagerSocket> controllerManagerSocket;
    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    engine::Ref<ControllerSounds> soundsController;
    engine::Ref<Passengers::RagdollController> ragdollController;

private:
    bool _isFollowingPassenger = false;
    engine::Ref<Passengers::Passenger> _passengerFollowed;
    bool _isFollowingPlayer = false;
    bool _hasChecked = false;
    bool _noPassengers = false;
    int _passengersToCheckAmount = 0;
    std::vector<engine::Ref<Passengers::Passenger>> _passengersChecked;

public:
    /// Longest wait for a passenger to stand and be checked.
    float maxWaitForPassengerToStandUpTime = 5.f;
    /// Farthest the awaited passenger's ragdoll may be from the inspector.
    float maxDistanceToPassenger = 3.f;

private:
    double _waitingForPassengerToStandUpTimer = 0.0;
    bool _isWaitingForPassengerToStandUp = false;
    engine::Coroutine _waitingForPassengerToStandUpCoroutine;
    bool _isPassengerUnreachable = false;
    engine::Ref<Passengers::Passenger> _unreachablePassenger;
    /// Passengers given up on this visit (out of reach, or not standing up in time).
    std::vector<engine::Ref<Passengers::Passenger>> _givenUp;
    bool _verdict = false;
    double _walkDeadline = 0.0;

public:
    /// The catch trigger's object; on only while chasing.
    engine::Ref<CatchPlayerTrigger> catchPlayerTrigger;
    /// Shadow-agent stopping distance when walking out with the caught player.
    float entranceStopDistance = 0.3f;
    /// Shadow-agent stopping distance when leaving.
    float leaveBusStoppingDistance = 0.3f;

    engine::Event<> OnActivateFollowPlayer;
    engine::Event<> OnStartLeavingBus;

    /// The passengers aboard and not knocked out.
    std::vector<Passengers::Passenger*> passengersInBus() const;
    bool IsFollowingPlayer() const { return _isFollowingPlayer; }
    bool NoPassengers() const { return _noPassengers; }
    float MaxShadowAgentSpeed() const;
    int PassengersToCheckAmount() const { return _passengersToCheckAmount; }
    int PassengersCheckedCount() const { return static_cast<int>(_passengersChecked.size()); }
    Passengers::Passenger* PassengerFollowed() const { return _passengerFollowed.get(); }
    Passengers::Passenger* UnreachablePassenger() const { return _unreachablePassenger.get(); }
    /// The passenger was out of reach or did not stand up during this visit.
    bool GaveUpOn(const Passengers::Passenger* p) const;
    /// The shadow agent when it exists.
    engine::NavMeshAgent* ShadowAgentNow() const { return ShadowAgent(); }

    /// At boarding: starts the check loop and gives the check animations the level's speed.
    void SetBusBehaviour();
    engine::Routine ApproachPassengers();
    /// The end of the check animation (an animation event).
    void SetHasChecked() { _hasChecked = true; }
    void ActivateFollowPlayer();
    engine::Routine StartWaitingForPassengerToStandUp(engine::Ref<Passengers::Passenger> passenger,
                                                      std::function<void(bool)> callback);
    engine::Routine StopTemporarily(float seconds);
    engine::Routine LeaveBus();
    /// The destination becomes the nearest leave location with an unbroken door, or the nearest
    /// one at all when every door is broken.
    void GoToNearestLeaveLocation();
    void TurnOffCatchPlayerTrigger();
    void TurnOnCatchPlayerTrigger();
    /// The catch: walks the caught player's view to the nearest door and throws it out.
    engine::Routine HandleCatchingPlayer();
    /// The moment of the throw (an animation event).
    void DetachCamera();

    /// Binds the check's end and the throw to the animator's events.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    IControllerManager* Service() const;
    Passengers::IPassengersManager* Crowd() const;
    bool Arrived() const;
    /// Arrived, or the walk has taken longer than the longest wait for a passenger.
    bool ArrivedOrStuck() const;
    bool IsChecked(const Passengers::Passenger* p) const;
    void SetShadowDestination(const engine::Vector3& busLocal);
    void ComputePassengersToCheck();
    void GiveUpWaiting();
};

}  // namespace Controllers
