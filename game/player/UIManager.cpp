#include "game/player/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/player/LegAttack.h"

namespace Player {

namespace {
template <class T>
void SetShown(const engine::Ref<T>& r, bool on) {
    if (auto* c = r.get()) c->gameObject().SetActive(on);
}
}  // namespace

void UIManager::Awake() { instance = this; }

void UIManager::Start() {
    if (auto* label = dayText.get())
        if (auto* gm = Frame::GameManager::instance.get()) label->SetText(engine::ToString(gm->currentDay));
}

void UIManager::ShowInteractButton() {
    SetShown(interactButton, true);
    const auto* gm = Frame::GameManager::instance.get();
    bool kick = true;
    if (gm && gm->isTutorial) {
        const auto* leg = engine::FindObjectOfType<LegAttack>(true);
        kick = leg && leg->CanAttack();
    }
    if (kick) SetShown(kickButton, true);
}

void UIManager::HideInteractButton() {
    SetShown(interactButton, false);
    SetShown(kickButton, false);
}

void UIManager::ShowGrabButton() { SetShown(grabButton, true); }
void UIManager::HideGrabButton() { SetShown(grabButton, false); }

void UIManager::ShowDailyUI() {
    SetShown(rewardButton, true);
    SetShown(optionButton, true);
    SetShown(dayImage, true);
}

void UIManager::HideDailyUI() {
    SetShown(rewardButton, false);
    SetShown(optionButton, false);
    SetShown(dayImage, false);
}

void UIManager::ChangeMoneyIndicatorForChange() {
    if (auto* m = moneyIndicator.get())
        if (auto* p = moneyIndicatorChangePos.get()) m->SetLocalPosition(p->localPosition());
}

void UIManager::ChangeMoneyIndicatorForOrigin() {
    if (auto* m = moneyIndicator.get())
        if (auto* p = moneyIndicatorOriginPos.get()) m->SetLocalPosition(p->localPosition());
}

}  // namespace Player
