/*
 * Runs the inspector's visit as coroutines that Update supplies with fresh targets and timeouts.
 * ApproachPassengers walks to one passenger after another and has Controller check each, until it
 * turns to chasing the player or starts LeaveBus; a touch on the catch trigger starts
 * HandleCatchingPlayer. Walking aboard is done by a shadow agent on a static copy of the bus, so
 * targets go through SetShadowDestination. The routines and Update talk through member flags, and
 * a walk needs its _walkDeadline set before it is awaited.
 */
#include "game/visitors/ControllerAI.h"

#include <algorithm>
#include <limits>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/bus/BusUnit.h"
#include "game/bus/DoorButton.h"
#include "game/frame/GameManager.h"
#include "game/frame/SoundController.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/RagdollController.h"
#include "engine/tween/Tweens.h"
#include "game/player/DialogueController.h"
#include "game/player/UIManager.h"
#include "game/visitors/CatchPlayerTrigger.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerAnimations.h"
#include "game/visitors/ControllerSounds.h"

namespace Controllers {

using engine::Vector3;
using Passengers::Passenger;

namespace {
bool IsTutorial() {
    Frame::GameManager* gm = Frame::GameManager::instance.get();
    return gm && gm->isTutorial;
}
}  // namespace

IControllerManager* ControllerAI::Service() const {
    return engine::LiveInstance(controllerManagerSocket);
}

Passengers::IPassengersManager* ControllerAI::Crowd() const {
    return engine::LiveInstance(passengersManagerSocket);
}

// Builds a new list from the crowd on each call, empty when there is no crowd. The raw pointers
// are for immediate use; code that waits keeps a Ref instead.
std::vector<Passenger*> ControllerAI::passengersInBus() const {
    std::vector<Passenger*> out;
    if (Passengers::IPassengersManager* crowd = Crowd())
        for (engine::GameObject* o : crowd->PassengersInBus())
            if (Passenger* p = o ? o->GetComponent<Passenger>() : nullptr) out.push_back(p);
    return out;
}

float ControllerAI::MaxShadowAgentSpeed() const {
    Controller* body = regularController.get();
    const ControllerStrategy* level = body ? body->LevelStrategy() : nullptr;
    return level ? level->MaxShadowAgentSpeed() : 0.f;
}

bool ControllerAI::IsChecked(const Passenger* p) const {
    return std::any_of(_passengersChecked.begin(), _passengersChecked.end(),
                       [p](const engine::Ref<Passenger>& c) { return c.get() == p; });
}

// Takes the smaller of the level's quota and the passengers aboard: a quota of 5 with 3 aboard
// gives 3, and no level gives 0. The checked list is cleared because the progress counts are taken
// against this new amount.
void ControllerAI::ComputePassengersToCheck() {
    Controller* body = regularController.get();
    const ControllerStrategy* level = body ? body->LevelStrategy() : nullptr;
    const int allowed = level ? level->PassengersToCheckAmount() : 0;
    _passengersToCheckAmount = std::min(static_cast<int>(passengersInBus().size()), allowed);
    _passengersChecked.clear();
}

void ControllerAI::Awake() {
    NpcAI::Awake();
    auto& events = engine::AnimationEventReceiver::Of(gameObject());
    events.Register("SetHasChecked", this, &ControllerAI::SetHasChecked);
    events.Register("DetachCamera", this, &ControllerAI::DetachCamera);
}

void ControllerAI::Start() {
    if (Passengers::RagdollController* r = ragdollController.get()) r->EnableAnimator(true);
    // Its agents carry the body: a simulated one catches on the kerb at the door.
    if (Controller* body = regularController.get())
        if (engine::Rigidbody* rb = body->rb.get()) rb->SetIsKinematic(true);
    ComputePassengersToCheck();
}

bool ControllerAI::Arrived() const {
    engine::NavMeshAgent* a = ShadowAgent();
    // The remaining distance says nothing about a new target while its path is still pending.
    // Without an agent this stays false, and the walk ends by its deadline.
    return a && !a->pathPending() && a->remainingDistance() <= a->stoppingDistance();
}

bool ControllerAI::GaveUpOn(const Passenger* p) const {
    for (const auto& ref : _givenUp)
        if (ref.get() == p) return true;
    return false;
}

// The deadline is shared by all walks, so each sets it anew before waiting; one left from an
// earlier walk would end the wait at once.
bool ControllerAI::ArrivedOrStuck() const { return Arrived() || engine::Time::time >= _walkDeadline; }

void ControllerAI::SetShadowDestination(const Vector3& worldTarget) {
    engine::NavMeshAgent* a = ShadowAgent();
    if (!a) return;
    // Targets ride the moving bus; the shadow agent walks the same spot on the static copy.
    engine::Transform* bus = NpcTransform().parent();
    // Without a parent the world position is passed on unchanged.
    const Vector3 local = bus ? bus->InverseTransformPoint(worldTarget) : worldTarget;
    a->SetDestination(MapThroughShadowBus(*a, local));
}

void ControllerAI::SetBusBehaviour() {
    StartCoroutine(ApproachPassengers());
    Controller* body = regularController.get();
    const ControllerStrategy* level = body ? body->LevelStrategy() : nullptr;
    if (ControllerAnimations* anims = animationsController.get())
        anims->SetCheckAnimationsMultiplier(level ? level->CheckAnimationsMultiplier() : 1.f);
}

// Each round of the loop picks a passenger, walks there, waits for the check and plays the
// reaction. A passenger ends up checked, given up, or free to be picked again. The routine itself
// ends in the chase or by starting LeaveBus.
engine::Routine ControllerAI::ApproachPassengers() {
    // Start may have counted before anyone was aboard, so an amount of 0 is worked out again now.
    if (_passengersToCheckAmount == 0) ComputePassengersToCheck();
    if (IControllerManager* m = Service()) m->UpdatePassengersToCheck(_passengersToCheckAmount);
    // On an empty bus the inspector plays its check and goes straight for the player. In the
    // tutorial it waits three seconds and enters the loop instead, which takes whoever has boarded
    // meanwhile or leaves.
    if (passengersInBus().empty()) {
        if (IsTutorial()) {
            co_await engine::WaitForSeconds(3.f);
        } else {
            if (ControllerAnimations* anims = animationsController.get()) {
                anims->Check();
                anims->SetCelebration(true);
            }
            engine::WaitUntil checked([this] { return _hasChecked; });
            co_await checked;
            // Reset after use, or the next wait for a check animation would pass immediately.
            _hasChecked = false;
            ActivateFollowPlayer();
            _noPassengers = true;
            co_return;
        }
    }
    for (;;) {
        const int checkedCount = static_cast<int>(_passengersChecked.size());
        const int left = _passengersToCheckAmount - checkedCount;
        const int unchecked = static_cast<int>(passengersInBus().size()) - checkedCount;
        // Stops at the quota or when nobody unchecked should be left. With a quota of 5, 2 checked
        // and 3 aboard, min(3, 1) = 1 allows another round; after that check it is min(2, 0) = 0
        // and the inspector leaves.
        if (std::min(left, unchecked) <= 0) {
            StartCoroutine(LeaveBus());
            co_return;
        }
        // After a give-up the old routine may still be waiting for its passenger's report. It and
        // the check on the passenger's side are stopped before a new one begins.
        if (_waitingForPassengerToStandUpCoroutine) {
            StopCoroutine(_waitingForPassengerToStandUpCoroutine);
            _waitingForPassengerToStandUpCoroutine = {};
            if (Controller* body = regularController.get()) body->StopStartCheckingCoroutine();
        }
        std::vector<Passenger*> candidates;
        for (Passenger* p : passengersInBus())
            if (!IsChecked(p) && p != _unreachablePassenger.get() && !GaveUpOn(p)) candidates.push_back(p);
        if (candidates.empty()) {
            StartCoroutine(LeaveBus());
            co_return;
        }
        std::vector<Passenger*> pool;
        const float r = engine::Random::value();
        Controller* body = regularController.get();
        const ControllerStrategy* level = body ? body->LevelStrategy() : nullptr;
        // One roll per round decides whether offenders go first: with a chance of 0.3, a roll of
        // 0.2 narrows the pool to them and a roll of 0.3 does not. If there are none, the pool
        // falls back to all candidates.
        if (r < (level ? level->ScammerPriorityChance() : 0.f))
            for (Passenger* p : candidates)
                if (p->IsScammerOrNoTicket()) pool.push_back(p);
        if (pool.empty()) pool = candidates;
        const Vector3 own = NpcTransform().localPosition();
        // Local positions keep the bus's own movement out of the distances, and the stable sort
        // leaves equally distant passengers in the crowd's order.
        std::stable_sort(pool.begin(), pool.end(), [&own](Passenger* a, Passenger* b) {
            return glm::length(a->transform().localPosition() - own) < glm::length(b->transform().localPosition() - own);
        });
        // The nearest passenger who is not flying wins; if all are flying, the nearest one is
        // taken anyway.
        Passenger* pick = pool.front();
        for (Passenger* p : pool)
            if (!p->IsFlying()) {
                pick = p;
                break;
            }
        // From here on the routine suspends, and the passenger may be gone when it resumes, so the
        // Ref replaces the raw pointer.
        engine::Ref<Passenger> target(pick);
        _passengerFollowed = target;
        _isFollowingPassenger = true;
        SetShadowDestination(pick->transform().position());
        // A passenger the crowd keeps out of reach is given up like one who does not stand up.
        _walkDeadline = engine::Time::time + maxWaitForPassengerToStandUpTime;
        engine::WaitUntil arrived([this] { return ArrivedOrStuck(); });
        co_await arrived;

        _isFollowingPassenger = false;
        // A knocked-out passenger is put on no list, so a later round may pick it again.
        if (!target || target->IsKnockedOut()) continue;
        if (!Arrived()) {
            // Given up for this visit: two out of reach must not take turns for ever.
            _unreachablePassenger = target;
            _givenUp.emplace_back(target);
            _passengerFollowed.reset();
            continue;
        }
        // During the wait this reference names the passenger being awaited, and Update measures
        // the distance to it. It is cleared once the check succeeds; after a give-up it keeps the
        // next round from choosing the same passenger.
        _unreachablePassenger = target;
        _passengerFollowed.reset();
        // The tie stays off during the check, while Controller holds the body and turns it. Both
        // ways out of the wait, give-up and finished check, switch it on again.
        TurnOffTieToShadowAgent();
        // Set first, because a check that finds no passenger ends without calling back and must
        // count as no offence.
        _verdict = false;
        _isWaitingForPassengerToStandUp = true;
        _waitingForPassengerToStandUpTimer = engine::Time::time + maxWaitForPassengerToStandUpTime;
        engine::Ref<ControllerAI> self(this);
        _waitingForPassengerToStandUpCoroutine = StartCoroutine(StartWaitingForPassengerToStandUp(
            target, [self](bool verdict) {
                if (ControllerAI* ai = self.get()) ai->_verdict = verdict;
            }));
        engine::WaitUntil stood([this] { return !_isWaitingForPassengerToStandUp; });
        co_await stood;
        // The wait ends in the same way for a finished check and for a give-up; this flag tells
        // them apart.
        if (_isPassengerUnreachable) {
            _isPassengerUnreachable = false;
            _givenUp.emplace_back(target);
            TurnOnTieToShadowAgent();
            continue;
        }
        _unreachablePassenger.reset();
        const bool verdict = _verdict;
        if (ControllerAnimations* anims = animationsController.get()) anims->Check();
        if (Utils::soundController* sc = Utils::soundController::Instance.get()) sc->PlayControllerBabble();
        if (ControllerAnimations* anims = animationsController.get()) anims->SetCelebration(verdict);
        engine::WaitUntil checked([this] { return _hasChecked; });
        co_await checked;
        _hasChecked = false;
        TurnOnTieToShadowAgent();
        // The hold is released only after the check animation, so the inspector keeps facing the
        // passenger until then.
        if (Controller* b = regularController.get()) b->StopCheckingPassenger();
        // In the tutorial an offender does not start the chase and is counted as checked like
        // anyone else.
        if (verdict && !IsTutorial()) {
            ActivateFollowPlayer();
            co_return;
        }
        if (target) _passengersChecked.push_back(target);
    }
}

engine::Routine ControllerAI::StartWaitingForPassengerToStandUp(engine::Ref<Passenger> passenger,
                                                                 std::function<void(bool)> callback) {
    if (Controller* body = regularController.get()) {
        engine::Ref<engine::GameObject> who(passenger ? &passenger->gameObject() : nullptr);
        engine::Routine check = body->StartCheckingPassenger(who, std::move(callback));
        co_await std::move(check);
    }
    // Lowered even without a Controller, as ApproachPassengers would otherwise sit out the whole
    // timeout.
    _isWaitingForPassengerToStandUp = false;
}

// Called from Update to wake ApproachPassengers. Lowering the waiting flag ends its wait, and
// _isPassengerUnreachable makes it move on without playing a reaction.
void ControllerAI::GiveUpWaiting() {
    _passengerFollowed.reset();
    _isWaitingForPassengerToStandUp = false;
    _isPassengerUnreachable = true;
}

void ControllerAI::Update() {
    const int checkedCount = static_cast<int>(_passengersChecked.size());
    const int aboard = static_cast<int>(passengersInBus().size());
    // Shows the smaller of the remaining quota and the unchecked passengers aboard. Both are
    // floored at 0, because checked passengers may have got off: with a quota of 3, 2 checked and
    // 1 aboard, the result is min(1, 0) = 0.
    if (IControllerManager* m = Service())
        m->UpdatePassengersToCheck(
            std::min(std::max(_passengersToCheckAmount - checkedCount, 0), std::max(aboard - checkedCount, 0)));
    if (_isFollowingPassenger) {
        Passenger* p = _passengerFollowed.get();
        if (!p) {
            _isFollowingPassenger = false;
            _passengerFollowed.reset();
            return;
        }
        // Sent again on each update because the passenger may move while the inspector is on its
        // way.
        SetShadowDestination(p->transform().position());
    } else if (_isFollowingPlayer) {
        Player::UIManager* hud = Player::UIManager::instance.get();
        if (Player::DialogueController* dialogue = hud ? hud->dialogueController.get() : nullptr)
            SetShadowDestination(dialogue->transform().position());
        if (engine::NavMeshAgent* a = ShadowAgent()) {
            Controller* body = regularController.get();
            const ControllerStrategy* level = body ? body->LevelStrategy() : nullptr;
            const float inc = level ? level->SpeedIncrementFollowPlayer() : 0.f;
            // The chase speeds up steadily to the level's limit: an increment of 0.5 adds 0.01 in
            // a 0.02 s frame. Without a level both values are 0 and the agent stands still.
            a->SetSpeed(std::min(a->speed() + inc * engine::Time::deltaTime, MaxShadowAgentSpeed()));
        }
    }
    if (_isWaitingForPassengerToStandUp) {
        if (engine::Time::time >= _waitingForPassengerToStandUpTimer) GiveUpWaiting();
        Passenger* awaited = _unreachablePassenger.get();
        engine::Transform* root = awaited ? awaited->RagdollRoot() : nullptr;
        // The flag is tested again because the timeout just above may already have given up.
        if (_isWaitingForPassengerToStandUp && root &&
            glm::length(root->position() - NpcTransform().position()) > maxDistanceToPassenger)
            GiveUpWaiting();
    }
}

void ControllerAI::ActivateFollowPlayer() {
    if (Utils::soundController* sc = Utils::soundController::Instance.get()) sc->PlayFoundScammer();
    _isFollowingPlayer = true;
    if (ControllerSounds* s = soundsController.get()) s->IncreaseStepVolume();
    if (IControllerManager* m = Service()) m->ActivateFollowPlayerUI();
    TurnOnCatchPlayerTrigger();
    if (Controller* body = regularController.get()) body->SetFoundScammer(true);
    // Raised last, so that listeners find the chase flag, the trigger and the interface already
    // updated.
    OnActivateFollowPlayer.Raise();
}

engine::Routine ControllerAI::StopTemporarily(float seconds) {
    if (engine::NavMeshAgent* a = ShadowAgent()) a->SetIsStopped(true);
    co_await engine::WaitForSeconds(seconds);
    // Looked up again, since the shadow agent may have been destroyed during the pause.
    if (engine::NavMeshAgent* a = ShadowAgent()) a->SetIsStopped(false);
}

void ControllerAI::GoToNearestLeaveLocation() {
    IControllerManager* m = Service();
    if (!m) return;
    const Vector3 own = NpcTransform().position();
    auto nearest = [&](bool unbrokenOnly) -> engine::Transform* {
        engine::Transform* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const ControllerLeaveBusLocation& l : m->ControllerLeaveBusLocations()) {
            engine::Transform* t = l.LeaveBusLocation.get();
            if (!t) continue;
            // A location without a door button is passed over in the first search and considered
            // only in the second.
            if (unbrokenOnly && (!l.DoorButton || l.DoorButton->IsBroken())) continue;
            const float d = glm::length(t->position() - own);
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        return best;
    };
    // With every door broken it still leaves, by the nearest door: the bus waits for it to go.
    engine::Transform* target = nearest(true);
    if (!target) target = nearest(false);
    if (target) SetShadowDestination(target->position());
}

engine::Routine ControllerAI::LeaveBus() {
    OnStartLeavingBus.Raise();
    if (engine::NavMeshAgent* a = ShadowAgent()) a->SetStoppingDistance(leaveBusStoppingDistance);
    // Both follow flags are dropped before the door is chosen; otherwise Update would replace that
    // destination with a passenger's or the player's position.
    _isFollowingPassenger = false;
    _passengerFollowed.reset();
    _isFollowingPlayer = false;
    TurnOffCatchPlayerTrigger();
    GoToNearestLeaveLocation();
    Controller* body = regularController.get();
    if (Bus::BusUnit* bus = body ? body->BusUnit() : nullptr) {
        bus->UnblockAllDoors();
        bus->OpenDoors(true);
    }
    // Held back short of the door, it is thrown out from where it stands.
    _walkDeadline = engine::Time::time + maxWaitForPassengerToStandUpTime;
    engine::WaitUntil arrived([this] { return ArrivedOrStuck(); });
    co_await arrived;
    TurnOffTieToShadowAgent();
    if (Controller* b = regularController.get()) b->GetKickedOutOfBus();
}

void ControllerAI::TurnOffCatchPlayerTrigger() {
    if (CatchPlayerTrigger* t = catchPlayerTrigger.get()) t->gameObject().SetActive(false);
}

void ControllerAI::TurnOnCatchPlayerTrigger() {
    Controller* body = regularController.get();
    if (body && body->TurnOffCatchPlayerTrigger()) return;
    if (CatchPlayerTrigger* t = catchPlayerTrigger.get()) t->gameObject().SetActive(true);
}

// Carries the caught view to a door and throws it. The walk uses the same door search and deadline
// as LeaveBus, but the inspector stays aboard: the view itself is released by DetachCamera, which
// Awake registers as an animation event.
engine::Routine ControllerAI::HandleCatchingPlayer() {
    Controller* body = regularController.get();
    if (body) body->SetCaughtPlayer(true);
    if (IControllerManager* m = Service()) m->ActivateStunnedState();
    if (ControllerAnimations* anims = animationsController.get()) anims->LookAtHand();
    if (ControllerSounds* s = soundsController.get()) s->PlayCatchPlayerSound();
    if (Bus::BusUnit* bus = body ? body->BusUnit() : nullptr) {
        bus->Stop(true);
        bus->UnblockAllDoors();
        bus->OpenDoors(true);
    }
    if (Player::UIManager* hud = Player::UIManager::instance.get()) hud->HideAllUI();
    // Without this, Update would keep steering towards the player and not the door.
    _isFollowingPlayer = false;
    if (engine::NavMeshAgent* a = ShadowAgent()) a->SetStoppingDistance(entranceStopDistance);
    GoToNearestLeaveLocation();
    _walkDeadline = engine::Time::time + maxWaitForPassengerToStandUpTime;
    engine::WaitUntil arrived([this] { return ArrivedOrStuck(); });
    co_await arrived;
    TurnOffTieToShadowAgent();
    // The body is untied and frozen first, so that it stands in place while it turns and throws.
    if (Controller* b = regularController.get()) b->FreezeRbPosition();
    engine::Transform& self = NpcTransform();
    // DetachCamera throws along the inspector's forward direction, so this half-second turn to the
    // bus's right side decides where the view flies.
    if (engine::Transform* bus = self.parent())
        StartCoroutine(Utils::StaticUtils::RotateInDirection(&self, bus->right(), 0.5f));
    if (ControllerAnimations* anims = animationsController.get()) {
        anims->DontLookAtHand();
        anims->Throw();
    }
    engine::Tweens::DelayedCall(
        1.5f, [] {
            if (Utils::soundController* sc = Utils::soundController::Instance.get()) sc->PlayManFalling();
        },
        this, true);
}

void ControllerAI::DetachCamera() {
    if (CatchPlayerTrigger* t = catchPlayerTrigger.get()) t->DetachCamera();
}

}  // namespace Controllers
