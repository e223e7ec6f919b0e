#include "game/passengers/Passenger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerRagdollController.h"

namespace Passengers {

using namespace engine;

bool Passenger::IsScammer() const {
    return _paymentType == PaymentTypes::None || _paymentType == PaymentTypes::TravelPassIncorrect ||
           _paymentType == PaymentTypes::CardInvalid;
}

bool Passenger::IsSuddenRuleViolator() const {
    if (!suddenRulesManagerSocket) return false;
    SuddenRules::ISuddenRulesManager* rules = suddenRulesManagerSocket->Instance.get();
    return rules && rules->IsPassengerRuleViolator(*this);
}

bool Passenger::WasServed() const {
    return _gotChange && _gotTicket &&
           (_hasPaid || (_showedTravelPass && _paymentType == PaymentTypes::TravelPassCorrect));
}

Transform* Passenger::RagdollRoot() const {
    PassengerRagdollController* r = ragdollController.get();
    return r ? r->RagdollRoot() : nullptr;
}

bool Passenger::IsFlying() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->IsFlying();
}

bool Passenger::StartedTransitionToSitting() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->StartedTransitionToSitting();
}

bool Passenger::IsStandingUp() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->IsStandingUp();
}

void Passenger::StandUp() {
    if (PassengerAI* ai = aiController.get()) ai->StandUp();
}

void Passenger::SetOwnAgentEnabled(bool enabled) {
    if (PassengerAI* ai = aiController.get())
        if (engine::NavMeshAgent* agent = ai->OwnAgent()) agent->SetEnabled(enabled);
}

void Passenger::SyncOwnAgentPosition() {
    if (PassengerAI* ai = aiController.get()) ai->SyncOwnAgentPosition();
}

void Passenger::TurnOffTieToShadowAgent() {
    if (PassengerAI* ai = aiController.get()) ai->TurnOffTieToShadowAgent();
}

void Passenger::TurnOnTieToShadowAgent() {
    if (PassengerAI* ai = aiController.get()) ai->TurnOnTieToShadowAgent();
}

void Passenger::SetOwnAgentDestination(const engine::Vector3& destination) {
    if (PassengerAI* ai = aiController.get()) ai->SetOwnAgentDestination(destination);
}

bool Passenger::DroppedValuable() const {
    PassengerAI* ai = aiController.get();
    return ai && ai->DroppedItem();
}

PayingMethods Passenger::PayingMethod() const {
    PassengerAI* ai = aiController.get();
    return ai ? ai->PayingMethod() : PayingMethods::Unset;
}

// Served flags. The served step runs only for a new true value before the passenger was
// reported served; the passenger's own handlers of the two served events set
// _wasServedInvoked, so whatever order the flags come in, it is reported once.

void Passenger::ServedStep(void (PassengerAI::*reaction)(), bool scammerStep) {
    if (PassengerAI* ai = aiController.get()) (ai->*reaction)();
    if (WasServed()) OnWasServed.Raise(this);
    if (scammerStep && _gotTicket && IsScammer()) OnScammerWasServed.Raise(this);
}

void Passenger::SetHasPaid(bool value) {
    _hasPaid = value;
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleHasPaid, false);
}

void Passenger::SetShowedTravelPass(bool value) {
    _showedTravelPass = value;
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleShowedTravelPass, false);
}

void Passenger::SetGotChange(bool value) {
    _gotChange = value;
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleGotChange, true);
}

void Passenger::SetGotTicket(bool value) {
    _gotTicket = value;
    if (value && !_wasServedInvoked) ServedStep(&PassengerAI::HandleGotTicket, true);
}

void Passenger::SetExpectedChange(std::int32_t value) {
    _expectedChange = value;
    if (value <= 0 && !_wasServedInvoked) SetGotChange(true);
}

void Passenger::SetMoneyStolen(std::int32_t value) {
    _moneyStolen = value;
    if (GameObject* go = stolenMoneyObj.get()) go->SetActive(value != 0);
}

void Passenger::HandleWasServed(Passenger*) { _wasServedInvoked = true; }

void Passenger::HandleScammerWasServed(Passenger*) { _wasServedInvoked = true; }

void Passenger::HandleAIGettingHit() {
    if (_inInteraction && passengersManagerSocket)
        if (IPassengersManager* m = passengersManagerSocket->Instance.get()) m->ActivateRegularState(true);
    OnGettingHit.Raise();
}

void Passenger::HandleValuableTaken(float) {
    _valuableTaken = true;
    OnValuableTaken.Raise();
}

// Body locks.

