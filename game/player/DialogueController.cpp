/*
 * Runs a dialogue with one passenger, from the greeting through a possible fight to the handing
 * stage where the fare is paid. Enabling it takes the crowd's active passenger and clears the
 * money totals. Proceeding then starts a fight or the handing stage, or leaves if that stage is
 * already on. Leaving goes through the crowd manager, and OnDisable puts the interface, terminal
 * and colliders back. Passengers can vanish at many of these steps, so delayed work holds a Ref
 * and tests it again before acting.
 */
#include "game/player/DialogueController.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/bus/BusUnit.h"
#include "game/bus/Route.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/SoundController.h"
#include "game/frame/StaticUtils.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerHand.h"
#include "game/passengers/PassengersManager.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/CameraDragZone.h"
#include "game/player/DialogeManager.h"
#include "game/player/DialogueParts.h"
#include "game/player/HandController.h"
#include "game/player/KuliokUnit.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"

namespace Player {

using Passengers::Passenger;
using Passengers::PaymentTypes;
using namespace DialogueParts;

namespace {

// A passenger without a fight controller counts as not ready.
bool ReadyToFight(const Passenger& p) {
    const Passengers::PassengerFight* f = p.fightController.get();
    return f && f->ReadyToFight();
}

}  // namespace

// ---- services --------------------------------------------------------------------------------

Passengers::IPassengersManager* DialogueController::Crowd() const {
    // Looked up on each call and possibly null, as are the two services below, so callers test the
    // result every time.
    return engine::LiveInstance(passengersManagerSocket);
}

IMoneyManager* DialogueController::Money() const {
    return engine::LiveInstance(moneyManagerSocket);
}

Stats::IStatsManager* DialogueController::Stats() const {
    return engine::LiveInstance(statsManagerSocket);
}

// Chooses the pass layout from the crowd's route, or from the passenger's own when the crowd has
// none. With neither, the factory gets null and decides.
TravelPassLayout DialogueController::PassLayout() const {
    Passengers::IPassengersManager* crowd = Crowd();
    std::shared_ptr<const Routes::Route> route = crowd ? crowd->Route() : nullptr;
    if (!route)
        if (Passenger* p = activePassenger.get()) route = p->Route();
    return Passengers::TravelPassFactory::LayoutOf(route.get());
}

// Must stay in step with PassLayoutAnimator: Update tests the pointer against this rectangle and
// then moves that animator, so both have to belong to the same layout.
engine::Transform* DialogueController::PassLayoutRect() const {
    switch (PassLayout()) {
        case TravelPassLayout::Space:
            return travelPasSpaceRectTransform.get();
        case TravelPassLayout::Extended:
            return travelPassExtendedRectTransform.get();
        case TravelPassLayout::Regular:
            break;
    }
    // Regular leaves the switch and lands here, so an enum value without a case also gets the
    // regular rectangle.
    return travelPassRectTransform.get();
}

engine::Animator* DialogueController::PassLayoutAnimator() const {
    HandController* hand = handController.get();
    if (!hand) return nullptr;
    switch (PassLayout()) {
        case TravelPassLayout::Space:
            return hand->TravelPassSpaceAnimator();
        case TravelPassLayout::Extended:
            return hand->TravelPassExtendedAnimator();
        case TravelPassLayout::Regular:
            break;
    }
    return hand->TravelPassAnimator();
}

bool DialogueController::PointerInside(const engine::Transform* rect) const {
    const HandController* hand = handController.get();
    // A hidden pass can't be hovered, even though its rectangle still has a position on screen.
    if (!rect || !hand || !rect->gameObject().activeInHierarchy()) return false;
    const auto* rt = rect->gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return false;
    return engine::RectTransformUtility::RectangleContainsScreenPoint(*rt, hand->Position(), nullptr);
}

// Runs a step after a delay, tied to the passenger active at the time of the call. With no
// passenger at that moment, the step is never run.
void DialogueController::Later(float delay, std::function<void()> step) {
    // Copied now, because the member may hold someone else by the time the delay ends.
    engine::Ref<Passenger> p = activePassenger;
    engine::Tweens::DelayedCall(
        delay,
        [this, p, step = std::move(step)] {
            // A dialogue that ended meanwhile (or moved to another passenger) keeps its state.
            if (!isActiveAndEnabled() || !p || activePassenger.get() != p.get()) return;
            step();
        },
        this, true);
}

void DialogueController::SetCanRotate(bool value) {
    if (auto* zone = lookZone.get()) zone->canRotate = value;
}

void DialogueController::SwitchOffCameraDriver() {
    if (auto* driver = cameraDriver.get()) driver->SetEnabled(false);
}

// Empties the hand into the bag's pockets. An empty hand returns early and keeps its flag
// untouched.
void DialogueController::MoveHandBillsToPockets() {
    HandController* hand = handController.get();
    if (!hand || hand->HandBills().empty()) return;
    const BillList bills = hand->HandBills();
    if (auto* b = bag.get()) b->AddToPockets(bills);
    // Saved and put back around ClearHand, so whether the cash came from the passenger is still
    // known after the bills have moved.
    const bool fromPassenger = hand->IsCashFromPassenger();
    hand->ClearHand();
    hand->SetIsCashFromPassenger(fromPassenger);
}

void DialogueController::CheckPocketButtons() {
    if (auto* b = bag.get())
        for (auto& pocket : b->pockets)
            if (auto* p = pocket.get()) p->CheckUIButton();
}

void DialogueController::ShowCurrentDate() {
    if (auto* label = currentDateTMP.get())
        if (auto* crowd = Crowd()) label->SetText(crowd->GetCurrentDateString());
}

// ---- lifecycle -------------------------------------------------------------------------------

void DialogueController::Awake() {
    // An object that is already assigned wins; the panel's own is only the fallback.
    if (auto* go = phrasePanel.get(); go && !phraseObject) phraseObject = &go->gameObject();
}

void DialogueController::Start() {
    Subscribe();
    ShowCurrentDate();
    Write(skipFightPriceTMP, skipFightPrice);
}

// Called from Start and from every OnEnable. Without the flag each new dialogue would add the
// handlers again, and one press would act several times.
void DialogueController::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    // The take events are reached through the concrete manager, so another implementation of the
    // interface would get no subscription here.
    if (auto* crowd = dynamic_cast<Passengers::PassengersManager*>(Crowd())) {
        crowd->OnCashTake.Add(this, &DialogueController::HandleCashTake);
        crowd->OnTravelPassTake.Add(this, &DialogueController::HandleTravelPassTake);
    }
    if (auto* roll = ticketRoll.get()) roll->ItemTaken.Add(this, &DialogueController::HandleTicketTake);
    if (auto* terminal = pos.get()) terminal->ItemTaken.Add(this, &DialogueController::HandlePOSTake);
    if (fightAction) fightAction->performed.Add(this, &DialogueController::HandleFightAction);
    if (skipFightAction) skipFightAction->performed.Add(this, &DialogueController::HandleSkipFightAction);
    if (stopAnnoyanceAction) stopAnnoyanceAction->performed.Add(this, &DialogueController::HandleStopAnnoyanceAction);
    if (takeTravelPassAction) takeTravelPassAction->performed.Add(this, &DialogueController::HandleTakeTravelPassAction);
    if (proceedAction) proceedAction->performed.Add(this, &DialogueController::HandleProceedAction);
    if (cancelInteractionAction) cancelInteractionAction->performed.Add(this, &DialogueController::HandleCancelAction);
}

