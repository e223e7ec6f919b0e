/*
 * Carries out a kick whose pace is set by events in the animation clip. Attack only fires the
 * animator's trigger; the clip's events then open the hit window, shake the camera and close the
 * window. OnTriggerEnter knocks passengers away while the window is open, and hasHit carries the
 * hit over to OnImpact.
 */
#include "game/player/LegAttack.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/passengers/PassengerAI.h"

namespace Player {

using namespace engine;

void LegAttack::Awake() {
    // The kick clip calls these at its key frames.
    if (Animator* a = animator.get()) {
        AnimationEventReceiver& r = AnimationEventReceiver::Of(a->gameObject());
        // The strings are the event names, so renaming a method must leave them unchanged.
        r.Register("SetIsAttacking", this, &LegAttack::SetIsAttacking);
        r.Register("OnImpact", this, &LegAttack::OnImpact);
        r.Register("OnAnimationEnd", this, &LegAttack::OnAnimationEnd);
        r.Register("UnsetIsAttacking", this, &LegAttack::UnsetIsAttacking);
    }
    if (SphereCollider* foot = attackCollider.get()) foot->SetEnabled(false);
}

void LegAttack::Start() {
    if (Animator* a = animator.get()) a->keepAnimatorStateOnDisable = true;
}

void LegAttack::OnEnable() {
    // The animator keeps its state through a disable, so a kick cut short would otherwise carry on
    // from there.
    if (Animator* a = animator.get()) a->Play("Empty", -1, 0.f);
}

// A clip stopped midway may not send its closing event, so the window is closed here.
void LegAttack::OnDisable() { UnsetIsAttacking(); }

void LegAttack::Attack() {
    if (!canAttack || !enabled() || Menus::PauseMenu::IsPaused || isAttacking) return;
    if (Utils::soundController* s = Utils::soundController::Instance.get()) s->PlayClickButton();
    if (Animator* a = animator.get()) a->SetTrigger("Attack");
}

void LegAttack::SetIsAttacking() {
    if (SphereCollider* foot = attackCollider.get()) foot->SetEnabled(true);
    isAttacking = true;
    // The timer of an earlier kick must not close the new window early.
    if (_attackRoutine) StopCoroutine(_attackRoutine);
    _attackRoutine = StartCoroutine(CloseHitWindowLater());
}

Routine LegAttack::CloseHitWindowLater() {
    co_await WaitForSeconds(2.f);
    // Cleared first, because UnsetIsAttacking stops the routine this handle names, which would be
    // the one now running.
    _attackRoutine = {};
    UnsetIsAttacking();
}

void LegAttack::UnsetIsAttacking() {
    if (_attackRoutine) {
        StopCoroutine(_attackRoutine);
        _attackRoutine = {};
    }
    if (SphereCollider* foot = attackCollider.get()) foot->SetEnabled(false);
    isAttacking = false;
}

void LegAttack::OnTriggerEnter(Collider& other) {
    if (!isAttacking || !attackableMask.Contains(other.gameObject().layer())) return;
    // Set for whatever the mask admits, so hitting something other than a passenger strengthens
    // the shake too.
    hasHit = true;
    auto* ai = other.GetComponentInParent<Passengers::PassengerAI>();
    if (!ai || !levelStrategy) return;
    // Forward from the player and up, so the passenger flies away and off the floor.
    const SphereCollider* foot = attackCollider.get();
    const Transform* parent = foot ? foot->transform().parent() : nullptr;
    const Transform* above = parent ? parent->parent() : nullptr;
    Vector3 direction = parent ? parent->forward() : transform().forward();
    // The sum is not normalized: forward (0, 0, 1) plus up (0, 1, 0) has length 1.41, so a
    // knockPower of 10 gives an impulse of about 14.
    direction += above ? above->up() : Vector3(0.f, 1.f, 0.f);
    ai->HandleGettingHit(direction * levelStrategy->knockPower, levelStrategy->knockoutTime, ForceMode::Impulse);
}

void LegAttack::OnImpact() {
    // Scaling a copy keeps the multiplier from building up: an amplitude of 2 times 1.5 is 3 on
    // each hit.
    CameraShakeEventArgs shake = cameraShakeEventArgs;
    if (hasHit && levelStrategy) {
        shake.Amplitude *= levelStrategy->hitShakeMultiplier;
        shake.Frequency *= levelStrategy->hitShakeMultiplier;
    }
    OnImpactInAnimation.Raise(shake);
    hasHit = false;
}

void LegAttack::OnAnimationEnd() {
    OnAttackAnimationEnd.Raise();
    // A hit landing after OnImpact would otherwise strengthen the next kick's shake.
    hasHit = false;
}

void LegAttack::SetLevelStrategy(std::shared_ptr<const Utils::LegLevelStrategy> strategy) {
    levelStrategy = std::move(strategy);
    // A null strategy leaves the foot's radius as it was.
    if (SphereCollider* foot = attackCollider.get(); foot && levelStrategy) foot->SetRadius(levelStrategy->impactRadius);
}

}  // namespace Player
