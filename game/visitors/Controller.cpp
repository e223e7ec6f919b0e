/*
 * Keeps the inspector's bodily state: health, the bus it is aboard, the holds on its rigidbody and
 * the passenger being checked, while ControllerAI decides where to go. Boarding in OnTriggerEnter
 * parents it to the bus and starts the AI's bus behaviour, which later asks for passenger checks.
 * Ragdoll collisions cost health during a chase, and at 0 the AI is told to leave. Being thrown
 * out, walking out and being felled all finish in RemoveControllerWithDelay, which asks the
 * service to remove the inspector.
 */
#include "game/visitors/Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/BusUnit.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/player/UIManager.h"
#include "game/frame/StateController.h"
#include "game/visitors/ControllerAI.h"
#include "game/visitors/ControllerAnimations.h"
#include "game/visitors/ControllerSounds.h"

namespace Controllers {

using engine::RigidbodyConstraints;
using engine::Vector3;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

IControllerManager* Controller::Service() const {
    return engine::LiveInstance(controllerManagerSocket);
}

bool Controller::IsFollowingPlayer() const {
    ControllerAI* ai = aiController.get();
    return ai && ai->IsFollowingPlayer();
}

void Controller::SetLevelStrategy(std::shared_ptr<const ControllerStrategy> level) {
    levelStrategy = std::move(level);
    _health = MaxHealth();
}

void Controller::Start() {
    // Without a level this is 0; SetLevelStrategy fills the health again whenever a level is set.
    _health = MaxHealth();
    if (IControllerManager* m = Service()) m->UpdateControllerHealthbar(_health);
}

// Rebuilds the constraints from the base plus the holds in force, so releasing one hold cannot
// undo the other. If both are set and UnfreezeRbPosition is called, position and Y rotation stay
// frozen until StopCheckingPassenger.
void Controller::ApplyHolds() {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // The base is read once, before a hold is added; reading it again later would make a temporary
    // freeze permanent.
    if (!_haveBaseConstraints) {
        _baseConstraints = static_cast<unsigned>(body->constraints());
        _haveBaseConstraints = true;
    }
    unsigned c = _baseConstraints;
    if (_heldAtStop || _heldForCheck) c |= static_cast<unsigned>(RigidbodyConstraints::FreezePosition);
    // Physics may not turn the body during a check, because Update turns it towards the passenger
    // itself.
    if (_heldForCheck) c |= static_cast<unsigned>(RigidbodyConstraints::FreezeRotationY);
    body->SetConstraints(static_cast<RigidbodyConstraints>(c));
}

void Controller::FreezeRbPosition() {
    _heldAtStop = true;
    ApplyHolds();
}

void Controller::UnfreezeRbPosition() {
    _heldAtStop = false;
    ApplyHolds();
}

void Controller::SetOwnAgentDestination(const Vector3& destination) {
    if (ControllerAI* ai = aiController.get()) ai->SetOwnAgentDestination(destination);
}

// Turns the inspector towards the checked passenger by at most rotateSpeed times the frame time.
// At 6 radians per second and 0.02 s frames the step is 0.12 radians, so a quarter turn (1.57)
// takes 14 frames, the last one landing exactly on the direction.
void Controller::Update() {
    if (!_isCheckingPassenger) return;
    engine::GameObject* p = _passengerBeingChecked.get();
    if (!p) return;
    engine::Transform& self = transform();
    Vector3 to = p->transform().position() - self.position();
    // Height is dropped so that the inspector turns upright and does not tilt towards a lower or
    // higher passenger.
    to.y = 0.f;
    const float l = glm::length(to);
    // Straight above or below there is no horizontal direction, and the division would blow up.
    if (l <= 1e-5f) return;
    const Vector3 dir = to / l;
    Vector3 flat = self.forward();
    flat.y = 0.f;
    if (glm::length(flat) <= 1e-5f) return;
    flat = glm::normalize(flat);
    // Rounding can push the dot product slightly past 1, where acos returns NaN.
    const float angle = std::acos(std::clamp(glm::dot(flat, dir), -1.f, 1.f));
    const float maxStep = rotateSpeed * engine::Time::deltaTime;
    Vector3 next = dir;
    if (angle > maxStep) {
        // At most the step, the short way round the vertical.
        const float side = glm::cross(flat, dir).y >= 0.f ? 1.f : -1.f;
        next = engine::Quat::AngleAxis(glm::degrees(maxStep) * side, Vector3(0.f, 1.f, 0.f)) * flat;
    }
    self.SetRotation(engine::Quat::LookRotation(next));
}

void Controller::OnTriggerEnter(engine::Collider& other) {
    // The flag is not cleared again, so an inspector boards at most once, however many bus
    // colliders it touches.
    if (_busBehaviourSet || !busMask.Contains(other.gameObject().layer())) return;
    _isInBus = true;
    OnEnteredBus.Raise();
    engine::Transform* bus = other.transform().parent();
    // Parenting comes before the AI starts, because SetShadowDestination converts targets into the
    // space of this parent.
    transform().SetParent(bus, true);
    ControllerAI* ai = aiController.get();
    if (ai) {
        // The shadow agent has to exist before SetBusBehaviour, whose walk sends destinations to
        // it. The inspector's own agent is switched off, leaving the shadow agent to do the
        // walking aboard.
        ai->SpawnShadowAgent();
        if (engine::NavMeshAgent* own = ai->OwnAgent()) own->SetEnabled(false);
        ai->SetBusBehaviour();
    }
    _busBehaviourSet = true;
    _busUnit = other.GetComponentInParent<Bus::BusUnit>();
    if (Bus::BusUnit* b = _busUnit.get()) {
        b->CloseDoors(true, true);
        // LeaveBus, HandleCatchingPlayer and GetDestroyedAtPlace each unblock the doors before
        // opening them.
        b->BlockAllDoors();
    }
    if (IControllerManager* m = Service()) StartCoroutine(m->PlayAlertImageAnimation());
}

void Controller::OnTriggerExit(engine::Collider& other) {
    // GetKickedOutOfBus clears _isInBus, so a trigger exit that follows the throw does not start a
    // second removal.
    if (!_isInBus || !busMask.Contains(other.gameObject().layer())) return;
    // A body switch aboard turns the main collider off; only walking or flying out is leaving.
    if (engine::Physics::triggerExitCause() != engine::TriggerExitCause::Separated) return;
    transform().SetParent(nullptr, true);
    if (ControllerAI* ai = aiController.get()) ai->SetEnabled(false);
    StartCoroutine(RemoveControllerWithDelay(destroyDelay));
    _isInBus = false;
}

void Controller::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsFollowingPlayer() || engine::Time::time < nextMayGetHitTime || !_isInBus) return;
    if (!collision.collider || !passengerRagdollsMask.Contains(collision.collider->gameObject().layer())) return;
    engine::Rigidbody* other = collision.rigidbody;
    if (!other || other->mass() < minMassToGetHit) return;
    auto* ragdoll = collision.collider->GetComponentInParent<Passengers::PassengerRagdollController>();
    if (!ragdoll || ragdoll->CantHitController()) return;
    if (Player::UIManager* hud = Player::UIManager::instance.get()) {
        hud->HideAllUI();
        // The chase goes on: a touch player must still be able to run.
        if (Frame::StateController* sc = stateController.get(); sc && sc->CurrentState() == Frame::States::RegularState)
            hud->ShowJoytick();
    }
    // Mass raises the impact by up to half. With the defaults, a body of mass 8.5 gives m = 0.5
    // and a factor of 1.25, so a relative speed of 4.8 counts as an impact of 6. That gives n = (6
    // - 2) / 8 = 0.5 and a damage of 1 + 0.5 * 2 = 2.
    const float m = Clamp01((other->mass() - minMassToGetHit) / (maxMassToGetHit - minMassToGetHit));
    const float impact = glm::length(collision.relativeVelocity) * (1.f + 0.5f * m);
    if (impact < minImpactToGetHit) return;
    const float n =
        Clamp01((std::min(impact, maxImpactToGetHit) - minImpactToGetHit) / (maxImpactToGetHit - minImpactToGetHit));
    const float damage = minDamageWhenGetHit + n * (maxDamageWhenGetHit - minDamageWhenGetHit);
    HandleGettingHit(damage, n);
    ragdoll->TurnOffBoneInteraction();
}