// Mirrors Subscribe line by line. A handler added there needs its removal here, or the event would
// keep calling a destroyed controller.
void DialogueController::OnDestroy() {
    // Delayed calls made with this object as owner capture it, so they are dropped before it goes
    // away.
    engine::Tweens::Kill(this);
    if (auto* crowd = dynamic_cast<Passengers::PassengersManager*>(Crowd())) {
        crowd->OnCashTake.Remove(this, &DialogueController::HandleCashTake);
        crowd->OnTravelPassTake.Remove(this, &DialogueController::HandleTravelPassTake);
    }
    if (auto* roll = ticketRoll.get()) roll->ItemTaken.Remove(this, &DialogueController::HandleTicketTake);
    if (auto* terminal = pos.get()) terminal->ItemTaken.Remove(this, &DialogueController::HandlePOSTake);
    if (fightAction) fightAction->performed.Remove(this, &DialogueController::HandleFightAction);
    if (skipFightAction) skipFightAction->performed.Remove(this, &DialogueController::HandleSkipFightAction);
    if (stopAnnoyanceAction) stopAnnoyanceAction->performed.Remove(this, &DialogueController::HandleStopAnnoyanceAction);
    if (takeTravelPassAction) takeTravelPassAction->performed.Remove(this, &DialogueController::HandleTakeTravelPassAction);
    if (proceedAction) proceedAction->performed.Remove(this, &DialogueController::HandleProceedAction);
    if (cancelInteractionAction)
        cancelInteractionAction->performed.Remove(this, &DialogueController::HandleCancelAction);
}

