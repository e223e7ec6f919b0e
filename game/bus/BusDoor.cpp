/*
 * Keeps a door's open flag, its animator and its blocking colliders in step. Open and Close change
 * all three together, and the marks set from outside decide whether they may act. OpenTemporarily
 * opens through a coroutine that closes the door later, and Break closes it for good.
 */
#include "game/bus/BusDoor.h"

#include "engine/anim/Animator.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/physics/Collider.h"

namespace Bus::Doors {

void BusDoor::Start() {
    if (auto* a = animator.get()) a->SetInteger("IsRight", isRight ? 1 : 0);
    if (initialIsOpen)
        Open();
    else
        Close(false);
}

void BusDoor::SetColliders(bool enabled) {
    for (auto& c : colliders)
        if (auto* col = c.get()) col->SetEnabled(enabled);
}

void BusDoor::Open() {
    if (_cantBeOpened || _isBroken || _isOpen) return;
    _isOpen = true;
    if (auto* a = animator.get()) a->SetBool("IsOpen", true);
    SetColliders(false);
}

void BusDoor::Close(bool throughRestrictions) {
    // An ordinary close is refused at a stop, while the sensor holds the door, or when it is shut
    // already; a forced one skips all three checks.
    if (!throughRestrictions && (!_isOpen || _atBusStop || _openedBySensor)) return;
    _isOpen = false;
    if (auto* a = animator.get()) a->SetBool("IsOpen", false);
    SetColliders(true);
    // Any close ends a pending timed one, so it cannot shut a door that was opened again
    // meanwhile.
    if (_waitUntilCloseRoutine) {
        StopCoroutine(_waitUntilCloseRoutine);
        _waitUntilCloseRoutine = {};
    }
}

void BusDoor::PlayAnimation() {
    if (auto* a = animator.get()) a->SetBool("IsOpen", _isOpen);
}

void BusDoor::OpenTemporarily(float time) {
    _waitUntilCloseRoutine = StartCoroutine(OpenAndCloseAfterTime(time));
    PlayAnimation();
}

engine::Routine BusDoor::OpenAndCloseAfterTime(float time) {
    if (_cantBeOpened) co_return;
    Open();
    co_await engine::WaitForSeconds(time);
    // Forget the routine before closing, so the close does not stop the routine it runs in.
    _waitUntilCloseRoutine = {};
    Close(false);
}

void BusDoor::Break() {
    Close(true);
    // Open tests both marks, so lifting _cantBeOpened later still does not open a broken door.
    _isBroken = true;
    _cantBeOpened = true;
    for (auto& r : meshRenderer)
        if (auto* renderer = r.get())
            if (auto m = renderer->material()) m->SetColor(engine::Color(1.f, 0.f, 0.f, 1.f));
}

}  // namespace Bus::Doors