void Passenger::FreezeRigidBody() {
    if (Rigidbody* body = rb.get()) body->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void Passenger::UnfreezeRigidBody() {
    if (_isSitting) return;
    if (Rigidbody* body = rb.get()) body->SetConstraints(_defaultConstraints);
}

void Passenger::BecomeLegal() {
    _paymentType = PaymentTypes::TravelPassCorrect;
    OnBecomeLegal.Raise(this);
}

// Status marks. Their particles and colours belong to parts built later; the marks and the
// speed reset are kept here.

void Passenger::SetStinky() { _isStinky = true; }
void Passenger::UnsetStinky() { _isStinky = false; }
void Passenger::SetSandy() { _isSandy = true; }
void Passenger::UnsetSandy() { _isSandy = false; }
void Passenger::SetSlippery() { _isSlippery = true; }
void Passenger::UnsetSlippery() { _isSlippery = false; }
void Passenger::SetWet() { _isWet = true; }
void Passenger::UnsetWet() { _isWet = false; }

void Passenger::SetMouthwashed() {
    if (_isMouthwashed) return;
    UnsetBorsched();
    _isMouthwashed = true;
}

void Passenger::UnsetMouthwashed() { _isMouthwashed = false; }

void Passenger::SetBorsched() {
    if (_isBorsched) return;
    UnsetMouthwashed();
    _isBorsched = true;
}

void Passenger::UnsetBorsched() {
    if (!_isBorsched) return;
    _isBorsched = false;
    if (PassengerAI* ai = aiController.get()) ai->RefreshCurrentShadowAgentSpeedToDefault();
}

// Interaction: what the player's NPC view does with the active passenger.

void Passenger::Interact(GameObject* interactor) {
    if (!_isInBus || IsFlying() || _isBeingChecked || !_canBeInteracted || StartedTransitionToSitting()) return;
    _interactor = interactor;
}

void Passenger::ActivateInteraction(GameObject* interactor) {
    _interactor = interactor;
    _inInteraction = true;
    if (!_isSitting) {
        Vector3 p = transform().position();
        p.y = _floorYPos;
        transform().SetPosition(p);
    }
    if (Rigidbody* body = rb.get()) {
        const RigidbodyConstraints before = body->constraints();
        const RigidbodyConstraints locks = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationY;
        _interactionLocks = locks & ~before;
        body->SetConstraints(before | locks);
        body->SetVelocity(Vector3(0.f));
        body->SetAngularVelocity(Vector3(0.f));
    }
    if (PassengerAI* ai = aiController.get()) {
        if (NavMeshAgent* own = ai->OwnAgent(); own && own->enabled()) ai->TurnOffOwnAgent();
        if (!_isSitting) ai->TurnOffTieToShadowAgent();
        ai->SetIsStandingUp(false);
    }
}

void Passenger::DeactivateInteraction(bool) {
    _interactor.reset();
    _inInteraction = false;
    if (Rigidbody* body = rb.get()) body->SetConstraints(body->constraints() & ~_interactionLocks);
    _interactionLocks = RigidbodyConstraints::None;
    if (PassengerAI* ai = aiController.get()) {
        NavMeshAgent* own = ai->OwnAgent();
        if (own && own->enabled()) ai->TurnOnOwnAgent();
        if (!_isSitting && !ai->IsFlying()) ai->TurnOnTieToShadowAgent();
    }
    OnInteractionEnd.Raise();
}

// Start-up, boarding and leaving.

void Passenger::Start() {
    if (Rigidbody* body = rb.get()) _defaultConstraints = body->constraints();
    if (PassengerAI* ai = aiController.get()) {
        ai->OnGettingHit.Add(this, &Passenger::HandleAIGettingHit);
        ai->OnValuablePickupableTake.Add(this, &Passenger::HandleValuableTaken);
    }
    // After the crowd service's subscribers, so they hear a served passenger first.
    OnWasServed.Add(this, &Passenger::HandleWasServed);
    OnScammerWasServed.Add(this, &Passenger::HandleScammerWasServed);
}

void Passenger::OnTriggerEnter(Collider& other) {
    if (_busBehaviourSet || !busMask.Contains(other.gameObject().layer())) return;
    Transform* bus = other.transform().parent();
    transform().SetParent(bus, true);
    PassengerAI* ai = aiController.get();
    if (ai) ai->SpawnShadowAgent();
    float standOn = 0.f;
    if (passengersManagerSocket)
        if (IPassengersManager* m = passengersManagerSocket->Instance.get()) standOn = m->BusStandOnYPos();
    _floorYPos = bus ? bus->TransformPoint(Vector3(0.f, standOn, 0.f)).y : standOn;
    if (ai) {
        if (NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(false);
        ai->SetBusBehaviour(true);
    }
    _isInBus = true;
    _busBehaviourSet = true;
    if (_isInBus && !_wasSuddenRuleViolator && IsSuddenRuleViolator()) {
        OnBecomeSuddenRuleViolator.Raise(this);
        _wasSuddenRuleViolator = true;
    }
    OnEnteredBus.Raise(this);
}

void Passenger::OnTriggerExit(Collider& other) {
    if (!_isInBus || !busMask.Contains(other.gameObject().layer())) return;
    // Switching bodies aboard disables the main collider; only walking out is leaving.
    if (Physics::triggerExitCause() != TriggerExitCause::Separated) return;
    transform().SetParent(nullptr, true);
    if (PassengerAI* ai = aiController.get()) ai->SetEnabled(false);
    StartCoroutine(DestroyWithDelay(destroyDelay));
    _isInBus = false;
}

Routine Passenger::DestroyWithDelay(float delay) {
    co_await WaitForSeconds(delay);
    if (Transform* root = RagdollRoot()) {
        Routine shrink = Utils::StaticUtils::ChangeScale(root, Vector3(0.f), 0.75f);
        co_await std::move(shrink);
    }
    if (PassengerAI* ai = aiController.get()) ai->DestroyShadowAgent();
    if (passengersManagerSocket)
        if (IPassengersManager* m = passengersManagerSocket->Instance.get()) m->RemovePassenger(this, false);
}

void Passenger::OnDestroy() {
    if (PassengerAI* ai = aiController.get()) ai->DestroyShadowAgent();
}

}  // namespace Passengers
