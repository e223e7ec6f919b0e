/*
 * Turns calls about movement and consumables into animator parameters on the two hand models.
 * Walking and running are lasting flags that exclude each other, while one-shot actions fire a
 * trigger and held actions set a flag. Each consumable call sets its parameter first and then
 * raises the matching event, which is raised even if the animator is missing.
 */
#include "game/player/HandsAnimations.h"

#include "engine/anim/Animator.h"

namespace Player {

namespace {
void Bool(const engine::Ref<engine::Animator>& a, const char* name, bool v) {
    if (auto* an = a.get()) an->SetBool(name, v);
}
void Trigger(const engine::Ref<engine::Animator>& a, const char* name) {
    if (auto* an = a.get()) an->SetTrigger(name);
}
}  // namespace

void HandsAnimations::OnEnable() {
    Bool(leftHandAnimator, "IsRight", false);
    Bool(rightHandAnimator, "IsRight", true);
}

void HandsAnimations::SetIsWalking() {
    // The running flag is cleared before the walking one is set, so an animator never has both on.
    Bool(leftHandAnimator, "LeftIsRunning", false);
    Bool(leftHandAnimator, "LeftIsWalking", true);
    Bool(rightHandAnimator, "RightIsRunning", false);
    Bool(rightHandAnimator, "RightIsWalking", true);
}

void HandsAnimations::SetIsRunning() {
    Bool(leftHandAnimator, "LeftIsWalking", false);
    Bool(leftHandAnimator, "LeftIsRunning", true);
    Bool(rightHandAnimator, "RightIsWalking", false);
    Bool(rightHandAnimator, "RightIsRunning", true);
}

void HandsAnimations::UnsetEverything() {
    Bool(leftHandAnimator, "LeftIsWalking", false);
    Bool(leftHandAnimator, "LeftIsRunning", false);
    Bool(rightHandAnimator, "RightIsWalking", false);
    Bool(rightHandAnimator, "RightIsRunning", false);
}

void HandsAnimations::InspectorHammer() {
    Trigger(rightHandAnimator, "InspectorHammer");
    OnInspectorHammerAnimation();
}

void HandsAnimations::TicketsGrenade() {
    Trigger(leftHandAnimator, "TicketsGrenade");
    OnTicketsGrenadeAnimation();
}

void HandsAnimations::Perfume() {
    Trigger(rightHandAnimator, "Perfume");
    OnPerfumeAnimation();
}
void HandsAnimations::Mop(bool on) {
    // The flag holds until the call with false, so each start needs a matching end; listeners get
    // the same value.
    Bool(rightHandAnimator, "Mop", on);
    OnMopAnimation(on);
}
void HandsAnimations::Wipe(bool on) {
    Bool(rightHandAnimator, "Wipe", on);
    OnWipeAnimation(on);
}

}  // namespace Player
