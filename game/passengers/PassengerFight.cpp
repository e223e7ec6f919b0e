/*
 * Keeps a passenger's health, aggressiveness and fight flags in step with its animation, material
 * and sound. Start links it to the outside: the punch clip's event leads to HandleAttack, and
 * hits, thefts and handing over money or goods raise the aggressiveness. In a fight, StartPunch
 * only begins the clip and the blow counts when the event arrives, while TryBlockAttack sets a
 * flag that the next TryTakeDamage uses up. A knockout ends the fight stage before the body is
 * thrown. Controllers that are not set are skipped, and the values still change.
 */
#include "game/passengers/PassengerFight.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerAnimations.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/passengers/PassengerSounds.h"

namespace Passengers {

using namespace engine;

bool PassengerFight::PassengerWonFight() const {
    Passenger* p = regularController.get();
    return p && p->HasWonFight();
}

bool PassengerFight::PassengerCantBeAggressive() const {
    Passenger* p = regularController.get();
    return p && p->CantBeAggressive();
}

void PassengerFight::Start() {
    _health = _maxHealth;
    // The punch clip lands the blow at its impact frame.
    if (PassengerAnimations* anims = animationsController.get())
        if (Animator* a = anims->animator.get())
            if (!AnimationEventReceiver::Of(a->gameObject()).Has("HandleAttack"))
                AnimationEventReceiver::Of(a->gameObject()).Register("HandleAttack", this, &PassengerFight::HandleAttack);
    if (PassengerAI* ai = aiController.get()) {
        ai->OnGettingHit.Add(this, &PassengerFight::IncrementAggressiveness);
        ai->OnValuablePickupableTake.Add(this, &PassengerFight::HandleValuableTaken);
        ai->OnGettingHit.Add(this, &PassengerFight::HandleHitInFight);
    }
    if (Passenger* p = regularController.get()) p->OnEndHanding.Add(this, &PassengerFight::IncrementAggressiveness);
    // Covers aggressiveness that already meets the threshold at the start, as 0 does with a
    // threshold of 0.
    if (_aggressiveness >= _aggressivenessThreshold) _readyToFight = true;
}

void PassengerFight::HandleHitInFight() {
    if (_inFight) StopFightingStage();
}

void PassengerFight::StartFightingStage() {
    // Set before the event, so subscribers already see the passenger as fighting.
    _inFight = true;
    if (PassengerAnimations* a = animationsController.get()) a->StartFighting();
    OnStartFight.Raise();
}

void PassengerFight::StopFightingStage() {
    _inFight = false;
    if (PassengerAnimations* a = animationsController.get()) a->StopFighting();
    // Whoever listens to these two events has to subscribe again for each fight.
    OnAttack.Clear();
    OnTakeDamage.Clear();
}

void PassengerFight::TryBlockAttack(bool isLeft) {
    _isBlocking = true;
    if (PassengerAnimations* a = animationsController.get()) a->Block(isLeft);
    if (PassengerMaterial* m = materialController.get()) m->StartCoroutine(m->ChangeSmoothnessOnBlock());
    if (PassengerSounds* s = soundsController.get()) s->PlayBlockSound();
}

void PassengerFight::TryTakeDamage(int damage, bool isLeft) {
    _tookDamage = true;
    _isPunching = false;
    if (PassengerAnimations* a = animationsController.get()) a->FreezeForSeconds(getHitStunTime);
    // A block absorbs one blow whole: no health is lost and OnTakeDamage stays silent, though the
    // freeze and the took-damage flag have already been applied.
    if (_isBlocking) {
        _isBlocking = false;
        return;
    }
    _health -= damage;
    // Health is not held at zero: 2 left and a blow of 3 report -1. The event must come before the
    // knockout below, which clears its subscribers.
    OnTakeDamage.Raise(_health);
    if (PassengerAnimations* a = animationsController.get()) a->GetHit(isLeft);
    if (PassengerMaterial* m = materialController.get()) m->StartCoroutine(m->ChangeColorOnGetHit());
    if (PassengerSounds* s = soundsController.get()) s->PlayGetHitFightSound();
    if (_health > 0) return;
    _lostFight = true;
    _isKnockedOut = true;
    // Both defeat flags are set by now, while the fight stage is still on.
    OnKnockedOut.Raise();
    StopFightingStage();
    if (PassengerAI* ai = aiController.get())
        ai->HandleGettingHit(-transform().forward() * deathFlyOutPower, 0.5f, ForceMode::Impulse);
    if (PassengerMaterial* m = materialController.get()) m->UnsetXrayMaterial(true);
}

void PassengerFight::StartPunch() {
    if (!_canPunch) return;
    // Stays true until the clip's event arrives or a blow lands on the passenger.
    _isPunching = true;
    if (PassengerAnimations* a = animationsController.get()) a->Punch();
}

void PassengerFight::HandleAttack() {
    // Cleared before the event, so subscribers no longer see a punch under way.
    _isPunching = false;
    OnAttack.Raise();
    if (PassengerSounds* s = soundsController.get()) s->PlayPunchSound();
}

void PassengerFight::IncrementAggressiveness() {
    if (PassengerCantBeAggressive() || PassengerWonFight()) return;
    // With a step of 2 and a threshold of 5, the third provocation reaches 6 and makes the
    // passenger ready.
    _aggressiveness += aggressivenessIncrement;
    if (_aggressiveness >= _aggressivenessThreshold) _readyToFight = true;
}

void PassengerFight::SetAggressive() {
    if (PassengerWonFight()) return;
    _readyToFight = true;
    // Raises the value to the threshold, so it agrees with the flag.
    _aggressiveness = _aggressivenessThreshold;
}

// Sets the flag alone and leaves the aggressiveness as it was.
void PassengerFight::SetReadyToFight() {
    if (!PassengerWonFight()) _readyToFight = true;
}

}  // namespace Passengers
