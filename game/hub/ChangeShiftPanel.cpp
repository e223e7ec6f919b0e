/*
 * Shows and hides the shift panel, plays its day animation and sound, and grants one press each
 * time ChangeNightShift arms it.
 */
#include "game/hub/ChangeShiftPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/frame/SoundController.h"

namespace Menus {

void ChangeShiftPanel::ChangeNightShift() {
    _armed = true;
    gameObject().SetActive(true);
}

void ChangeShiftPanel::ChangeDayShift() {
    if (auto* a = changeShiftImage.get()) a->Play("ShowShift");
    if (auto* s = Utils::soundController::Instance.get()) s->PlayTing();
}

void ChangeShiftPanel::DeactiveChangeShift() { gameObject().SetActive(false); }

// A press while the panel is hidden is refused without using up the armed one.
bool ChangeShiftPanel::TakePress() {
    if (!_armed || !gameObject().activeInHierarchy()) return false;
    _armed = false;
    return true;
}

}  // namespace Menus
