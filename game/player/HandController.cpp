/*
 * Moves an on-screen cursor by pointer axes or by finger and tracks what it holds. Update moves
 * the cursor, and the Add methods set a holding flag, fill the matching picture and raise an
 * event. They do not check the CanHold rules, so callers ask first. The end of the main
 * interaction leads to ReleaseToDialogue, which passes the held things to the shop or the
 * dialogue. A touch takes the same route, because FollowTouch presses and lifts an on-screen
 * control. Enabling centres the cursor; disabling empties the hand and gives back the look and the
 * joystick.
 */
#include "game/player/HandController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Touchscreen.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/frame/Button3D.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/player/CameraDragZone.h"
#include "game/player/DialogueController.h"
#include "game/player/IShopController.h"
#include "game/player/OnScreenActionButton.h"
#include "game/player/UIManager.h"

namespace Player {

namespace {

// Does nothing for an unset or destroyed reference, like the helpers below, so a scene may leave
// out pictures it does not use.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

void Bounce(const engine::Ref<engine::Animator>& a) {
    if (auto* an = a.get()) an->SetTrigger("Bounce");
}

void Write(const engine::Ref<engine::Label>& l, const std::string& text) {
    if (auto* label = l.get()) label->SetText(text);
}

// No photo at all leaves a blank frame.
void SetPhoto(const engine::Ref<engine::Image>& i, const std::string& sprite) {
    auto* image = i.get();
    if (!image) return;
    image->sprite = sprite;
    image->color = engine::Color::white();
}

void ShowImage(const engine::Ref<engine::Image>& i, bool on) {
    if (auto* image = i.get()) image->SetEnabled(on);
}

Utils::soundController* Sounds() { return Utils::soundController::Instance.get(); }

}  // namespace

// The first hit that has both an object and a graphic decides the answer, and hits below it are
// not looked at. A label lying over a button therefore counts as the button only if it is the
// button's child, since the search goes up through the parents.
bool OnHudControl(const engine::Vector2& at) {
    auto* events = engine::EventSystem::current();
    if (!events) return false;
    // The top-most UI element takes the press.
    for (const auto& hit : events->RaycastAll(at)) {
        engine::GameObject* go = hit.gameObject.get();
        if (!go || !hit.graphic) continue;
        return go->GetComponentInParent<engine::Selectable>() || go->GetComponentInParent<engine::OnScreenStick>() ||
               go->GetComponentInParent<engine::OnScreenButton>() || go->GetComponentInParent<OnScreenActionButton>();
    }
    return false;
}

void HandController::Start() {
    // The subscription lasts from Start to OnDestroy, not just while enabled, so releases can
    // arrive while the cursor is off. ReleaseToDialogue filters those out.
    if (mainInteraction) mainInteraction->canceled.Add(this, &HandController::HandleMainInteraction);
}

void HandController::OnDestroy() {
    if (mainInteraction) mainInteraction->canceled.Remove(this, &HandController::HandleMainInteraction);
}

void HandController::OnEnable() {
    position = engine::Vector2(static_cast<float>(engine::Screen::width() / 2),
                               static_cast<float>(engine::Screen::height() / 2));
    // The mouse pointer starts where the cursor does, so the two move as one and the HUD's
    // buttons are pressed where the cursor is seen.
    engine::Cursor::WarpTo(position);
    touchFinger_ = -1;
    Show(cursorImage, true);
    Place();
}

void HandController::OnDisable() {
    Show(cursorImage, false);
    ClearHand();
    HideTravelPass();
    HideMagnifyingGlass();
    // Without this the control would stay pressed after the finger is forgotten, since FollowTouch
    // no longer runs to lift it.
    if (touchFinger_ >= 0) engine::InputFeed::SetOnScreenControl(touchPressControl, 0.f);
    touchFinger_ = -1;
    if (auto* zone = lookZone.get()) zone->canRotate = true;
    if (auto* hud = UIManager::instance.get()) hud->ShowJoytick();
}

void HandController::Update() {
    if (Menus::PauseMenu::IsPaused) return;
    FollowTouch();
    // Axis motion is left out while a finger holds the cursor, otherwise it would be added on top
    // of the finger's position.
    if (touchFinger_ < 0)
        position += engine::Vector2(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")) * handSensitivity;
    ClampToScreen();
    Place();
}

// A finger on the screen (not on a HUD control) carries the cursor; its press and lift are the
// main interaction's, so taking and dropping work by drag.
void HandController::FollowTouch() {
    auto* screen = engine::Touchscreen::current();
    if (!screen) return;
    if (touchFinger_ >= 0) {
        const engine::Touch* t = screen->FindTouch(touchFinger_);
        // The finger can vanish without its last phase being seen here, for example when it lifts
        // during a pause, while Update returns early. The control is then lifted on the next run,
        // with the cursor left at its last known place.
        if (!t) {
            touchFinger_ = -1;
            engine::InputFeed::SetOnScreenControl(touchPressControl, 0.f);
            return;
        }
        // The position is taken before the control is lifted, so the release happens where the
        // finger left the screen.
        position = t->position;
        if (t->phase == engine::TouchPhase::Ended || t->phase == engine::TouchPhase::Canceled) {
            touchFinger_ = -1;
            engine::InputFeed::SetOnScreenControl(touchPressControl, 0.f);
        }
        return;
    }
    for (const engine::Touch& t : screen->touches()) {
        // A finger can take the cursor only in the frame it lands. One that starts on a HUD
        // control and slides off it never does, and once a finger is taken, others are ignored
        // until it lifts.
        if (t.phase != engine::TouchPhase::Began || OnHudControl(t.position)) continue;
        touchFinger_ = t.fingerId;
        position = t.position;
        engine::InputFeed::SetOnScreenControl(touchPressControl, 1.f);
        return;
    }
}

void HandController::SetPosition(const engine::Vector2& at) {
    position = at;
    ClampToScreen();
    Place();
}

void HandController::ClampToScreen() {
    position.x = std::clamp(position.x, 0.f, static_cast<float>(engine::Screen::width()));
    position.y = std::clamp(position.y, 0.f, static_cast<float>(engine::Screen::height()));
}

void HandController::Place() {
    if (auto* t = handObject.get()) t->SetPosition(engine::Vector3(position.x, position.y, 0.f));
}

engine::Routine HandController::SetCursorPositionSmoothly(engine::Vector2 target, float duration) {
    const engine::Vector2 from = position;
    float elapsed = 0.f;
    while (elapsed < duration) {
        // Each step is computed from the fixed start, so pointer motion made during the blend is
        // overwritten. Going from x 100 to 300 over 0.5 s, at 0.1 s k is 0.2 and x is 140. A
        // duration of zero or less skips the loop and lands on the target at once.
        elapsed += engine::Time::deltaTime;
        const float k = std::clamp(duration > 0.f ? elapsed / duration : 1.f, 0.f, 1.f);
        position = from + (target - from) * k;
        ClampToScreen();
        Place();
        co_await engine::WaitForEndOfFrame{};
    }
    position = target;
    Place();
}

void HandController::AddCashToHand(const BillList& bills) {
    OnAddCashToHand.Raise();
    if (auto* s = Sounds()) s->PlayTakeCash();
    // New bills join those already held, and the label shows the total of the whole hand, not of
    // the added bills.
    handBills.insert(handBills.end(), bills.begin(), bills.end());
    Show(billsObj, true);
    Write(billsValueTMP, std::to_string(TotalOf(handBills)));
    Bounce(billsAnimator);
    // Each add resets this mark, so a caller that wants it set must call SetIsCashFromPassenger
    // afterwards.
    isCashFromPassenger = false;
    holdingCash = true;
}

void HandController::AddTicketToHand() {
    OnAddTicketsToHand.Raise();
    Show(ticketsObj, true);
    Write(ticketsValueTMP, "1");
    Bounce(ticketsAnimator);
    holdingTicket = true;
}

void HandController::AddPOSToHand() {
    OnAddPOSToHand.Raise();
    holdingPOS = true;
    ShowImage(posImage, true);
    Bounce(posAnimator);
}

void HandController::AddTravelPassToHand(const std::string& fullName, const std::string& dateOfBirth,
                                         const std::string& photo, const std::string& expireDate,
                                         const engine::LocalizedString& sex, const engine::LocalizedString& ageGroup,
                                         const engine::LocalizedString& passengerType) {
    OnAddTravelPassToHand.Raise();
    if (auto* s = Sounds()) s->PlayCheckTravelPass();
    holdingTravelPass = true;
    // Without a dialogue the regular layout is used. The three Show calls below switch the other
    // two layouts off, so a pass shown earlier in another layout does not stay on screen.
    const TravelPassLayout layout = dialogueController ? dialogueController->PassLayout() : TravelPassLayout::Regular;
    Show(travelPassObj, layout == TravelPassLayout::Regular);
    Show(travelPassExtendedObj, layout == TravelPassLayout::Extended);
    Show(travelPassSpaceObj, layout == TravelPassLayout::Space);
    switch (layout) {
        case TravelPassLayout::Regular:
            Write(travelPassNameTMP, fullName);
            Write(travelPassDobTMP, dateOfBirth);
            SetPhoto(travelPassPhotoImage, photo);
            Write(travelPassExpTMP, expireDate);
            break;
        case TravelPassLayout::Extended:
            Write(travelPassExtendedNameTMP, fullName);
            Write(travelPassExtendedDobTMP, dateOfBirth);
            SetPhoto(travelPassExtendedPhotoImage, photo);
            Write(travelPassExtendedExpTMP, expireDate);
            // The text is resolved once, here; a later change of language does not reach a pass
            // already shown.
            Write(travelPassExtendedSexLocalizeEvent, sex.GetLocalizedString());
            Write(travelPassExtendedAgeGroupLocalizeEvent, ageGroup.GetLocalizedString());
            break;
        case TravelPassLayout::Space:
            Write(travelPassSpaceNameTMP, fullName);
            Write(travelPassSpaceDobTMP, dateOfBirth);
            SetPhoto(travelPassSpacePhotoImage, photo);
            Write(travelPassSpaceExpTMP, expireDate);
            Write(travelPassSpacePassengerTyoeLocalizeEvent, passengerType.GetLocalizedString());
            break;
    }
    if (auto* d = dialogueController.get()) d->ShowCurrentDate();
    if (auto* hud = UIManager::instance.get()) {
        hud->HideJoytick();
        hud->ShowCheckTravellPass();
    }
    // Putting the pass away through ClearHand or HideTravelPass does not undo this or the hidden
    // joystick. Within this class, OnDisable is what restores both.
    if (auto* zone = lookZone.get()) zone->canRotate = false;
}

void HandController::AddMagnifyingGlassToHand(bool isFake) {
    OnAddMagnifyingGlassToHand.Raise();
    holdingMagnifyingGlass = true;
    if (auto* mark = fakeBillIconRectTransform.get()) {
        if (isFake) {
            // A zero position means that no spot has been picked yet. The spot is drawn once and
            // kept, so looking at the bill again shows the mark in the same place until
            // HideMagnifyingGlass resets it. For a bill 200 by 100 the offset lies within 100
            // sideways and 50 up or down. Without a bill the size is zero, so the mark sits at
            // zero offset.
            if (fakeBillIconPosition == engine::Vector2(0.f)) {
                engine::Vector2 size(0.f);
                if (auto* bill = billToCheckRectTransform.get())
                    if (auto* rt = bill->gameObject().GetComponent<engine::RectTransform>()) size = rt->rect().size();
                fakeBillIconPosition = engine::Vector2(engine::Random::Range(-size.x / 2.f, size.x / 2.f),
                                                       engine::Random::Range(-size.y / 2.f, size.y / 2.f));
            }
            if (auto* rt = mark->gameObject().GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition(fakeBillIconPosition);
            mark->gameObject().SetActive(true);
        } else {
            mark->gameObject().SetActive(false);
        }
    }
    Bounce(magnifyingGlassAnimator);
}

void HandController::AddSellableItemToHand(int type) {
    OnAddSellableItemToHand.Raise();
    // ClearHand leaves this number as it was, so it means something only while holdingSellableItem
    // is true.
    handSellableItemType = type;
    ShowImage(sellableItemImage, true);
    Bounce(sellableItemAnimator);
    holdingSellableItem = true;
}

void HandController::AddKuliokContentToHand() {
    OnAddKuliokContentToHand.Raise();
    ShowImage(kuliokContentImage, true);
    Bounce(kuliokContentAnimator);
    holdingKuliokContent = true;
}

void HandController::ClearHand() {
    handBills.clear();
    holdingCash = holdingTicket = holdingPOS = holdingTravelPass = holdingMagnifyingGlass = holdingSellableItem =
        holdingKuliokContent = false;
    Show(billsObj, false);
    Show(ticketsObj, false);
    ShowImage(posImage, false);
    ShowImage(sellableItemImage, false);
    ShowImage(kuliokContentImage, false);
}

void HandController::HideTravelPass() {
    Show(travelPassObj, false);
    Show(travelPassExtendedObj, false);
    Show(travelPassSpaceObj, false);
}

void HandController::HandleMainInteraction(const engine::InputAction::CallbackContext& context) {
    if (!context.canceled()) return;
    ReleaseToDialogue();
}

void HandController::ReleaseToDialogue() {
    // A release during a pause is dropped whole: nothing is handed over and the hand keeps what it
    // holds.
    if (!isActiveAndEnabled() || Menus::PauseMenu::IsPaused) return;
    auto* shop = shopController.get();
    // The shop interface is not itself known to be a component, so the cast finds the component
    // behind it to ask whether it is enabled. A null shop gives null and falls through to the
    // dialogue. An enabled shop takes the release alone, and emptying the hand is then left to it.
    if (auto* c = dynamic_cast<engine::Component*>(shop); c && c->isActiveAndEnabled()) {
        shop->HandleHandRelease();
        return;
    }
    DialogueController* d = dialogueController.get();
    if (d && d->isActiveAndEnabled()) {
        // Copies: a release may clear or refill the hand.
        const bool cash = holdingCash, ticket = holdingTicket, pos = holdingPOS, pass = holdingTravelPass;
        const BillList bills = handBills;
        // The tests use the flags copied above, so a handler that changes the hand cannot cause or
        // suppress a later hand-over. Goods, kuliok content and the magnifying glass have no
        // handler on this path and are simply dropped by ClearHand.
        if (cash) d->HandleCashRelease(bills);
        if (ticket) d->HandleTicketRelease(false);
        if (pos) d->HandlePOSRelease();
        if (pass) d->HandleTravelPassRelease();
    }
    ClearHand();
    // The dialogue is checked again because a handler above may have switched it off. The question
    // comes after ClearHand, so the passenger is asked with the hand already empty.
    if (d && d->isActiveAndEnabled()) d->PassengerTryStopDialogue();
}

bool IsHandPointerOver(const HandController* hand, const engine::GameObject& target, int layerMask, float maxDistance) {
    // The HUD test comes first, so a target behind a button is not reported while the cursor is
    // over that button.
    if (!hand || !hand->isActiveAndEnabled() || OnHudControl(hand->Position())) return false;
    return Utils::Button3D::RayHitsObject(engine::Camera::main(), hand, maxDistance, layerMask, target);
}

}  // namespace Player
