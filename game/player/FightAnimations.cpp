/*
 * Animates the player's fists: they sway around their starting place, switch pictures and triggers
 * by action type, and flash when a blow is blocked or lands. Animation clips call back by event
 * name, and those calls are passed on as events for others to listen to. Blocked and hit flashes
 * share one material, one sway time and one running routine, so a generation number decides which
 * of them may clean up. Disabling the component ends any flash and puts the shared state back.
 */
#include "game/player/FightAnimations.h"

#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/geom/Material.h"
#include "engine/ui/Image.h"

namespace Player {

using namespace engine;

namespace {

// A critically damped step towards `target` from rest.
Vector3 SmoothStep(const Vector3& current, const Vector3& target, float smoothTime, float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = omega * change * dt;
    // The part of the gap left is (1 + x) * e. With smoothTime 0.2 and dt 0.1, x is 1 and e about
    // 0.37, so about 74% of the gap remains. No speed is carried between calls.
    Vector3 out = target + (change + temp) * e;
    // No overshoot past the target.
    if (glm::dot(target - current, out - target) > 0.f) out = target;
    return out;
}

}  // namespace

void FightAnimations::Awake() {
    if (Animator* a = animator.get()) {
        AnimationEventReceiver& r = AnimationEventReceiver::Of(a->gameObject());
        r.Register("OnImpact", this, &FightAnimations::OnImpact);
        r.Register("OnActionEnd", this, &FightAnimations::OnActionEnd);
        r.Register("OnAttackApproaching", this, &FightAnimations::OnAttackApproaching);
        r.Register("ResetIsSuccessful", this, &FightAnimations::ResetIsSuccessful);
    }
}

void FightAnimations::Start() {
    _initialPos = transform().localPosition();
    _swaySmoothTime = defaultSwaySmoothTime;
    _started = true;
    ChooseSwayTarget();
}

void FightAnimations::OnEnable() {
    _swaySmoothTime = defaultSwaySmoothTime;
    // Before Start has run, the starting position is not yet recorded, so a target chosen here
    // would be centred on the wrong place.
    if (_started) ChooseSwayTarget();
    _initialAppear = true;
}

void FightAnimations::OnDisable() {
    StopFlash();
    // Makes the number held by a waiting flash routine stale, so it could not clean up over a
    // later flash.
    ++_flashGeneration;
    _swaySmoothTime = defaultSwaySmoothTime;
    SetFlashValue(0.f);
    if (chargeMaterial) chargeMaterial->SetColor("_FlashColor", defaultFlashColor);
    TakeFlashMaterialOff();
    StopAllCoroutines();
}

void FightAnimations::ChooseSwayTarget() {
    // Measured from the starting position, not the current one, so the fists never wander off
    // however many targets are chosen.
    _swayTargetPos = _initialPos + Vector3(Random::Range(-swayAmount, swayAmount), Random::Range(-swayAmount, swayAmount), 0.f);
}

void FightAnimations::Update() {
    const Vector3 p = transform().localPosition();
    if (std::hypot(p.x - _swayTargetPos.x, p.y - _swayTargetPos.y) < updateSwayPosDistance) ChooseSwayTarget();
    transform().SetLocalPosition(SmoothStep(p, _swayTargetPos, _swaySmoothTime, Time::deltaTime));
}

// Switches the fists to an action's row in the table. Asking for the current type does nothing,
// except for the first request after enabling, which plays it anyway so that the guard can appear.
// If several rows share a type, the last one wins.
void FightAnimations::ChangeActionType(FightActionType type) {
    if (type == _currentFightActionType) {
        if (!_initialAppear) return;
        _initialAppear = false;
    } else {
        _initialAppear = false;
    }
    const FightAction* row = nullptr;
    for (const FightAction& a : fightActions)
        if (a.fightActionType == _currentFightActionType) row = &a;
    Animator* anim = animator.get();
    // Clears the old action's trigger in case the animator has not used it yet; it could otherwise
    // fire after the new one.
    if (anim && row) anim->ResetTrigger(row->animatorAppearTrigger);
    _currentFightActionType = type;
    row = nullptr;
    for (const FightAction& a : fightActions)
        if (a.fightActionType == type) row = &a;
    // A type without a row still becomes the current one, but pictures and trigger stay untouched.
    if (!row) return;
    if (Image* l = handLeft.get()) {
        l->sprite = row->leftSprite;
        l->SetNativeSize();
    }
    if (Image* r = handRight.get()) {
        r->sprite = row->rightSprite;
        r->SetNativeSize();
    }
    if (anim) anim->SetTrigger(row->animatorAppearTrigger);
}

void FightAnimations::OnImpact(int isLeft) {
    OnImpactShake.Raise(impactCameraShakeArgs);
    OnAnimationImpact.Raise(isLeft == 1);
}

void FightAnimations::OnAttackApproaching(int isLeft) { OnAttackAnimationApproaching.Raise(isLeft == 1); }

void FightAnimations::OnActionEnd() {
    // The guard is restored before listeners hear of the end, so an action started by a listener
    // is not overwritten.
    ChangeActionType(FightActionType::Default);
    OnActionAnimationEnd.Raise();
}

void FightAnimations::ResetIsSuccessful() { OnResetIsSuccessful.Raise(); }

void FightAnimations::SetFlashValue(float value) {
    if (!chargeMaterial) return;
    chargeMaterial->SetFloat("_FlashValue", value);
    // The UI draws a material by its main colour, so the flash tints the fists towards its colour.
    const Color flash = chargeMaterial->HasProperty("_FlashColor") ? chargeMaterial->GetColor("_FlashColor") : defaultFlashColor;
    const Color white = Color::white();
    // Blends from white to the flash colour. A red flash (1, 0, 0) at value 0.25 gives (1, 0.75,
    // 0.75), and value 0 gives plain white whatever the colour.
    chargeMaterial->SetColor(Color(white.r + (flash.r - white.r) * value, white.g + (flash.g - white.g) * value,
                                   white.b + (flash.b - white.b) * value, 1.f));
}

void FightAnimations::PutFlashMaterial(const Color& color) {
    if (!chargeMaterial) return;
    chargeMaterial->SetColor("_FlashColor", color);
    if (Image* l = handLeft.get()) l->material = chargeMaterial;
    if (Image* r = handRight.get()) r->material = chargeMaterial;
}

void FightAnimations::TakeFlashMaterialOff() {
    if (Image* l = handLeft.get()) l->material = nullptr;
    if (Image* r = handRight.get()) r->material = nullptr;
}

void FightAnimations::StopFlash() {
    if (_flashRoutine) StopCoroutine(_flashRoutine);
    _flashRoutine = {};
}

// Pulses the tint until the given time and leaves the last value standing; the routine that
// started it resets it.
Routine FightAnimations::Flash(float speed, double until) {
    _flashTimer = 0.f;
    while (Time::time < until) {
        _flashTimer += speed * Time::deltaTime;
        // A triangle wave: timer 0, 0.5, 1, 1.5, 2 gives 0, 0.5, 1, 0.5, 0. One pulse takes 2 /
        // speed seconds, so speed 4 means half a second.
        SetFlashValue(1.f - std::abs(std::fmod(_flashTimer, 2.f) - 1.f));
        co_await NextFrame();
    }
}

Routine FightAnimations::PlayBlockedAnimation() {
    OnBlockedShake.Raise(blockedCameraShakeArgs);
    StopFlash();
    PutFlashMaterial(defaultFlashColor);
    _swaySmoothTime = blockedSwaySmoothTime;
    const double until = Time::time + blockedAnimationDuration;
    // Each flash takes a new number and compares it after its wait. If a block takes 1 and a hit
    // follows with 2, the block wakes, sees 2 and leaves the hit's colour and sway alone.
    const int flash = ++_flashGeneration;
    _flashRoutine = StartCoroutine(Flash(blockedFlashSpeed, until));
    co_await WaitUntil([until] { return Time::time >= until; });
    // A newer flash took over and cleans up after itself.
    if (flash != _flashGeneration) co_return;
    StopFlash();
    _swaySmoothTime = defaultSwaySmoothTime;
    SetFlashValue(0.f);
    TakeFlashMaterialOff();
}

void FightAnimations::PlayGettingHitAnimation() {
    OnGetHitShake.Raise(getHitCameraShakeArgs);
    // Punches and failed actions are cut short by a hit, so their end is announced here instead of
    // waiting for the clip's own event. The guard and a block carry on.
    if (_currentFightActionType != FightActionType::Default && _currentFightActionType != FightActionType::Block) {
        ChangeActionType(FightActionType::Default);
        OnActionAnimationEnd.Raise();
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(PlayGettingHitHandsAnimation());
}

Routine FightAnimations::PlayGettingHitHandsAnimation() {
    StopFlash();
    PutFlashMaterial(damagedFlashColor);
    _swaySmoothTime = damagedSwaySmoothTime;
    const double until = Time::time + damagedAnimationDuration;
    const int flash = ++_flashGeneration;
    _flashRoutine = StartCoroutine(Flash(damagedFlashSpeed, until));
    co_await WaitUntil([until] { return Time::time >= until; });
    if (flash != _flashGeneration) co_return;
    SetFlashValue(0.f);
    StopFlash();
    _swaySmoothTime = defaultSwaySmoothTime;
    // The hit tinted the shared material with its own colour, so the default one is put back.
    if (chargeMaterial) chargeMaterial->SetColor("_FlashColor", defaultFlashColor);
    TakeFlashMaterialOff();
}

}  // namespace Player
