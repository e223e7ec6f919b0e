/*
 * Drives the rating prompt from opening to submission. The submit button appears by whichever
 * comes first, a chosen star or the delayed call, and both paths leave it shown. Rate() saves the
 * answer before it hands over to RateControl.
 */
#include "game/services/RatePanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/RateControl.h"

namespace Services {

void ratePanel::Open() {
    gameObject().SetActive(true);
    if (auto* a = Animator_.get()) a->Play("OpenRate");
    engine::Tweens::DelayedCall(
        3.f,
        [this] {
            if (auto* submit = submitButton.get(); submit && !submit->activeSelf()) submit->SetActive(true);
        },
        this, true);
}

void ratePanel::SelectStar(int x) {
    // With x = 2, indices 0 to 2 light up and 3 and 4 go dark. The index is cast to int so that a
    // negative x lights none instead of wrapping to a huge unsigned value.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* b = buttons[i].get();
        if (!b) continue;
        if (auto* image = b->GetComponent<engine::Image>())
            image->sprite = static_cast<int>(i) <= x ? selectedSprite : disabledSprite;
    }
    if (auto* submit = submitButton.get()) submit->SetActive(true);
}

void ratePanel::Rate() {
    engine::Prefs::SetInt(kHasRate, 1);
    engine::Prefs::Save();
    // The coroutine is started on the RateControl object because Close() deactivates this panel
    // right after.
    if (auto* rate = RateControl::Instance.get()) rate->StartCoroutine(rate->LaunchReview({}));
    Close();
}

void ratePanel::Close() {
    SetChangeShiftButtonsInteractable(true);
    gameObject().SetActive(false);
}

void ratePanel::SetChangeShiftButtonsInteractable(bool on) {
    if (auto* b = changeShiftButton.get()) b->SetInteractable(on);
    if (auto* b = closeShiftButton.get()) b->SetInteractable(on);
}

}  // namespace Services
