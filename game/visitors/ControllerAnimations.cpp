/*
 * Turns calls from the inspector's other code into animator parameters and feeds the animator a
 * walk speed each frame. Animator calls are skipped when no animator is set, so callers need no
 * check. Update takes the raw speed from the AI, smooths it into _currentVelocity and sends it on
 * as a fraction of the top speed. The menu and game-end flags stop that feed, which leaves Speed
 * at its last value.
 */
#include "game/visitors/ControllerAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/frame/SoundController.h"
#include "game/visitors/ControllerAI.h"

namespace Controllers {

float ControllerAnimations::SmoothDamp(float current, float target, float v, float smoothTime, float dt) {
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - target;
    const float t = (v + omega * c) * dt;
    float result = target + (c + t) * e;
    // Holds the result at the target once it is reached or passed. It also keeps a settled speed
    // steady: with current and target both 2, v = -1 would pull the result just below 2, and this
    // puts it back.
    if ((target - current > 0.f) == (result > target)) result = target;
    return result;
}

void ControllerAnimations::ChickenDance(bool on) {
    if (auto* a = animator.get()) a->SetBool("ChickenDance", on);
}

void ControllerAnimations::HappyDance() {
    if (auto* a = animator.get()) a->SetBool("HappyDance", true);
}

void ControllerAnimations::Throw() {
    if (auto* a = animator.get()) a->SetTrigger("Throw");
}

void ControllerAnimations::LookAtHand() {
    if (auto* a = animator.get()) a->SetBool("LookAtHand", true);
}

void ControllerAnimations::DontLookAtHand() {
    if (auto* a = animator.get()) a->SetBool("LookAtHand", false);
}

void ControllerAnimations::Check() {
    if (auto* a = animator.get()) a->SetTrigger("Check");
}

void ControllerAnimations::SetCelebration(bool celebrate) {
    if (auto* a = animator.get()) a->SetBool("ShouldCelebrate", celebrate);
    if (celebrate) return;
    engine::Tweens::DelayedCall(
        1.1f, [] {
            if (Utils::soundController* sc = Utils::soundController::Instance.get()) sc->PlayDisappoint();
        },
        this, true);
}

void ControllerAnimations::GetHit(float impact) {
    auto* a = animator.get();
    if (!a) return;
    // Set before the trigger, so the impact is in place when the hit transition is taken.
    a->SetFloat("GetHitImpact", impact);
    a->SetTrigger("GetHit");
}

void ControllerAnimations::SetCheckAnimationsMultiplier(float multiplier) {
    if (auto* a = animator.get()) a->SetFloat("CheckAnimationsMultiplier", multiplier);
}

void ControllerAnimations::SadIdle() {
    if (auto* a = animator.get()) a->SetBool("SadIdle", true);
}

void ControllerAnimations::Shy() {
    if (auto* a = animator.get()) a->SetTrigger("Shy");
}

void ControllerAnimations::Fall() {
    if (auto* a = animator.get()) a->SetBool("Fall", true);
}

void ControllerAnimations::Start() {
    if (isMainMenu) ChickenDance(true);
}

void ControllerAnimations::OnEnable() {
    if (isWishlistMenu) HappyDance();
}

void ControllerAnimations::Update() {
    if (isMainMenu || gameEnd || isWishlistMenu) return;
    ControllerAI* ai = aiController.get();
    if (!ai) return;
    // The rate starts from -1 every frame: it is not carried over.
    _currentVelocity = SmoothDamp(_currentVelocity, ai->GetVelocity(), -1.f, velocitySmoothing, engine::Time::deltaTime);
    // A top speed of zero sends 0 rather than dividing by it.
    const float top = ai->MaxShadowAgentSpeed();
    if (auto* a = animator.get()) a->SetFloat("Speed", top > 0.f ? _currentVelocity / top : 0.f);
}

}  // namespace Controllers
