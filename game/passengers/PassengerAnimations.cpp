/*
 * Translates a passenger's state into animator parameters. Walking speed is pushed on every
 * update, lasting poses are bools that hold until the paired stop call, and one-off actions are
 * triggers. Hit and block reactions also pick a random variant and start a coroutine that tracks
 * when the reaction's state ends. A missing animator is tolerated throughout, so callers need not
 * check for one.
 */
#include "game/passengers/PassengerAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"

namespace Passengers {

using namespace engine;

void PassengerAnimations::Update() {
    Animator* a = animator.get();
    if (!a) return;
    Passenger* p = regularController.get();
    PassengerAI* ai = aiController.get();
    // An interaction forces 0 even if the AI still reports movement, and so does a missing AI.
    // Without a passenger the AI's velocity is still used.
    a->SetFloat("Speed", (p && p->InInteraction()) || !ai ? 0.f : ai->GetVelocity());
}

void PassengerAnimations::StartSitting() {
    if (Animator* a = animator.get()) a->SetBool("Sitting", true);
}
void PassengerAnimations::StopSitting() {
    if (Animator* a = animator.get()) a->SetBool("Sitting", false);
}
void PassengerAnimations::ExtendHand() {
    if (Animator* a = animator.get()) a->SetBool("ExtendHand", true);
}
void PassengerAnimations::RetractHand() {
    if (Animator* a = animator.get()) a->SetBool("ExtendHand", false);
}
void PassengerAnimations::StartFighting() {
    if (Animator* a = animator.get()) a->SetBool("InFight", true);
}
void PassengerAnimations::StopFighting() {
    if (Animator* a = animator.get()) a->SetBool("InFight", false);
}
void PassengerAnimations::StartPlayingGuitar() {
    if (Animator* a = animator.get()) a->SetBool("PlayingGuitar", true);
}
void PassengerAnimations::StopPlayingGuitar() {
    if (Animator* a = animator.get()) a->SetBool("PlayingGuitar", false);
}

// Left takes the lower half of the 0 to 1 range and right the upper half, so one float carries
// both side and variant: 0.2 is a left one, 0.8 a right one. It must be set before the trigger
// that reads it.
void PassengerAnimations::SetSeed(bool isLeft) {
    if (Animator* a = animator.get()) a->SetFloat("Seed", isLeft ? Random::Range(0.f, 0.5f) : Random::Range(0.5f, 1.f));
}

void PassengerAnimations::GetHit(bool isLeft) {
    SetSeed(isLeft);
    if (Animator* a = animator.get()) a->SetTrigger("GetHit");
    StartCoroutine(WatchTryGetHit());
}

void PassengerAnimations::Block(bool isLeft) {
    SetSeed(isLeft);
    if (Animator* a = animator.get()) a->SetTrigger("Block");
    StartCoroutine(WatchTryGetHit());
}

void PassengerAnimations::Punch() {
    if (Animator* a = animator.get()) a->SetTrigger("Punch");
}

void PassengerAnimations::PlayStandUp(bool isFacingUp) {
    if (Animator* a = animator.get()) a->SetTrigger(isFacingUp ? "StandUpFromBack" : "StandUpFromFront");
}

void PassengerAnimations::AdditionalAttack() {
    if (Animator* a = animator.get()) a->SetTrigger("AdditionalAttack");
}

void PassengerAnimations::Drink() {
    if (Animator* a = animator.get()) a->SetTrigger("Drink");
}

// Two overlapping watches share the stored hash: the first to see the state change ends both.
Routine PassengerAnimations::WatchTryGetHit() {
    // The hash is read after this delay, so it belongs to the state reached 0.1 s after the
    // trigger, not the one playing when it was set.
    co_await WaitForSeconds(0.1f);
    _isPlayingTryGetHit = true;
    if (Animator* a = animator.get()) _tryGetHitHash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    WaitUntil changed([this] {
        Animator* a = animator.get();
        // A lost animator also ends the wait, otherwise the playing flag would stay set.
        return !a || _tryGetHitHash == -1 || a->GetCurrentAnimatorStateInfo(0).fullPathHash != _tryGetHitHash;
    });
    co_await changed;
    _tryGetHitHash = -1;
    _isPlayingTryGetHit = false;
}

void PassengerAnimations::FreezeForSeconds(float seconds) { StartCoroutine(Freeze(seconds)); }

Routine PassengerAnimations::Freeze(float seconds) {
    if (Animator* a = animator.get()) a->speed = 0.f;
    co_await WaitForSeconds(seconds);
    // The animator is fetched again because it may have gone during the wait.
    if (Animator* a = animator.get()) a->speed = 1.f;
}

}  // namespace Passengers
