/*
 * Shows the current day and shift on a banner, and resumes game time when the banner closes. Open
 * and ShowClose start the two animations, while Close hides the object.
 */
#include "game/player/StartShiftPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"

namespace Player {

void StartShiftPanel::Open() {
    gameObject().SetActive(true);
    if (auto* label = startShiftText.get()) {
        const auto* gm = Frame::GameManager::instance.get();
        // Without a game manager the banner reads "Day 0 - Morning".
        const int day = gm ? gm->currentDay : 0;
        const bool night = gm && gm->shift == Frame::shift::Night;
        label->SetText("Day " + engine::ToString(day) + (night ? " - Afternoon" : " - Morning"));
    }
    if (auto* a = animator.get()) a->Play("StartShiftPanel");
}

// Closing the banner must not start time behind the pause panel.
void StartShiftPanel::Close() {
    gameObject().SetActive(false);
    if (!Menus::PauseMenu::IsPaused) engine::Time::timeScale = 1.f;
}

// The object stays active here so that the animation can be seen.
void StartShiftPanel::ShowClose() {
    if (auto* a = animator.get()) a->Play("EndShiftPanel");
}

}  // namespace Player