// Common gate for input actions: the step runs only for a performed press, with the dialogue
// enabled and the game not paused.
void DialogueController::OnAction(const engine::InputAction::CallbackContext& context,
                                  void (DialogueController::*step)()) {
    if (!context.performed() || !isActiveAndEnabled() || Menus::PauseMenu::IsPaused) return;
    (this->*step)();
}

// Leaves the dialogue on the cancel input. A gamepad leaves at once; other devices first wait for
// the pause menu to finish its processing, unless there is no menu.
void DialogueController::HandleCancelAction(const engine::InputAction::CallbackContext& context) {
    if (!context.performed() || !isActiveAndEnabled() || Menus::PauseMenu::IsPaused || leaving_) return;
    Passenger* p = activePassenger.get();
    if (!p || p->CantCancelInteraction()) return;
    Menus::PauseMenu* pause = pauseMenu.get();
    if (context.deviceClass() == engine::DeviceKind::Gamepad || !pause) {
        CancelInteractionFromUIButton();
        return;
    }
    // Raised before the coroutine starts, since its wait would otherwise be over immediately.
    pause->SetPauseProcessing(true);
    // Blocks further cancel presses during the wait, so one leave doesn't start a second
    // coroutine.
    leaving_ = true;
    StartCoroutine(LeaveAfterPauseProcessing(engine::Ref<Passenger>(p)));
}

// The passenger is taken by value because a coroutine keeps its parameters across the wait; a
// reference could dangle by then.
engine::Routine DialogueController::LeaveAfterPauseProcessing(engine::Ref<Passenger> who) {
    engine::WaitUntil processed([this] {
        const Menus::PauseMenu* pause = pauseMenu.get();
        // A menu destroyed during the wait counts as finished, so the coroutine can't hang on it.
        return !pause || !pause->PauseProcessing();
    });
    co_await processed;
    // Cleared before the passenger is checked, so cancel works again even when this leave is
    // dropped.
    leaving_ = false;
    // Only the dialogue the press was meant for.
    if (isActiveAndEnabled() && who && who.get() == activePassenger.get()) CancelInteractionFromUIButton();
}

void DialogueController::OnEnable() {
    HandingState::OnEnable();
    // A wait that was cut short would otherwise leave cancel blocked in the next dialogue.
    leaving_ = false;
    Subscribe();
    Passengers::IPassengersManager* crowd = Crowd();
    activePassenger = crowd ? crowd->GetActivePassenger() : nullptr;
    // Left over from the last passenger, this flag would make HandleCashRelease send the first
    // pile of change to the pockets instead of counting it.
    gaveChange = false;
    moneyReceived = moneyGiving = 0;
    if (auto* panel = phrasePanel.get()) panel->sprite = defaultPhraseSprite;
    Show(phraseObject, true);
    Show(dialogueUI, true);
    if (auto* text = dialogueText.get()) text->SetText(dialogeManager ? dialogeManager->GetRandomDialogue() : "");
    // The upper bound is exclusive, so this picks babble 1 to 4. A missing passenger gets the
    // man's voice.
    const int babble = engine::Random::Range(1, 5);
    if (auto* s = Sounds()) {
        Passenger* p = activePassenger.get();
        if (p && p->Sex() == Passengers::Sex::Female) s->PlayWomanBabble(babble);
        else s->PlayManBabble(babble);
    }
    if (auto* hud = Hud()) hud->HideJoytick();
}

