#pragma once
// A passenger's movement and body state on the NPC navigation base: where in the bus it goes
// (a free seat, a random standing spot, or after the player), sitting down and standing up,
// how it behaves before it has paid, and what a hit does to its body: a ragdoll flight, a
// knock-out on the floor, and getting up again through a blend into the stand-up animation.

#include <memory>

#include "engine/core/RequiredReferences.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/NpcAI.h"
#include "game/passengers/PassengerData.h"

namespace Bus::Seats {
class Seat;
}
namespace Frame {
struct EventArgs;
class TakeableItem;
}  // namespace Frame

namespace Passengers {

class Passenger;
class PassengerAnimations;
class PassengerParticles;
class PassengerRagdollController;

class PassengerAI : public Frame::NpcAI<Passenger, PassengerAnimations> {
public:
    std::shared_ptr<PassengersManagerSocket> passengersManagerSocket;
    engine::Ref<PassengerParticles> particlesController;
    engine::Ref<PassengerRagdollController> ragdollController;
    /// The hips must be this close to the ground for the stand-up to begin.
    float distToGroundToStandInitial = 0.f;

private:
    float _distToGroundToStand = 0.f;

public:
    /// Growth per second of the allowance while the passenger keeps flying.
    float distToGroundIncrement = 0.f;
    /// Stopping distance of the shadow agent when heading for a seat.
    float toSeatStoppingDistance = 0.f;

private:
    bool _isFlying = false;
    bool _isStandingUp = false;

public:
    /// Game time before which hits are ignored.
    double nextMayGetHitTime = 0.0;
    float mayGetHitCooldown = 0.f;

private:
    engine::Ref<engine::GameObject> _player;
    bool _followPlayer = false;
    engine::Ref<Bus::Seats::Seat> _chosenSeat;
    bool _isSitting = false;
    bool _startedTransitionToSitting = false;

public:
    float transitionToSittingTime = 0.f;
    engine::LayerMask groundMask;

private:
    PayingMethods _paymentMethod = PayingMethods::Unset;
    Passengers::DesireToSit _desireToSit = Passengers::DesireToSit::Unset;
    engine::Prefab _valuablePickupableItemPrefab;
    engine::Ref<engine::GameObject> _valuablePickupableItemInstance;
    bool _droppedItem = false;

public:
    engine::Prefab moneyDropPrefab;

private:
    engine::Coroutine _standUpRoutine;
    engine::Coroutine _bonesTransitionRoutine;

public:
    /// When not 0, replaces every knockout time given to a hit.
    float defaultKnockoutTime = 0.f;

private:
    float _knockoutTime = 0.f;

public:
    float resetBusBehaviourInterval = 0.f;

private:
    double _resetBusBehaviourTime = 0.0;

public:
    float mouthwashedPassOutTime = 0.f;
    float borschedPassOutTime = 0.f;

private:
    double _lastPassOutTime = 0.0;

public:
    /// While false a fallen passenger stays down.
    bool canStandUp = true;

    /// Raised after every accepted hit.
    engine::Event<> OnGettingHit;
    /// Raised with the valuable's discontent increment when the player picks up its valuable.
    engine::Event<float> OnValuablePickupableTake;

    bool IsFlying() const { return _isFlying; }
    bool StartedTransitionToSitting() const { return _startedTransitionToSitting; }
    bool DroppedItem() const { return _droppedItem; }
    bool IsStandingUp() const { return _isStandingUp; }
    void SetIsStandingUp(bool v) { _isStandingUp = v; }
    bool IsSitting() const { return _isSitting; }
    bool FollowPlayer() const { return _followPlayer; }
    Bus::Seats::Seat* ChosenSeat() const { return _chosenSeat.get(); }
    PayingMethods PayingMethod() const { return _paymentMethod; }
    void SetPayingMethod(PayingMethods m) { _paymentMethod = m; }
    Passengers::DesireToSit DesireToSit() const { return _desireToSit; }
    void SetDesireToSit(Passengers::DesireToSit d) { _desireToSit = d; }
    const engine::Prefab& ValuablePickupableItemPrefab() const { return _valuablePickupableItemPrefab; }
    void SetValuablePickupableItemPrefab(engine::Prefab p) { _valuablePickupableItemPrefab = std::move(p); }
    float DefaultKnockoutTime() const { return defaultKnockoutTime; }
    float KnockoutTime() const { return _knockoutTime; }
    float DistToGroundToStand() const { return _distToGroundToStand; }
    /// The shadow agent (empty before boarding).
    engine::NavMeshAgent* GetShadowAgent() const { return ShadowAgent(); }
    /// Whether the passenger should start the move onto its chosen seat now.
    bool ShouldSitDown() const;

    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("regularController", regularController);
        r.Need("animationsController", animationsController);
        r.Need("ragdollController", ragdollController);
        r.Need("shadowAgentTieToObject", shadowAgentTieToObject);
        r.Need("passengersManagerSocket", passengersManagerSocket);
    }
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Chooses a place in the bus (on boarding with true; the occasional reset with false).
    void SetBusBehaviour(bool initial);
    bool SetRandomSeat();
    bool SetFurthestSeat();
    void SetRandom();
    void TeleportToRandom();

    void HandleHasPaid();
    void HandleShowedTravelPass();
    void HandleGotChange();
    void HandleGotTicket();

    void SitDown();
    void StandUp();

    void HandleGettingHit(const engine::Vector3& force, float knockoutTime, engine::ForceMode mode);
    void StartFollowing() { _followPlayer = true; }
    void StopFollowing() { _followPlayer = false; }
    void ResetGettingHitValues(float knockoutTime);
    engine::Routine TransitionToStanding(float delay);
    /// The end of the stand-up animation (an animation event).
    void BehaveAfterFlying();
    void RemoveValuablePickupableItem();

private:
    Passenger* Regular() const { return regularController.get(); }
    IPassengersManager* Manager() const;
    /// A world point on the moving bus as the matching point on the shadow bus.
    engine::Vector3 ToShadowBus(const engine::Vector3& worldOnBus) const;
    /// Bus-local pose of a point on the moving bus.
    engine::Vector3 BusLocal(const engine::Vector3& world) const;
    engine::Quaternion BusLocal(const engine::Quaternion& world) const;
    engine::Vector3 PlayerOnShadowBus() const;
    void PlaceByWish();
    void RunAvoidance();
    engine::Vector3 RandomPointAwayFromAgent() const;
    engine::Routine SitDownTransition();
    engine::Routine RagdollToStandUp();
    engine::Vector3 HipsPosition() const;
    void DropValuable(const engine::Vector3& force);
    void DropStolenMoney(Passenger& p, const engine::Vector3& force);
    void HandleValuableItemTaken(Frame::TakeableItem* item, const Frame::EventArgs* e);
};

}  // namespace Passengers