void Controller::HandleGettingHit(float damage, float normalizedImpact) {
    if (engine::Time::time < nextMayGetHitTime) return;
    if (ControllerSounds* s = soundsController.get()) s->PlayGetHitSound();
    if (ControllerAnimations* a = animationsController.get()) a->GetHit(normalizedImpact);
    _health -= damage;
    if (IControllerManager* m = Service()) m->UpdateControllerHealthbar(_health);
    ControllerAI* ai = aiController.get();
    if (ai) ai->TurnOffCatchPlayerTrigger();
    // The last hit returns before the pause and the trigger are dealt with. LeaveBus drops the
    // chase flag that OnCollisionEnter requires, so further ragdolls do no damage on the way out.
    if (_health <= 0.f) {
        _leavingBus = true;
        if (ai) ai->StartCoroutine(ai->LeaveBus());
        return;
    }
    if (ai) {
        // The pause grows with the impact: at 0.5 the defaults give 0.5 + 0.5 * 1.5 = 1.25
        // seconds.
        ai->StartCoroutine(ai->StopTemporarily(minTimeToStop + Clamp01(normalizedImpact) * (maxTimeToStop - minTimeToStop)));
        ai->TurnOnCatchPlayerTrigger();
    }
    nextMayGetHitTime = engine::Time::time + mayGetHitCooldown;
}

