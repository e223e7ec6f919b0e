/*
 * Runs the card terminal's scan and lets the player take it by button or input action. A scan
 * turns the terminal, then slides the card, then calls the caller's action; both routes to taking
 * it stop while the game is paused.
 */
#include "game/player/POS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/player/HandController.h"

namespace Player {

void POS::RotateForScan(std::function<void()> action) {
    // A repeated call restarts the scan from the original angle instead of running two at once.
    scanTween_.Kill();
    cardTween_.Kill();
    if (auto* c = card.get()) c->gameObject().SetActive(false);
    ReturnOriginAngle();
    scanTween_ = engine::Tweens::LocalRotate(&transform(), scanRotation, 1.f).SetUpdate(false).SetTarget(this);
    scanTween_.OnComplete([this, action = std::move(action)]() mutable {
        engine::Transform* c = card.get();
        if (c) {
            c->SetLocalPosition(cardOriginPos);
            c->gameObject().SetActive(true);
        }
        if (auto* s = Utils::soundController::Instance.get()) s->PlayCardWipe();
        // Without a card the action follows the one-second turn directly; with one it waits for
        // the slide too, about two seconds in all.
        if (!c) {
            if (action) action();
            return;
        }
        cardTween_ = engine::Tweens::LocalMove(c, cardScanPos, 1.f).SetUpdate(false).SetTarget(this);
        cardTween_.OnComplete([this, action = std::move(action)] {
            if (auto* cc = card.get()) cc->gameObject().SetActive(false);
            if (action) action();
        });
    });
}

void POS::ReturnOriginAngle() { transform().SetLocalRotation(engine::Quat::Euler(originRotation)); }

void POS::InteractViaButton() {
    // Needs no hand cursor over the item, unlike HandleMainInteraction.
    if (Menus::PauseMenu::IsPaused) return;
    OnTaken();
}

void POS::TurnOnCollider() {
    if (auto* c = col.get()) c->SetEnabled(true);
}

void POS::TurnOffCollider() {
    if (auto* c = col.get()) c->SetEnabled(false);
    // Also undoes the turn left by a scan.
    ReturnOriginAngle();
}

void POS::Start() {
    TakeableItem::Start();
    if (mainInteraction) mainInteraction->performed.Add(this, &POS::HandleMainInteraction);
}

void POS::OnDestroy() {
    // The tween callbacks capture this, so they must not outlive the object.
    scanTween_.Kill();
    cardTween_.Kill();
    if (mainInteraction) mainInteraction->performed.Remove(this, &POS::HandleMainInteraction);
}

// Taken only with the hand cursor over it, so one press takes from one takeable.
void POS::HandleMainInteraction(const engine::InputAction::CallbackContext& context) {
    if (!context.performed() || Menus::PauseMenu::IsPaused) return;
    if (!IsHandPointerOver(handController.get(), gameObject(), takeablesMask, maxDistance)) return;
    OnTaken();
}

}  // namespace Player