void DialogueController::Update() {
    if (Menus::PauseMenu::IsPaused) return;
    // The partner was removed mid-dialogue: it ends as a cancel ends it.
    if (!activePassenger) {
        if (Passengers::IPassengersManager* crowd = Crowd()) crowd->ActivateRegularState(false);
        return;
    }
    HandController* hand = handController.get();
    if (isHandingStage)
        if (auto* roll = ticketRoll.get()) roll->SetForbidInteraction(hand && hand->HoldingAnything());
    // The pass at the side peeks out while the cursor is over it.
    engine::Animator* animator = PassLayoutAnimator();
    if (!animator) return;
    if (isTravelPassIdle && PointerInside(PassLayoutRect())) animator->SetBool("PeakLeft", true);
    else if (animator->isActiveAndEnabled() && animator->GetBool("PeakLeft")) animator->SetBool("PeakLeft", false);
}

// Undoes what the dialogue changed, whichever way it ended. Several steps are shared with Disable,
// so a change to one usually belongs in both.
void DialogueController::OnDisable() {
    HandController* hand = handController.get();
    // Bills taken from the bag go back to it. The passenger's own are left out, as they haven't
    // been paid in.
    if (hand && hand->HoldingCash() && !hand->IsCashFromPassenger()) MoveHandBillsToPockets();
    if (auto* terminal = pos.get(); terminal && terminal->gameObject().activeSelf()) terminal->RenderItem();
    HandingState::OnDisable();
    if (auto* roll = ticketRoll.get()) roll->SetForbidInteraction(false);
    travelPassEventArgs.reset();
    isTravelPassIdle = false;
    Show(currentDateIndicator, false);
    Show(phraseObject, false);
    Show(dialogueUI, false);
    if (auto* hud = Hud()) {
        // No serving button outlives its dialogue: pressed later it would serve nobody present.
        hud->HideTakeCashButton();
        hud->HideGiveCashButton();
        hud->HideTakeCardButton();
        hud->HideSwipeCardButton();
        for (auto* b : {hud->deniedTravelPass.get(), hud->AcceptTravelPass.get()})
            if (b) b->gameObject().SetActive(false);
        hud->ShowJoytick();
    }
    if (auto* b = bag.get()) b->TurnOffColliders();
    HandCollider(activePassenger.get(), false);
}

// Does the same clean-up by direct call but leaves the dialogue panel and the serving buttons as
// they are; those are hidden by OnDisable.
void DialogueController::Disable() {
    HandController* hand = handController.get();
    if (hand && hand->HoldingCash() && !hand->IsCashFromPassenger()) MoveHandBillsToPockets();
    if (auto* terminal = pos.get(); terminal && terminal->gameObject().activeSelf()) terminal->RenderItem();
    HandingState::OnDisable();
    if (auto* roll = ticketRoll.get()) roll->SetForbidInteraction(false);
    travelPassEventArgs.reset();
    isTravelPassIdle = false;
    Show(currentDateIndicator, false);
    Show(phraseObject, false);
    if (auto* hud = Hud()) hud->ShowJoytick();
    if (auto* b = bag.get()) b->TurnOffColliders();
    HandCollider(activePassenger.get(), false);
}

// ---- the talk --------------------------------------------------------------------------------

void DialogueController::CancelInteractionFromUIButton() {
    Click();
    // The false tells this exit apart from the one in ProceedFromUIButton, which passes true from
    // the handing stage.
    if (auto* crowd = Crowd()) crowd->ActivateRegularState(false);
}

// Being ready isn't enough: a fight already decided either way, or a passenger that can't be
// fought, rules it out.
bool DialogueController::IsFightable(const Passenger& p) {
    const Passengers::PassengerFight* f = p.fightController.get();
    return f && f->ReadyToFight() && !p.HasWonFight() && !f->LostFight() && !p.CantBeFought();
}

void DialogueController::StartFight(Passenger& passenger) {
    if (auto* crowd = Crowd()) crowd->ActivateFightState(&passenger);
}

