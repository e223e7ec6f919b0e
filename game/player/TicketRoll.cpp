/*
 * Keeps the count of tickets on the roll, shows it on a label and raises the taken event when the
 * player takes one. Input from the action or the E key goes through TryTakeTicket, which checks
 * pause, the interaction ban and the cursor before TakeTicket runs. Count changes arrive through
 * AddTickets, which also updates the game manager. The label is steady at zero or at the threshold
 * and above, and blinks in between when a low count is shown.
 */
#include "game/player/TicketRoll.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Label.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StaticUtils.h"
#include "game/player/HandController.h"

namespace Player {

void TicketRoll::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (sellableTicketsFactory) sellableTicketsFactory->SetTicketRoll(this);
    const int stored = Frame::GameManager::instance ? Frame::GameManager::instance->numOfTickets : 0;
    // A stored count of 0 is treated as nothing saved, so the roll starts from initialAmount.
    _amount = stored != 0 ? stored : initialAmount;
}

void TicketRoll::AddTickets(int n) {
    // Initialising late would overwrite the change with the stored or initial amount, so it has to
    // happen first.
    if (!_initialized) Initialize();
    // A change that would go below zero is refused whole: with 3 tickets, -5 leaves 3.
    if (_amount + n < 0) return;
    _amount += n;
    if (auto* gm = Frame::GameManager::instance.get()) gm->numOfTickets = _amount;
    RenderAmount();
    // An inactive roll updates just its number; OnEnable picks the colour or blink when it is
    // shown again.
    if (!gameObject().activeInHierarchy()) return;
    if (_amount >= fewTicketsAnimationThreshold) {
        StopBlink();
        ShowColor(defaultTicketsTMPColor);
    } else {
        StartBlink();
    }
}

void TicketRoll::TurnOnCollider() {
    if (auto* c = col.get()) c->SetEnabled(true);
}

void TicketRoll::TurnOffCollider() {
    if (auto* c = col.get()) c->SetEnabled(false);
}

void TicketRoll::SetInitialTicketsAmounts() {
    _amount = initialAmount;
    RenderAmount();
}

void TicketRoll::HandleMainInteraction(const engine::InputAction::CallbackContext& context) {
    if (context.performed()) TryTakeTicket();
}

void TicketRoll::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) TryTakeTicket();
}

// A take needs the hand cursor over the roll, so one press never takes from every takeable.
void TicketRoll::TryTakeTicket() {
    if (Menus::PauseMenu::IsPaused || _forbidInteraction) return;
    if (!IsHandPointerOver(handController.get(), gameObject(), takeablesMask, maxDistance)) return;
    TakeTicket();
}

// Taking does not lower the count itself. An empty roll shows the warning colour and raises no
// event.
void TicketRoll::TakeTicket() {
    if (_amount == 0) {
        StopBlink();
        ShowColor(fewTicketsTMPColor);
        return;
    }
    if (_amount < fewTicketsAnimationThreshold) StartBlink();
    OnTaken();
}

void TicketRoll::Start() {
    TakeableItem::Start();
    RenderAmount();
    if (mainInteraction) mainInteraction->performed.Add(this, &TicketRoll::HandleMainInteraction);
}

void TicketRoll::OnDestroy() {
    if (mainInteraction) mainInteraction->performed.Remove(this, &TicketRoll::HandleMainInteraction);
}

void TicketRoll::OnEnable() {
    if (_amount == 0) ShowColor(fewTicketsTMPColor);
    else if (_amount >= fewTicketsAnimationThreshold) ShowColor(defaultTicketsTMPColor);
    else StartBlink();
}

void TicketRoll::OnDisable() {
    // The blink is stopped before the colour is reset, since a running fade would write over it.
    StopBlink();
    ShowColor(defaultTicketsTMPColor);
    TakeableItem::OnDisable();
}

void TicketRoll::StartBlink() {
    // The stored handle allows one blink at a time, so repeated calls do not start competing
    // fades.
    if (_fewTicketsAnimation || !amountTMP) return;
    _fewTicketsAnimation = StartCoroutine(FewTicketsAnimation());
}

void TicketRoll::StopBlink() {
    StopCoroutine(_fewTicketsAnimation);
    _fewTicketsAnimation = {};
}

void TicketRoll::ShowColor(const engine::Color& c) {
    if (auto* l = amountTMP.get()) l->color = c;
}

void TicketRoll::RenderAmount() {
    if (auto* l = amountTMP.get()) l->SetText(engine::ToString(_amount));
}

// A tick of 0 would finish both halves without waiting; each turn then waits a frame so the
// loop cannot spin inside one frame.
engine::Routine TicketRoll::FewTicketsAnimation() {
    // One tick covers both fades: a duration of 1 s gives 0.5 s to the warning colour and 0.5 s
    // back.
    const float half = fewTicketsAnimationTickDuration * 0.5f;
    while (amountTMP) {
        co_await Utils::StaticUtils::ChangeTMPColor(amountTMP.get(), fewTicketsTMPColor, half);
        // The label may have gone during the first fade, so it is tested again before being used.
        if (!amountTMP) break;
        co_await Utils::StaticUtils::ChangeTMPColor(amountTMP.get(), defaultTicketsTMPColor, half);
        if (half <= 0.f) co_await engine::NextFrame();
    }
    // Clearing the handle lets StartBlink start a new routine after this one ends by itself.
    _fewTicketsAnimation = {};
}

}  // namespace Player
