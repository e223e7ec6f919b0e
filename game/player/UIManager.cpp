/*
 * Shows and hides the HUD's elements by switching their game objects on and off, and opens a panel
 * through its component when it carries one, else by the same switch. Awake publishes the object
 * under two static references, its own and that of IUIManager, and OnDestroy withdraws them.
 * Several panel methods also play a click, pause or resume through the pause menu, or work on the
 * money held in GameManager. References are tested before use, so an unset one makes its step do
 * nothing.
 */
#include "game/player/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenStick.h"
#include "game/frame/GameManager.h"
#include "game/frame/IAdsManager.h"
#include "game/frame/IGameEndMenu.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/player/DialogueController.h"
#include "game/player/IDayPanels.h"
#include "game/player/LegAttack.h"
#include "game/player/MoneyManager.h"
#include "game/player/StartShiftPanel.h"
#include "game/services/RatePanel.h"

namespace Player {

namespace {
// The component's object is switched, not the component, so its children appear and vanish with
// it.
template <class T>
void SetShown(const engine::Ref<T>& r, bool on) {
    if (auto* c = r.get()) c->gameObject().SetActive(on);
}
void SetShown(const engine::Ref<engine::Transform>& r, bool on) {
    if (auto* t = r.get()) t->gameObject().SetActive(on);
}
void Click() {
    if (auto* s = Utils::soundController::Instance.get()) s->PlayClickButton();
}
// The fallback for a HUD whose pauseMenu is unset: it searches the scene, inactive objects
// included, for a menu to resume.
void Resume() {
    if (auto* pm = engine::FindObjectOfType<Menus::PauseMenu>(true)) pm->ResumeGame();
}
// A panel opened and closed through its component, or simply shown and hidden.
void OpenPanel(const engine::Ref<engine::GameObject>& r) {
    engine::GameObject* go = r.get();
    if (!go) return;
    if (auto* p = go->GetComponent<IHudPanel>()) p->Open();
    else go->SetActive(true);
}
// Mirrors OpenPanel, so a panel opened through IHudPanel is closed through it as well.
void ClosePanel(const engine::Ref<engine::GameObject>& r) {
    engine::GameObject* go = r.get();
    if (!go) return;
    if (auto* p = go->GetComponent<IHudPanel>()) p->Close();
    else go->SetActive(false);
}
}  // namespace

void UIManager::Awake() {
    instance = this;
    IUIManager::instance = static_cast<IUIManager*>(this);
}

void UIManager::OnDestroy() {
    // The pulse loops without end, so it has to be stopped before the HUD goes.
    popTween.Kill(false);
    // Each reference is cleared only while it still points here: if another HUD has awoken in the
    // meantime, its registration must survive this one's end.
    if (instance.get() == this) instance.reset();
    if (IUIManager::instance.get() == static_cast<IUIManager*>(this)) IUIManager::instance.reset();
}

void UIManager::Start() {
    if (auto* label = dayText.get())
        if (auto* gm = Frame::GameManager::instance.get()) label->SetText(engine::ToString(gm->currentDay));
}

void UIManager::ShowInteractButton() {
    SetShown(interactButton, true);
    const auto* gm = Frame::GameManager::instance.get();
    bool kick = true;
    // In the tutorial the kick button waits for a LegAttack that can attack; outside it, or
    // without a GameManager, it comes with the interact button. A refused kick leaves the button
    // as it was, since nothing here hides it.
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
void UIManager::ShowJoytick() { SetShown(joystick, true); }
void UIManager::HideJoytick() { SetShown(joystick, false); }
void UIManager::ShowTakeCashButton() { SetShown(takeCashButton, true); }
void UIManager::HideTakeCashButton() { SetShown(takeCashButton, false); }
void UIManager::ShowGiveCashButton() { SetShown(giveCashButton, true); }
void UIManager::HideGiveCashButton() { SetShown(giveCashButton, false); }
void UIManager::ShowTakeCardButton() { SetShown(takeCardButton, true); }
void UIManager::HideTakeCardButton() { SetShown(takeCardButton, false); }
// Unlike the other Show methods this one goes through the dialogue controller, so without one the
// swipe button stays as it was.
void UIManager::ShowSwipeCardButton() {
    if (auto* d = dialogueController.get()) d->ShowSwipeCard();
}
void UIManager::HideSwipeCardButton() { SetShown(SwipeCardButton, false); }
void UIManager::CheckTravellPassButton() { SetShown(checkTravelPass, true); }
void UIManager::HideTravellPassButton() { SetShown(checkTravelPass, false); }

void UIManager::ShowCheckTravellPass() {
    // Made unpressable before they are shown, so that they never appear ready to take a tap.
    for (auto* b : {deniedTravelPass.get(), AcceptTravelPass.get()})
        if (b) b->SetInteractable(false);
    Click();
    HideTravellPassButton();
    SetShown(deniedTravelPass, true);
    SetShown(AcceptTravelPass, true);
    // A pause against a tap that lands on the new buttons before the pass is seen.
    engine::Tweens::DelayedCall(
        1.f,
        [this] {
            for (auto* b : {deniedTravelPass.get(), AcceptTravelPass.get()})
                if (b) b->SetInteractable(true);
        },
        this, true);
}

void UIManager::HideCheckTravellPass() {
    Click();
    SetShown(deniedTravelPass, false);
    SetShown(AcceptTravelPass, false);
}

void UIManager::HideAllUI() {
    if (auto* icon = interactImage.get()) icon->gameObject().SetActive(false);
    // The list can hold Button pointers only, which is why the icon and the joystick are hidden
    // outside the loop.
    for (auto* b : {interactButton.get(), grabButton.get(), kickButton.get(), takeCashButton.get(), giveCashButton.get(),
                    checkTravelPass.get(), deniedTravelPass.get(), AcceptTravelPass.get(), takeCardButton.get(),
                    SwipeCardButton.get()})
        if (b) b->gameObject().SetActive(false);
    HideJoytick();
}

void UIManager::ShowUIMove() { SetShown(moveUI, true); }
void UIManager::HideUIMove() { SetShown(moveUI, false); }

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

// Copies a local position, so the indicator and its two markers need parents with the same frame
// for the places to match.
void UIManager::ChangeMoneyIndicatorForChange() {
    if (auto* m = moneyIndicator.get())
        if (auto* p = moneyIndicatorChangePos.get()) m->SetLocalPosition(p->localPosition());
}

void UIManager::ChangeMoneyIndicatorForOrigin() {
    if (auto* m = moneyIndicator.get())
        if (auto* p = moneyIndicatorOriginPos.get()) m->SetLocalPosition(p->localPosition());
}

void UIManager::OpenStartShift() {
    if (auto* p = startShiftPanel.get()) p->Open();
}

void UIManager::CloseStartShift() {
    if (auto* p = startShiftPanel.get()) p->Close();
}

void UIManager::OpenMoreMoneyPanel() {
    Click();
    if (auto* pm = pauseMenu.get()) pm->PauseGame(false);
    OpenPanel(moreMoneyPanel);
}

void UIManager::OpenChangeShiftPanel() {
    engine::GameObject* go = changeShiftPanel.get();
    if (!go) return;
    if (auto* p = go->GetComponent<IChangeShiftPanel>()) p->ChangeNightShift();
    else go->SetActive(true);
}

// An active phrase object is the sign that a dialogue is on screen; without it there is nothing to
// cancel.
void UIManager::CancelRunningDialogue() {
    if (auto* d = dialogueController.get())
        if (auto* phrase = d->phraseObject.get(); phrase && phrase->activeInHierarchy()) d->CancelInteractionFromUIButton();
}

void UIManager::CloseChangeShiftPanel() {
    auto* gm = Frame::GameManager::instance.get();
    if (!gm) return;
    // With a total of 100 and a day of 25 the total becomes 125 and is saved. With a day of -10 it
    // stays 100, without sound or save. A day of exactly 0 still plays the sound and saves.
    if (gm->dayMoney >= 0.f) {
        gm->totalMoney += gm->dayMoney;
        if (auto* s = Utils::soundController::Instance.get()) s->PlayAddMoney();
        gm->SaveTotalMoney();
    }
    if (engine::GameObject* go = changeShiftPanel.get())
        if (auto* p = go->GetComponent<IChangeShiftPanel>()) p->ChangeDayShift();
    if (auto* money = gm->moneyManager.get()) money->RenderAmount();
}

void UIManager::OpenShopPanel() {
    // The ad is asked for without a callback, so the steps below do not wait for it.
    Services::ShowForceAds(Services::AddButton::endDay);
    Click();
    if (engine::GameObject* go = gameEndMenu.get()) {
        if (auto* menu = go->GetComponent<Menus::IGameEndMenu>()) menu->CloseGameEndPanel();
        else go->SetActive(false);
    }
    OpenPanel(shopPanel);
    const auto* gm = Frame::GameManager::instance.get();
    // The total is compared with exactly 0, so even 0.5 left keeps the more-money panel away.
    if (gm && gm->totalMoney == 0.f) engine::Tweens::DelayedCall(2.f, [this] { OpenMoreMoneyPanel(); }, this, true);
}

void UIManager::CloseShopPanel() {
    if (auto* gm = Frame::GameManager::instance.get()) gm->SaveTotalTicket();
    ClosePanel(shopPanel);
}

void UIManager::CloseShopPanelViaButton() {
    const auto* gm = Frame::GameManager::instance.get();
    if (gm && gm->isTutorial) return CloseShopPanel();
    // The ad may end after the HUD has been destroyed, so the callback keeps a Ref and asks it
    // again instead of holding a bare pointer.
    engine::Ref<UIManager> self(this);
    Services::ShowForceAds(Services::AddButton::afterShop, [self] {
        if (auto* hud = self.get()) hud->CloseShopPanel();
    });
}

void UIManager::CloseMoreMoneyPanel() {
    Services::ShowForceAds(Services::AddButton::closePopup);
    Click();
    // Undoes the pause that OpenMoreMoneyPanel made.
    if (auto* pm = pauseMenu.get()) pm->ResumeGame();
    else Resume();
    ClosePanel(moreMoneyPanel);
}

void UIManager::OpenRatePanel() {
    engine::GameObject* go = ratePanel.get();
    if (!go) return;
    if (auto* panel = go->GetComponent<Services::ratePanel>()) panel->Open();
    else go->SetActive(true);
}

void UIManager::SetChangeShiftButtonsInteractable(bool on) {
    if (engine::GameObject* go = ratePanel.get())
        if (auto* panel = go->GetComponent<Services::ratePanel>()) panel->SetChangeShiftButtonsInteractable(on);
}

void UIManager::CloseRatePanel() {
    engine::GameObject* go = ratePanel.get();
    if (!go) return;
    if (auto* panel = go->GetComponent<Services::ratePanel>()) panel->Close();
    else go->SetActive(false);
}

void UIManager::OpenMoreTicketPanel() { OpenPanel(moreTicketPanel); }

void UIManager::CloseMoreTicketPanel() {
    if (auto* pm = pauseMenu.get()) pm->ResumeGame();
    else Resume();
    ClosePanel(moreTicketPanel);
}

void UIManager::ClosePausePanel() {
    Click();
    if (auto* pm = pauseMenu.get()) pm->ResumeGame();
    else Resume();
}

void UIManager::PopingButton(engine::Transform* button) {
    // One button pulses at a time: while the tween is active, a request for another button changes
    // nothing until DisablePopingButton has run.
    if (popTween.IsActive() || !button) return;
    popButton = button;
    // The scale grows to 1.2 in 0.5 s and returns in the next 0.5 s, so one pulse takes a second.
    popTween = engine::Tweens::Scale(button, 1.2f, 0.5f)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetEase(engine::Ease::InOutSine);
}

void UIManager::DisablePopingButton() {
    if (!popTween.IsActive()) return;
    popTween.Kill(false);
    popTween = engine::Tween();
    // The kill leaves the scale where the pulse stood, for instance at 1.13, so it is set to 1,
    // the size a pulsing button is taken to have.
    if (auto* b = popButton.get()) b->SetLocalScale(engine::Vector3(1.f));
    popButton.reset();
}

}  // namespace Player