// One button with two meanings: during the talk it moves on to a fight or to serving, and during
// the handing stage it leaves, if the passenger allows it.
void DialogueController::ProceedFromUIButton() {
    if (!isActiveAndEnabled() || Menus::PauseMenu::IsPaused) return;
    Passenger* p = activePassenger.get();
    if (!p) return;
    if (isHandingStage) {
        if (!p->CantCancelInteraction())
            if (auto* crowd = Crowd()) crowd->ActivateRegularState(true);
        return;
    }
    // A passenger that has won its fight is neither fought again nor served.
    if (p->HasWonFight()) return;
    // A passenger that wants a fight gets it before it can be served.
    if (IsFightable(*p)) {
        StartFight(*p);
        return;
    }
    StartHandingStage();
}

// Starts the fight if the passenger is ready for one. Otherwise it only provokes: the passenger
// becomes ready and its dialogue is set up again, and a further press then starts the fight.
void DialogueController::Fight() {
    Passenger* p = activePassenger.get();
    if (!p) return;
    if (IsFightable(*p)) {
        StartFight(*p);
        return;
    }
    // Being ready but not fightable also stops here, for example after a lost fight, so the
    // passenger isn't provoked again.
    if (p->HasWonFight() || ReadyToFight(*p) || p->CantBeFought()) return;
    engine::Ref<Passenger> who(p);
    // One frame later, as the input's own frame is still running.
    engine::Tweens::DelayedCall(
        0.f,
        [who] {
            if (Passenger* q = who.get()) {
                q->SetReadyToFight();
                q->InitializeDialogue(false);
            }
        },
        this, false);
}

// Pays a ready passenger to drop the fight. Having exactly the price is enough: with a price of
// 50, 50 goes through and 49 only flashes the label red.
void DialogueController::SkipFight() {
    Passenger* p = activePassenger.get();
    if (!p || !ReadyToFight(*p) || p->CantSkipFight()) return;
    IMoneyManager* money = Money();
    if (!money || money->TotalAmount() < skipFightPrice) {
        if (auto* label = skipFightPriceTMP.get()) {
            engine::Ref<engine::Label> ref(label);
            // The label comes in as a parameter and not as a capture: the lambda is gone when this
            // function returns, while the coroutine keeps its own copy of the parameter.
            auto flash = [](engine::Ref<engine::Label> l) -> engine::Routine {
                co_await Utils::StaticUtils::ChangeTMPColor(l, engine::Color(1.f, 0.f, 0.f, 1.f), 0.25f);
                co_await Utils::StaticUtils::ChangeTMPColor(l, engine::Color(1.f, 1.f, 1.f, 1.f), 0.2f);
            };
            StartCoroutine(flash(ref));
        }
        return;
    }
    money->DeductAmountFromBag(skipFightPrice);
    // With readiness cleared, IsFightable fails and the next proceed goes on to the handing stage.
    p->UnsetReadyToFight();
    p->InitializeDialogue(false);
}

// Makes the passenger put its additional item away. One that is ready to fight or has won is past
// asking, and the flag set below turns a repeated press into nothing.
void DialogueController::StopAnnoyance() {
    Passenger* p = activePassenger.get();
    if (!p || p->HasWonFight() || !p->HasAdditionalItem() || p->ItemFullyDeactivated() || ReadyToFight(*p)) return;
    p->SetItemFullyDeactivated(true);
    p->InitializeDialogue(false);
}

void DialogueController::PassengerTryStopDialogue() {
    if (Passenger* p = activePassenger.get()) p->TryStopDialogue();
}

// Ends the stage for the passenger and hides the change panel, but doesn't call the base class as
// StopHandingStage does.
void DialogueController::StopHandingStage1() {
    if (Passenger* p = activePassenger.get()) p->StopHandingStage();
    Show(expectedChangeObject, false);
}

// ---- the handing stage -----------------------------------------------------------------------