engine::Routine Controller::CheckPassenger(engine::Ref<engine::GameObject> passenger, std::function<void(bool)> callback) {
    return StartCheckingPassenger(std::move(passenger), std::move(callback));
}

// Leaves the hold and the turning in force when it finishes; the caller ends them with
// StopCheckingPassenger, so the inspector keeps facing the passenger while it reacts to the
// verdict.
engine::Routine Controller::StartCheckingPassenger(engine::Ref<engine::GameObject> passenger,
                                                    std::function<void(bool)> callback) {
    _isCheckingPassenger = true;
    _heldForCheck = true;
    ApplyHolds();
    if (engine::Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3(0.f));
        body->SetAngularVelocity(Vector3(0.f));
    }
    _passengerBeingChecked = passenger;
    Passengers::Passenger* p = passenger ? passenger->GetComponent<Passengers::Passenger>() : nullptr;
    // With no passenger to ask, the routine ends at once and the callback is not called, so a
    // caller needs a default verdict.
    if (!p) co_return;
    _checkedPassenger = p;
    _checkReported = false;
    // The passenger's routine keeps the report, so the inspector is reached through a reference
    // that is tested when the report arrives.
    engine::Ref<Controller> self(this);
    auto report = [self, callback](bool verdict) {
        if (Controller* c = self.get()) c->_checkReported = true;
        if (callback) callback(verdict);
    };
    // On the passenger, so that it ends with the passenger.
    _startCheckingCoroutine = p->StartCoroutine(p->StartGettingChecked(&gameObject(), report));
    // The second condition ends the wait when the passenger disappears or StopCheckingPassenger
    // clears the reference before a report.
    engine::WaitUntil ended([this] { return _checkReported || !_checkedPassenger; });
    co_await ended;
    _startCheckingCoroutine = {};
}

void Controller::StopCheckingPassenger() {
    _isCheckingPassenger = false;
    _heldForCheck = false;
    ApplyHolds();
    if (Passengers::Passenger* p = _checkedPassenger.get()) p->StopGettingChecked();
    _passengerBeingChecked.reset();
    _checkedPassenger.reset();
}

void Controller::StopStartCheckingCoroutine() {
    // Fetched first, because StopCheckingPassenger resets _checkedPassenger and the coroutine can
    // only be stopped on the passenger that runs it.
    Passengers::Passenger* p = _checkedPassenger.get();
    if (_passengerBeingChecked) StopCheckingPassenger();
    if (_startCheckingCoroutine) {
        if (p) p->StopCoroutine(_startCheckingCoroutine);
        _startCheckingCoroutine = {};
    }
}

