/*
 * Moves a passenger aboard by giving destinations to a shadow agent on a shadow bus, after mapping
 * points from the real bus onto it. Update decides each frame whether the passenger is held on its
 * seat, recovers from a fall, avoids or follows the player, or sits down. The served reactions
 * switch between following the player and going to a place, according to the flags on Passenger. A
 * hit turns the body into a ragdoll; recovery then runs from Update through TransitionToStanding
 * and RagdollToStandUp to an animation event, which calls BehaveAfterFlying to resume walking.
 */
#include "game/passengers/PassengerAI.h"

#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bus/Seat.h"
#include "game/frame/GameManager.h"
#include "game/frame/IGrabManager.h"
#include "game/frame/IUIManager.h"
#include "game/frame/RandomNavMeshPoint.h"
#include "game/frame/SoundController.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerRagdollController.h"

namespace Passengers {

using namespace engine;
using Bus::Seats::Seat;

namespace {
// Smaller than the minimum distance of a new point, so a fresh destination does not trigger
// another search at once. From a point 10 away, the player has to come more than 2.5 closer first.
constexpr float kAvoidSearchDistance = 7.5f;
constexpr float kAvoidMinPointDistance = 10.f;
constexpr float kStandingAgentRadius = 0.3f;
// Takes effect only when defaultKnockoutTime is 0, because HandleGettingHit prefers the default.
constexpr float kPassOutKnockoutTime = 0.5f;
}  // namespace

// Looked up anew at each call, so no pointer to a departed manager is kept. Callers test the
// result for null.
IPassengersManager* PassengerAI::Manager() const {
    return engine::LiveInstance(passengersManagerSocket);
}

// The moving bus and the shadow bus share one local frame: a point on the bus maps to the
// shadow bus through its bus-local coordinates.
Vector3 PassengerAI::BusLocal(const Vector3& world) const {
    Transform* bus = NpcTransform().parent();
    return bus ? bus->InverseTransformPoint(world) : world;
}

// Removes the bus's own turn from a world rotation. With the bus turned 90 degrees about the
// vertical and a seat facing 100, the local result is 10.
Quaternion PassengerAI::BusLocal(const Quaternion& world) const {
    Transform* bus = NpcTransform().parent();
    return bus ? glm::inverse(bus->rotation()) * world : world;
}

// With neither bus turned or scaled, the bus at x = 100 and the shadow bus at x = 500, a seat at x
// = 102 has local x = 2 and maps to 502. Without a shadow bus the local point is returned as it
// is.
Vector3 PassengerAI::ToShadowBus(const Vector3& worldOnBus) const {
    const Vector3 local = BusLocal(worldOnBus);
    if (GameObject* shadow = _shadowBus.get()) return shadow->transform().TransformPoint(local);
    return local;
}

Vector3 PassengerAI::PlayerOnShadowBus() const {
    GameObject* player = _player.get();
    return player ? ToShadowBus(player->transform().position()) : Vector3(0.f);
}

void PassengerAI::Awake() {
    NpcAI::Awake();
    canStandUp = true;
    // Nothing in this source calls BehaveAfterFlying directly; it is reached by this string, which
    // has to match the event name in the stand-up animation. If the two differ, a fallen passenger
    // never gets its agent back.
    if (PassengerAnimations* anims = animationsController.get())
        if (Animator* a = anims->animator.get())
            AnimationEventReceiver::Of(a->gameObject()).Register("BehaveAfterFlying", this, &PassengerAI::BehaveAfterFlying);
}

void PassengerAI::Start() {
    if (Camera* cam = Camera::main())
        if (Transform* parent = cam->transform().parent()) _player = &parent->gameObject();
    canStandUp = true;
    if (PassengerRagdollController* r = ragdollController.get()) r->EnableAnimator(true);
    _distToGroundToStand = distToGroundToStandInitial;
    // The valuable is made in advance, hung on the hips so that it travels with the ragdoll, and
    // kept inactive until it is needed.
    if (_valuablePickupableItemPrefab) {
        GameObject* v = Instantiate(_valuablePickupableItemPrefab, transform().position(), Quat::identity);
        if (v) {
            v->transform().SetLocalScale(Vector3(1.f));
            if (PassengerRagdollController* r = ragdollController.get())
                if (Transform* hips = r->RagdollRoot()) v->transform().SetParent(hips, true);
            v->SetActive(false);
            _valuablePickupableItemInstance = v;
        }
    }
    // Starts at one interval, not at 0. With an interval of 30 and no time spent outside the bus
    // or in dialogue, the first reset comes when game time passes 60.
    _resetBusBehaviourTime = resetBusBehaviourInterval;
    // Counts from now, so the first pass-out comes a full interval after the start and not in the
    // first frame.
    _lastPassOutTime = Time::time;
}

bool PassengerAI::ShouldSitDown() const {
    NavMeshAgent* shadow = ShadowAgent();
    if (!_chosenSeat || !shadow || !shadow->enabled() || shadow->isStopped() || shadow->pathPending()) return false;
    if (_isSitting || _followPlayer) return false;
    const float remaining = shadow->remainingDistance();
    // A remaining distance of exactly 0 is not taken as arrival. With a stopping distance of 0.5,
    // a remaining 0.3 lets the passenger sit down, while 0 and 0.5 do not.
    return remaining != 0.f && remaining < shadow->stoppingDistance();
}

void PassengerAI::Update() {
    Passenger* p = Regular();
    if (!p) return;
    Seat* seat = _chosenSeat.get();
    Transform* sit = seat ? seat->SitDownLocation() : nullptr;
    // Comes before the early return so that a seated passenger stays on its seat during a dialogue
    // as well. Its rotation is set only after that return, which leaves the body free to turn
    // towards the player.
    if (_isSitting && !_startedTransitionToSitting && sit) NpcTransform().SetLocalPosition(BusLocal(sit->position()));
    if (!p->IsInBus() || p->InInteraction()) {
        // Moves the stored time along with the clock, so the reset countdown stands still. Ten
        // seconds of dialogue add ten to both sides of the comparison below.
        _resetBusBehaviourTime += Time::deltaTime;
        return;
    }
    const double now = Time::time;
    if (p->IsMouthwashed() && now > _lastPassOutTime + mouthwashedPassOutTime) {
        // Zero force makes the passenger collapse where it is. The timer restarts even if the hit
        // is refused, so the next attempt is a full interval away.
        HandleGettingHit(Vector3(0.f), kPassOutKnockoutTime, ForceMode::Impulse);
        _lastPassOutTime = now;
    }
    if (p->IsBorsched() && now > _lastPassOutTime + borschedPassOutTime) {
        HandleGettingHit(Vector3(0.f), kPassOutKnockoutTime, ForceMode::Impulse);
        _lastPassOutTime = now;
    }
    if (_isSitting && !_startedTransitionToSitting && sit) NpcTransform().SetLocalRotation(BusLocal(sit->rotation()));
    if (_isFlying) {
        PassengerRagdollController* r = ragdollController.get();
        // The allowed height of the hips grows every frame in which the passenger cannot stand up
        // yet, so a body lying across an obstacle gets up in the end. Starting at 0.3 and growing
        // by 0.1 a second, it reaches 0.5 after two seconds.
        if (r && r->HipsCloseToGround(_distToGroundToStand, groundMask) && canStandUp) {
            _standUpRoutine = StartCoroutine(TransitionToStanding(_knockoutTime));
        } else {
            _distToGroundToStand += distToGroundIncrement * Time::deltaTime;
        }
    }
    // Everything below steers the passenger, which must stay put for the inspector. Holding the
    // seat and recovering from a fall are above this line and go on.
    if (p->IsBeingChecked()) return;
    if (IPassengersManager* m = Manager();
        m && m->ResetBusBehaviourOccasionally() && now > _resetBusBehaviourTime + resetBusBehaviourInterval) {
        SetBusBehaviour(false);
        _resetBusBehaviourTime = now;
    }
    if (!p->HasPaid() && !p->ShowedTravelPass() && !p->GotTicket() && !_isSitting) {
        if (_paymentMethod == PayingMethods::Avoid) {
            RunAvoidance();
        } else if (_paymentMethod == PayingMethods::Immediate) {
            NavMeshAgent* shadow = ShadowAgent();
            if (!_isSitting && shadow && !shadow->isStopped() && !_followPlayer) StartFollowing();
        }
    }
    if (_followPlayer) {
        // Has to come before the new destination is set: StandUp resets the agent's path and would
        // discard it.
        if (_isSitting) StandUp();
        if (NavMeshAgent* shadow = ShadowAgent(); shadow && shadow->isOnNavMesh()) {
            shadow->SetStoppingDistance(shadowAgentStoppingDistance);
            shadow->SetDestination(PlayerOnShadowBus());
        }
    }
    if (ShouldSitDown() && !_startedTransitionToSitting) StartCoroutine(SitDownTransition());
}

void PassengerAI::RunAvoidance() {
    if (_desireToSit != Passengers::DesireToSit::Stand) return;
    NavMeshAgent* shadow = ShadowAgent();
    if (!shadow || !shadow->isOnNavMesh()) return;
    const Vector3 player = PlayerOnShadowBus();
    // Measures from the destination, not from the passenger, so one already on its way to a
    // distant point is left alone. A passenger that wants a seat does not get here and keeps
    // heading for it.
    if (Vec3::Distance(shadow->destination(), player) >= kAvoidSearchDistance) return;
    const Vector3 p = Frame::RandomNavMeshPoint::SearchRandomPointOnNavMesh(
        busFloorAreaType, [player](const Vector3& q) { return Vec3::Distance(q, player) >= kAvoidMinPointDistance; },
        [player](const Vector3& q) { return Vec3::Distance(q, player); });
    shadow->SetDestination(p);
}

Vector3 PassengerAI::RandomPointAwayFromAgent() const {
    NavMeshAgent* shadow = ShadowAgent();
    const Vector3 from = shadow ? shadow->transform().position() : Vector3(0.f);
    // A point within the stopping distance would count as reached already, and the agent would not
    // set off.
    const float minDistance = shadowAgentStoppingDistance;
    return Frame::RandomNavMeshPoint::SearchRandomPointOnNavMesh(
        busFloorAreaType, [from, minDistance](const Vector3& q) { return Vec3::Distance(q, from) > minDistance; },
        [from](const Vector3& q) { return Vec3::Distance(q, from); });
}

void PassengerAI::SetRandom() {
    NavMeshAgent* shadow = ShadowAgent();
    if (!shadow) return;
    // Searching for a seat sets a different stopping distance, so it has to be restored for
    // walking to open floor.
    shadow->SetStoppingDistance(shadowAgentStoppingDistance);
    shadow->SetDestination(RandomPointAwayFromAgent());
}

bool PassengerAI::SetRandomSeat() {
    IPassengersManager* m = Manager();
    NavMeshAgent* shadow = ShadowAgent();
    if (!m || !shadow) return false;
    std::vector<Seat*> free;
    for (Seat* s : m->Seats())
        if (s && !s->IsOccupied()) free.push_back(s);
    // Failure leaves agent and seats untouched, so the caller can fall back to SetRandom.
    if (free.empty()) return false;
    Seat* seat = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
    shadow->SetStoppingDistance(toSeatStoppingDistance);
    if (Transform* goTo = seat->GoToLocation()) shadow->SetDestination(ToShadowBus(goTo->position()));
    // Claimed when chosen, not on arrival, so that other passengers' searches skip the seat while
    // this one is still walking.
    seat->SetIsOccupied(true);
    _chosenSeat = seat;
    return true;
}

bool PassengerAI::SetFurthestSeat() {
    IPassengersManager* m = Manager();
    NavMeshAgent* shadow = ShadowAgent();
    if (!m || !shadow) return false;
    // Furthest means from the passenger itself, not from the player. Without a shadow bus both
    // this point and the seats are in bus-local coordinates, so the comparison still holds.
    const Vector3 self = _shadowBus ? _shadowBus->transform().TransformPoint(NpcTransform().localPosition())
                                    : NpcTransform().localPosition();
    Seat* best = nullptr;
    // Below any real distance, so the first free seat is accepted even at distance 0. On a tie the
    // earlier seat stays: distances 4, 9 and 9 pick the second.
    float bestDistance = -1.f;
    for (Seat* s : m->Seats()) {
        if (!s || s->IsOccupied()) continue;
        const float d = Vec3::Distance(ToShadowBus(s->transform().position()), self);
        if (d > bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    if (!best) return false;
    shadow->SetStoppingDistance(toSeatStoppingDistance);
    if (Transform* goTo = best->GoToLocation()) shadow->SetDestination(ToShadowBus(goTo->position()));
    best->SetIsOccupied(true);
    _chosenSeat = best;
    return true;
}

void PassengerAI::PlaceByWish() {
    if (_desireToSit == Passengers::DesireToSit::Stand) {
        SetRandom();
    } else if (_desireToSit == Passengers::DesireToSit::Sit && !_isSitting) {
        if (!SetRandomSeat()) SetRandom();
    }
}

// The first call skips the guards; later ones are refused outside the bus, during a check or while
// the own agent walks. Immediate payers get no place here, because Update makes them follow the
// player.
void PassengerAI::SetBusBehaviour(bool initial) {
    Passenger* p = Regular();
    if (!initial) {
        NavMeshAgent* own = OwnAgent();
        if (!p || !p->IsInBus() || p->IsBeingChecked() || (own && own->enabled())) return;
        // Gives up the seat before the search, so the seat just left is among the candidates
        // again.
        if (_isSitting) StandUp();
    }
    const bool stand = _desireToSit == Passengers::DesireToSit::Stand;
    const bool sit = _desireToSit == Passengers::DesireToSit::Sit;
    switch (_paymentMethod) {
    case PayingMethods::Avoid:
        if (stand) SetRandom();
        else if (sit && !SetFurthestSeat()) SetRandom();
        break;
    case PayingMethods::Wait:
        if (stand) SetRandom();
        else if (sit && !SetRandomSeat()) SetRandom();
        break;
    case PayingMethods::Immediate:
    case PayingMethods::Unset: break;
    }
}

void PassengerAI::TeleportToRandom() {
    if (_isSitting) StandUp();
    Passenger* p = Regular();
    if (p && p->InInteraction())
        if (IPassengersManager* m = Manager()) m->ActivateRegularState(true);
    // Only the agent is moved; the body follows through the tie. Standing up first restores that
    // tie for a seated passenger, which would otherwise be put back on its seat by Update.
    if (NavMeshAgent* shadow = ShadowAgent()) shadow->Warp(RandomPointAwayFromAgent());
}

// Serving reactions: a passenger keeps following the player while it is owed something.

void PassengerAI::HandleHasPaid() {
    Passenger* p = Regular();
    if (!p) return;
    // Nothing is owed once ticket and change are both settled. One that is already following is
    // not redirected here, because Update would overwrite the destination in the next frame.
    if (p->GotTicket() && p->GotChange()) {
        if (!_followPlayer) PlaceByWish();
    } else {
        StartFollowing();
    }
}

void PassengerAI::HandleShowedTravelPass() {
    Passenger* p = Regular();
    if (!p) return;
    // A passenger with an incorrect travel pass does not follow the player for its ticket. The
    // next line reads _followPlayer after this one has had its effect, so a passenger that is owed
    // something is not sent to a place.
    if ((!p->GotTicket() || !p->GotChange()) && p->PaymentType() != PaymentTypes::TravelPassIncorrect) StartFollowing();
    if (!_followPlayer) PlaceByWish();
}

void PassengerAI::HandleGotChange() {
    Passenger* p = Regular();
    if (!p) return;
    // Following has to end first, or Update would keep replacing the new destination with the
    // player's position. PaymentTypes::None goes to a place without a ticket.
    StopFollowing();
    if (p->GotTicket() || p->PaymentType() == PaymentTypes::None) PlaceByWish();
    else StartFollowing();
}

void PassengerAI::HandleGotTicket() {
    Passenger* p = Regular();
    if (!p) return;
    StopFollowing();
    if (p->GotChange()) PlaceByWish();
    else StartFollowing();
}

// Seats.

void PassengerAI::SitDown() {
    _isSitting = true;
    Passenger* p = Regular();
    if (p) p->SetIsSitting(true);
    if (NavMeshAgent* shadow = ShadowAgent()) {
        shadow->ResetPath();
        TurnOffTieToShadowAgent();
        // With no radius, the resting agent stops pushing walking agents aside. StandUp gives the
        // standing radius back.
        shadow->SetRadius(0.f);
    }
    if (PassengerAnimations* a = animationsController.get()) a->StartSitting();
    if (p) p->FreezeRigidBody();
}

void PassengerAI::StandUp() {
    if (!_isSitting) return;
    _isSitting = false;
    Passenger* p = Regular();
    if (p) p->SetIsSitting(false);
    // Frees the seat for others and then forgets it, so ShouldSitDown stays false until a new seat
    // has been chosen.
    if (Seat* seat = _chosenSeat.get()) seat->SetIsOccupied(false);
    _chosenSeat.reset();
    if (NavMeshAgent* shadow = ShadowAgent()) {
        TurnOnTieToShadowAgent();
        shadow->SetRadius(kStandingAgentRadius);
        shadow->ResetPath();
    }
    if (PassengerAnimations* a = animationsController.get()) a->StopSitting();
    if (p) p->UnfreezeRigidBody();
}

Routine PassengerAI::SitDownTransition() {
    // Set before SitDown marks the passenger as seated; otherwise Update would snap it onto the
    // seat and spoil the glide.
    _startedTransitionToSitting = true;
    Seat* seat = _chosenSeat.get();
    Transform* sit = seat ? seat->SitDownLocation() : nullptr;
    // The target is local to the bus, so it stays right while the bus drives during the
    // transition.
    const Vector3 pos = sit ? BusLocal(sit->position()) : NpcTransform().localPosition();
    const Quaternion rot = sit ? BusLocal(sit->rotation()) : NpcTransform().localRotation();
    SitDown();
    Ref<Transform> npc(&NpcTransform());
    // The move runs beside the turn and only the turn is awaited. Both are given the same
    // duration, so one wait covers the two.
    StartCoroutine(Utils::StaticUtils::MoveLocallyToPosition(npc, pos, transitionToSittingTime));
    Routine turn = Utils::StaticUtils::RotateLocallyToTargetRot(npc, rot, transitionToSittingTime);
    co_await std::move(turn);
    _startedTransitionToSitting = false;
}

// Hits, flight and standing up.

void PassengerAI::HandleGettingHit(const Vector3& force, float knockoutTime, ForceMode mode) {
    Passenger* p = Regular();
    if (!p || p->CantBeHit() || !p->IsInBus() || p->IsBeingChecked() || Time::time < nextMayGetHitTime) return;
    // Has to come before the tie is cut, because StandUp ties the body to the shadow agent again.
    if (_isSitting) StandUp();
    if (NavMeshAgent* own = OwnAgent(); own && own->enabled()) TurnOffOwnAgent();
    else TurnOffTieToShadowAgent();
    p->SetHasBeenHit(true);
    if (PassengerRagdollController* r = ragdollController.get()) {
        r->EnableRagdoll(true);
        r->ApplyForceToRagdoll(force, mode);
    }
    const int cry = Random::Range(0, 3);
    if (Utils::soundController* sounds = Utils::soundController::Instance.get()) {
        if (p->Sex() == Passengers::Sex::Male) sounds->PlayPeopleHit(cry);
        else sounds->PlayHitFemale(cry);
    }
    // A default other than 0 overrides the time of the single hit: a default of 2 with a hit of
    // 0.5 gives 2, and a default of 0 gives 0.5.
    ResetGettingHitValues(defaultKnockoutTime != 0.f ? defaultKnockoutTime : knockoutTime);
    nextMayGetHitTime = Time::time + mayGetHitCooldown;
    OnGettingHit.Raise();
}

// Makes a hit during recovery start everything over. Both routines have to be stopped, or an
// earlier one would stand the body up in mid-flight.
void PassengerAI::ResetGettingHitValues(float knockoutTime) {
    if (_bonesTransitionRoutine) {
        StopCoroutine(_bonesTransitionRoutine);
        _bonesTransitionRoutine = {};
    }
    _knockoutTime = knockoutTime;
    _isFlying = true;
    _isStandingUp = false;
    _distToGroundToStand = distToGroundToStandInitial;
    if (_standUpRoutine) {
        StopCoroutine(_standUpRoutine);
        _standUpRoutine = {};
    }
}

Routine PassengerAI::TransitionToStanding(float delay) {
    // Cleared before the wait, so that Update does not start a second routine while this one is
    // waiting.
    _isFlying = false;
    _isStandingUp = true;
    co_await WaitForSeconds(delay);
    PassengerRagdollController* r = ragdollController.get();
    if (!r) co_return;
    // The body may have been hit again or have slid off an edge during the wait. It then counts as
    // flying once more, with the height limit back at its starting value, and Update tries again.
    if (_isFlying || !r->HipsCloseToGround(_distToGroundToStand, groundMask)) {
        _isFlying = true;
        _isStandingUp = false;
        _distToGroundToStand = distToGroundToStandInitial;
        co_return;
    }
    r->DetermineDirection();
    r->AlignRotationToHips();
    r->AlignPositionToHips(groundMask);
    // Comes after both alignments, so the recorded pose matches the moved root from which the
    // blend to standing begins.
    r->PopulateRagdollBoneTransforms();
    _bonesTransitionRoutine = StartCoroutine(RagdollToStandUp());
}

Routine PassengerAI::RagdollToStandUp() {
    PassengerRagdollController* r = ragdollController.get();
    if (!r) co_return;
    Routine blend = r->TransitionBonesToStandUp();
    co_await std::move(blend);
    // Fetched again because the controller may have been destroyed while the blend was running.
    r = ragdollController.get();
    if (!r) co_return;
    // Back to the animated body with its main collider, as after start-up.
    r->EnableAnimator(true);
    if (Player::IUIManager* ui = Player::IUIManager::instance.get()) ui->HideGrabButton();
    // Whoever the player holds is let go: a standing body cannot stay pinned.
    if (Frame::GameManager* gm = Frame::GameManager::instance.get())
        if (Frame::IGrabManager* grab = gm->grabManager.get()) grab->ReleasePassenger();
    if (PassengerAnimations* a = animationsController.get()) a->PlayStandUp(r->IsFacingUp());
}

void PassengerAI::BehaveAfterFlying() {
    Passenger* p = Regular();
    if (p && p->InInteraction()) return;
    if (_bonesTransitionRoutine) {
        StopCoroutine(_bonesTransitionRoutine);
        _bonesTransitionRoutine = {};
    }
    NavMeshAgent* own = OwnAgent();
    NavMeshAgent* shadow = ShadowAgent();
    // An enabled own agent means the passenger walks by itself and heads for the bus stop; a
    // stopped shadow agent means it resumes its place aboard. If neither holds, only the
    // standing-up mark is cleared.
    if (own && own->enabled()) {
        TurnOnOwnAgent();
        _isFlying = false;
        SetDestinationToClosestPoint(busStopAreaType);
    } else if (shadow && shadow->isStopped()) {
        TurnOnTieToShadowAgent();
        _isFlying = false;
        if (_desireToSit == Passengers::DesireToSit::Stand) SetRandom();
        else if (_desireToSit == Passengers::DesireToSit::Sit && !SetRandomSeat()) SetRandom();
    }
    _isStandingUp = false;
}

// The reference is emptied after the destruction, so a second call finds nothing and does no harm.
void PassengerAI::RemoveValuablePickupableItem() {
    if (GameObject* v = _valuablePickupableItemInstance.get()) Destroy(v);
    _valuablePickupableItemInstance.reset();
}

}  // namespace Passengers