void DialogueController::StartHandingStage() {
    HandingState::StartHandingStage();
    if (auto* b = bag.get()) b->TurnOffColliders();
    if (IMoneyManager* money = Money()) moneyAtDialogueStart = money->TotalAmount();
    // A Ref is held next to the raw pointer because the calls below may remove the passenger; it
    // is tested again before each later use of the pointer.
    engine::Ref<Passenger> ref = activePassenger;
    Passenger* p = ref.get();
    if (!p) return;
    p->StartHandingStage();
    UIManager* hud = Hud();
    Show(phraseObject, false);
    if (hud) hud->ShowJoytick();
    if (!ref) return;
    // Someone who has already paid isn't asked again: the dialogue is left at once and just the
    // ticket is handed out.
    if (p->HasPaid() || p->HasPaidFake()) {
        CancelInteractionFromUIButton();
        if (!ref || p->GotTicket()) return;
        TicketRoll* roll = ticketRoll.get();
        // An empty roll opens the panel for more tickets instead of releasing one. Without any
        // roll the release still goes ahead.
        if (roll && roll->Amount() <= 0) {
            if (hud) hud->OpenMoreTicketPanel();
        } else {
            HandleTicketRelease(true);
        }
        return;
    }
    if (!hud) return;
    switch (p->PaymentType()) {
        case PaymentTypes::TravelPassCorrect:
        case PaymentTypes::TravelPassIncorrect:
            if (!p->GotTicket()) hud->ShowCheckTravellPass();
            break;
        case PaymentTypes::Cash:
            hud->ShowTakeCashButton();
            break;
        default:
            // Valid and invalid cards share this button, so the player learns which it is only at
            // the terminal.
            hud->ShowTakeCardButton();
            break;
    }
    // Reached only when a serving button is called for. The early returns above keep the joystick
    // that was shown before them.
    hud->HideJoytick();
}

void DialogueController::StopHandingStage() {
    HandingState::StopHandingStage();
    if (Passenger* p = activePassenger.get()) p->StopHandingStage();
    Show(expectedChangeObject, false);
}

// Turns the view down to the bag and makes its pockets clickable. It can run more than once in a
// dialogue, for instance when a card is shown again.
void DialogueController::ManageCamerasTransition() {
    SwitchOffCameraDriver();
    if (auto* cam = mainCamera.get()) {
        // Only the first tilt stores the view to return to; a second call would otherwise save the
        // tilted view itself.
        if (!bagViewTilted_) bagViewReturn_ = cam->localRotation();
        bagViewTilted_ = true;
        // The tween is the camera's own: the regular mode waits for it before the driver takes over.
        engine::Tweens::LocalRotate(cam, engine::Vector3(25.f, 0.f, 0.f), 0.5f);
    }
    isBagViewOn = true;
    if (auto* terminal = pos.get()) terminal->ReturnOriginAngle();
    // The ticket image appears while the 0.5 s tilt is still under way, unless the bag view has
    // been left by then.
    Later(0.3f, [this] {
        if (!isBagViewOn) return;
        if (auto* hud = Hud())
            if (auto* ticket = hud->ticketImage.get()) ticket->gameObject().SetActive(true);
    });
    // Bag colliders go on as the passenger's handing colliders and kuliok's go off, so clicks in
    // this view don't land on those instead.
    if (auto* b = bag.get()) b->TurnOnColliders();
    if (auto* k = kuliok.get()) k->TurnOffCollider();
    if (Passenger* p = activePassenger.get()) p->TurnOffHandingColliders();
}

// Brings the camera up again after ManageCamerasTransition. Without an earlier tilt it does
// nothing.
void DialogueController::ResetCamPosAfterBag() {
    engine::Transform* cam = mainCamera.get();
    if (!cam || !bagViewTilted_) return;
    // Cleared at once, so a second call doesn't start another return tween and the next tilt
    // stores a fresh view.
    bagViewTilted_ = false;
    // With a driver the view comes up to the regular view, which the driver cuts to once this tween
    // has ended, so nothing jumps; without one it goes back to where it looked before the bag.
    engine::Quaternion to = bagViewReturn_;
    if (cameraDriver) {
        // Used as it stands only when there is no regular camera to take the rotation from.
        to = engine::Quat::Euler(-35.f, 0.f, 0.f);
        if (const engine::VirtualCamera* regular = regularVirtualCam.get()) {
            to = regular->transform().rotation();
            // The tween works on local rotation, so the parent's turn is taken out of the world
            // one: a parent at 90 degrees and a target at 120 about the same axis give 30.
            if (const engine::Transform* parent = cam->parent()) to = glm::inverse(parent->rotation()) * to;
        }
    }
    engine::Tweens::LocalRotateQuaternion(cam, to, 0.5f);
}

}  // namespace Player