void Controller::GetKickedOutOfBus() {
    if (!_isInBus) return;
    Passengers::RagdollController* ragdoll = ragdollController.get();
    // The ragdoll is enabled before the force is applied to it.
    if (ragdoll) ragdoll->EnableRagdoll(true);
    // The parent is still the bus here, and its right side gives the direction of the throw; after
    // SetParent(nullptr) that direction would be gone.
    if (engine::Transform* parent = transform().parent()) {
        if (ragdoll) ragdoll->ApplyForceToRagdoll(parent->right() * flyOutPower, engine::ForceMode::Impulse);
        if (ControllerSounds* s = soundsController.get()) s->PlayLeaveBusSound();
    }
    transform().SetParent(nullptr, true);
    ControllerAI* ai = aiController.get();
    if (ai) {
        ai->SetEnabled(false);
        ai->DestroyShadowAgent();
    }
    StartCoroutine(RemoveControllerWithDelay(destroyDelay));
    _isInBus = false;
    if (Bus::BusUnit* b = _busUnit.get()) b->CloseDoors(false, false);
}

// Ends the check first, so that the passenger is released before the inspector collapses. Unlike
// the throw, this leaves it parented to the bus and opens the doors itself, since LeaveBus is not
// run.
void Controller::GetDestroyedAtPlace() {
    StopCheckingPassenger();
    IControllerManager* m = Service();
    if (m) m->ActivateFollowPlayerUI();
    ControllerAI* ai = aiController.get();
    if (ai) {
        ai->TurnOffCatchPlayerTrigger();
        ai->TurnOffTieToShadowAgent();
    }
    _health = 0.f;
    if (m) m->UpdateControllerHealthbar(0.f);
    if (ControllerSounds* s = soundsController.get()) s->PlayGetHitSound();
    if (Passengers::RagdollController* ragdoll = ragdollController.get()) {
        ragdoll->EnableRagdoll(true);
        // With flyOutPower at 5 this is a downward push of 1.25, which drops the body on the spot.
        ragdoll->ApplyForceToRagdoll(Vector3(0.f, -1.f, 0.f) * flyOutPower * 0.25f, engine::ForceMode::Impulse);
    }
    if (ai) {
        ai->SetEnabled(false);
        ai->DestroyShadowAgent();
    }
    if (Bus::BusUnit* b = _busUnit.get()) {
        b->UnblockAllDoors();
        b->OpenDoors(true);
    }
    StartCoroutine(RemoveControllerWithDelay(1.f));
}

engine::Routine Controller::RemoveControllerWithDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (ControllerSounds* s = soundsController.get()) s->PlayShrinkSound();
    Passengers::RagdollController* ragdoll = ragdollController.get();
    if (engine::Transform* root = ragdoll ? ragdoll->RagdollRoot() : nullptr) {
        engine::Routine shrink = Utils::StaticUtils::ChangeScale(root, Vector3(0.f), 0.75f);
        // The shrink is awaited so that it is over before the service removes the inspector.
        // Without a ragdoll root the removal follows straight after the delay.
        co_await std::move(shrink);
    }
    // An exit through OnTriggerExit only disables the AI, so its shadow agent is destroyed here;
    // the other paths have already asked for this.
    if (ControllerAI* ai = aiController.get()) ai->DestroyShadowAgent();
    if (IControllerManager* m = Service()) m->RemoveController();
}

void Controller::TurnOffCatchPlayerTriggerCompletely() {
    if (ControllerAI* ai = aiController.get()) ai->TurnOffCatchPlayerTrigger();
    // While this is set, ControllerAI::TurnOnCatchPlayerTrigger returns early, so neither a hit
    // nor the start of a chase can bring the trigger back.
    _turnOffCatchPlayerTrigger = true;
}

void Controller::TurnOnCatchPlayerTriggerCompletely() {
    // Cleared before the call, which would otherwise be refused.
    _turnOffCatchPlayerTrigger = false;
    if (ControllerAI* ai = aiController.get()) ai->TurnOnCatchPlayerTrigger();
}

}  // namespace Controllers
