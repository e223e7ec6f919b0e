// The scripted conductor's input mode: the same service as the operation mode, every action a
// platform event played by the input player. It decides from what the screen shows (the panels
// and buttons shown, the crosshair's target, the hand cursor, the labels) and from the state of
// the riders it serves.

#include <algorithm>
#include <optional>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/geom/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bus/BusUnit.h"
#include "game/bus/GameEndManager.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/Layers.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/StateController.h"
#include "game/passengers/Passenger.h"
#include "game/passengers/PassengerAI.h"
#include "game/passengers/PassengerFight.h"
#include "game/passengers/PassengerRagdollController.h"
#include "game/player/BagPocket.h"
#include "game/player/BagUnit.h"
#include "game/player/DialogueController.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/GrabManager.h"
#include "game/player/HandController.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/POS.h"
#include "game/player/TicketRoll.h"
#include "game/player/UIManager.h"
#include "tests/support/InputPlayer.h"
#include "tests/support/RouteHarness.h"
#include "tests/support/ScriptedConductor.h"

namespace testing_support {

namespace {

using engine::Vector2;
using engine::Vector3;
using Frame::States;
using Passengers::PaymentTypes;

// All deadlines and limits of the input mode (realWaitUntil_, inputSince_, notBefore_) are read
// off this one clock, so they can be compared with each other. Game time must not be mixed in.
double Now() { return engine::Time::unscaledTime; }

bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
// Shown comes first because it also checks the reference; an unset button is answered with false
// before IsInteractable is called on it.
bool Pressable(const engine::Ref<engine::Button>& b) { return Shown(b) && b->IsInteractable(); }

// The path is looked up from the root's transform. An unset root and a path that leads nowhere
// both give null, so callers check the result before they click it.
const engine::GameObject* Child(const engine::Ref<engine::GameObject>& root, const char* path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// "dd/mm/yyyy" as a comparable number; -1 when it is not a date.
long Date(const std::string& text) {
    // Only the length and the two slashes are checked here; the digits are left to stol below.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return -1;
    try {
        // The year weighs most and the day least, so a later date is a larger number: "30/10/2024"
        // becomes 20241030 and "05/11/2024" becomes 20241105, although the first starts with the
        // larger day.
        return std::stol(text.substr(6, 4)) * 10000 + std::stol(text.substr(3, 2)) * 100 + std::stol(text.substr(0, 2));
    } catch (...) {
        // stol throws on a part that does not begin as a number, so "12/ab/2024" ends here as -1,
        // which is below any real date.
        return -1;
    }
}

// Where a rider shows its face and chest: lower while it sits.
Vector3 Chest(const Passengers::Passenger& p, int variant = 0) {
    // A rider without an AI controller is taken to be standing.
    const auto* ai = p.aiController.get();
    const bool sitting = ai && ai->IsSitting();
    // Three heights above the rider's position: the chest, a little higher, a little lower.
    // RegularByInput tries them in that order until one is in sight, so a rider half hidden behind
    // a seat can still be aimed at. For a sitting rider variant 1 is 1.05 up, for a standing one
    // 1.45.
    const float heights[] = {sitting ? 0.85f : 1.2f, sitting ? 1.05f : 1.45f, sitting ? 0.65f : 0.95f};
    return p.transform().position() + Vector3(0.f, heights[variant % 3], 0.f);
}

bool Ragdolled(const Passengers::Passenger& p) {
    const auto* r = p.ragdollController.get();
    return r && r->RagdollEnabled();
}

// The aisle runs along the bus a little right of its middle.
constexpr float kAisleX = 0.25f;

// A point of a thing in the world to press with the hand cursor, as drawn: its middle, else a
// point inside its collider's box, where no HUD control lies over it on the screen.
std::optional<Vector2> PressPoint(const engine::GameObject& thing, const engine::Collider* col) {
    // The thing's own position is tried first. With a collider, four more points follow, each 0.35
    // of the box's size from its centre in x and in z and at the centre's height, which keeps them
    // off the box's edge.
    std::vector<Vector3> points{thing.transform().position()};
    if (col) {
        const engine::Bounds b = col->bounds();
        for (float fx : {-0.35f, 0.35f})
            for (float fz : {-0.35f, 0.35f})
                points.push_back(b.center + Vector3(fx * b.size().x, 0.f, fz * b.size().z));
    }
    // The first point that is on the screen and clear of the HUD wins. A press over a HUD control
    // is meant for that control, not for the thing drawn behind it.
    for (const Vector3& p : points)
        if (const auto at = InputPlayer::OnScreen(p); at && !Player::OnHudControl(*at)) return at;
    // Nothing can be pressed with the hand; the callers then fall back on a button or another
    // step.
    return std::nullopt;
}

}  // namespace

// The shared setup is done by the other constructor, so this one only adds what differs. The
// player is kept by pointer and has to outlive the conductor.
ScriptedConductor::ScriptedConductor(RouteHarness& harness, InputPlayer& input) : ScriptedConductor(harness) {
    input_ = &input;
    harness.SetInput(&input);
    repairWindows = false;
}

// A new wait replaces the one before it, and it runs from this call, alongside the events just
// queued. ActByInput goes on only when the player is idle and the time is up, so the longer of the
// two decides.
void ScriptedConductor::WaitReal(double seconds) { realWaitUntil_ = Now() + seconds; }

// The state controller is looked for on the object that carries the interact ray. -1 means that
// there is no ray or no controller.
int ScriptedConductor::PlayerState() const {
    const auto* ray = ray_.get();
    const auto* states = ray ? ray->GetComponent<Frame::StateController>() : nullptr;
    return states ? static_cast<int>(states->CurrentState()) : -1;
}

// One decision for each call: announcements first, then the pause, then whatever the player's
// state calls for. Each branch queues a gesture or a wait and returns, and the next call looks at
// the state afresh instead of assuming that the gesture worked.
void ScriptedConductor::ActByInput() {
    InputPlayer& in = *input_;
    // While a gesture is still being played the game has not seen all of it, so a decision taken
    // now would rest on the state before it.
    if (in.busy() || Now() < realWaitUntil_) return;
    if (CloseRuleByInput()) return;
    if (PauseOrResumeByInput()) return;
    // This has to stay below PauseOrResumeByInput: resuming is done while IsPaused is true, and an
    // earlier return here would leave the game paused for good.
    if (Menus::PauseMenu::IsPaused || GameEnd::GameEndManager::IsGameEnd) return;
    Player::DialogueController* d = dialogue_.get();
    switch (static_cast<States>(PlayerState())) {
        case States::FightState:
            return FightByInput();
        case States::DialogueState: {
            Passengers::Passenger* p = serving_.get();
            // RegularByInput notes the rider in approach_ before it presses interact. Only when
            // the open dialogue belongs to that same rider does it become serving_; a dialogue
            // with someone else falls through to LeaveDialogueByInput.
            if (!p && approach_ && d && d->ActivePassenger() == approach_.get()) {
                // The press on the rider opened its dialogue.
                serving_ = approach_;
                approach_.reset();
                p = serving_.get();
                // The rider counts as served from the moment the dialogue opens. If it ends
                // without a ticket, the regular state takes the mark off again.
                served_.insert(&p->gameObject());
                ++inputTally_.talks;
                inputStep_ = 0;
                inputSince_ = Now();
                // Kept so that only a ticket gained in this dialogue is counted, not one the rider
                // already had.
                hadTicket_ = p->GotTicket();
                farePaid_ = false;
            }
            if (p && d && d->ActivePassenger() == p) return TalkByInput(*p);
            return LeaveDialogueByInput();
        }
        case States::ShopState:
            // The seller's counter opened by a press meant for a rider: left as its Leave does.
            if (in.device() == PlayDevice::Touch) {
                if (auto* shopUi = engine::World::Current().Find("ShopControls")) in.Click(*shopUi);
            } else if (in.device() == PlayDevice::Gamepad) {
                in.Tap(SDL_CONTROLLER_BUTTON_B);
            } else {
                in.Tap(SDL_SCANCODE_ESCAPE);
            }
            WaitReal(0.4);
            return;
        case States::RegularState:
            // FightByInput raised the flag, so the first regular frame after a fight is where its
            // outcome is read. There is no return here: serving_ still holds the rider and is
            // settled just below.
            if (inFight_) {
                inFight_ = false;
                if (auto* p = serving_.get(); p && p->HasWonFight()) {
                    ++inputTally_.fightsLost;
                } else {
                    ++inputTally_.fightsWon;
                    // Beaten, it pays like anyone else: served after all.
                    if (p) served_.erase(&p->gameObject());
                }
            }
            // serving_ still being set in the regular state means that its dialogue has closed.
            // Every way out of a dialogue, whether served, cancelled or fought, is settled here,
            // so the serving steps themselves need not clean up.
            if (Passengers::Passenger* p = serving_.get()) {
                // What the service came to, once its dialogue is over.
                if (p->GotTicket() && !hadTicket_) {
                    // pendingKind_ was set when the last press of a service was made, but it is
                    // counted only now that the ticket is there. A press that came to nothing
                    // therefore leaves the tally alone.
                    switch (pendingKind_) {
                        case ServedBy::Cash: ++inputTally_.cashServed; break;
                        case ServedBy::CardDrag:
                            ++inputTally_.cardsByDrag;
                            ++inputTally_.ticketsDragged;
                            break;
                        case ServedBy::CardButtons: ++inputTally_.cardsByButtons; break;
                        default: break;
                    }
                }
                // Left without a ticket (a serving that went wrong): tried again a little later;
                // a denied pass is an answer.
                const bool denied = inputStep_ >= 42 && !farePaid_;
                // Step 42 is reached only after accept or deny was pressed, and farePaid_ tells
                // the two apart: 42 with farePaid_ false is a denied pass, which stays served. An
                // accepted pass that brought no ticket has farePaid_ true and is tried again, like
                // any other failed service.
                if (!p->GotTicket() && !denied && p->IsInBus()) {
                    served_.erase(&p->gameObject());
                    // Without this pause the same rider, still close and in view, could be picked
                    // again at once and fail in the same way.
                    notBefore_[&p->gameObject()] = Now() + 6.0;
                }
                pendingKind_ = ServedBy::Nothing;
                Finish(p);
                approach_.reset();
                return;
            }
            return RegularByInput();
        default:
            return;
    }
}

// --- Announcements and the pause --------------------------------------------------------------

bool ScriptedConductor::CloseRuleByInput() {
    // Returns true while an announcement is up, even when nothing is pressed, so that no other
    // action is played underneath it.
    auto* rules = engine::FindObjectOfType<SuddenRules::SuddenRulesManager>();
    engine::GameObject* panel = rules ? rules->applySuddenRulePanel.get() : nullptr;
    // The click alone is not counted; the panel has to be seen gone in a later call. If it is
    // still up after the wait below, the button is clicked again.
    if (closingRule_ && (!panel || !panel->activeInHierarchy())) {
        closingRule_ = false;
        ++inputTally_.rulesClosed;
    }
    if (!panel || !panel->activeInHierarchy()) return false;
    // The button takes no press for its first moment.
    if (!rules->CanClosePanel()) return true;
    auto* close = panel->GetComponentInChildren<engine::Button>();
    if (!close) return true;
    input_->Click(close->gameObject());
    closingRule_ = true;
    WaitReal(0.3);
    return true;
}

// The pause runs through three flags: RegularByInput sets pauseAsked_ with its press, paused_
// follows once the panel shows, and pausedDone_ once it has gone again. True means that the pause
// has this frame; false lets ActByInput go on.
bool ScriptedConductor::PauseOrResumeByInput() {
    auto* menu = engine::FindObjectOfType<Menus::PauseMenu>(true);
    engine::GameObject* panel = menu ? menu->pausePanel.get() : nullptr;
    const bool shown = panel && panel->activeInHierarchy();
    if (pauseAsked_ && shown) {
        pauseAsked_ = false;
        paused_ = true;
        ++inputTally_.pauses;
        inputSince_ = Now();
    }
    // The panel has closed, so the resume worked. False is returned so that the conductor can act
    // in this same call.
    if (paused_ && !shown) {
        paused_ = false;
        pausedDone_ = true;
        ++inputTally_.resumes;
        return false;
    }
    if (!paused_) return false;
    // The menu stays open for 0.6 seconds of real time before it is closed.
    if (Now() - inputSince_ < 0.6) return true;
    // Escape or Start again, or the panel's Resume.
    const engine::GameObject* resume = Child(menu->pausePanel, "ResumeButton");
    // menu is not null here: paused_ is set and the panel is shown, or one of the returns above
    // would have been taken. A press that does not close the panel is repeated after the wait
    // below.
    switch (input_->device()) {
        case PlayDevice::KeyboardMouse:
            if (resume) input_->Click(*resume);
            else input_->Tap(SDL_SCANCODE_ESCAPE);
            break;
        case PlayDevice::Gamepad: input_->Tap(SDL_CONTROLLER_BUTTON_START); break;
        case PlayDevice::Touch:
            if (resume) input_->Click(*resume);
            break;
    }
    WaitReal(0.3);
    return true;
}

// --- The fight ----------------------------------------------------------------------------------

void ScriptedConductor::FightByInput() {
    // The fight may last many calls but is counted once; the regular state clears the flag when
    // the fight is over.
    if (!inFight_) {
        inFight_ = true;
        ++inputTally_.fights;
    }
    Player::FightController* fight = fight_.get();
    if (!fight || !fight->enabled()) return;
    const Player::FightAnimations* fists = fight->animationsController.get();
    // The fists are still busy with the last action, so the next marker is left until they are
    // back at rest.
    if (fists && fists->CurrentFightActionType() != Player::FightActionType::Default) return;
    // Only the first active marker is answered in a call, and the return at the end of the loop
    // body sees to that. The next call starts again from the markers as they are then.
    for (Player::FightActionUI* m : fight->Markers()) {
        if (!m->IsActive()) continue;
        // A marker for one side rules out only the opposite hand. PunchLeft gives left true and
        // right false; an action that is neither punch gives both, which is how a block is held.
        const bool left = m->ActionType() != Player::FightActionType::PunchRight;
        const bool right = m->ActionType() != Player::FightActionType::PunchLeft;
        // Held past the moment in which the fight tells a punch from a block.
        constexpr float kHold = 0.17f;
        // Press, hold and release are queued together and played over the coming frames.
        // ActByInput waits until the player is no longer busy, so no second action gets between
        // the press and its release.
        switch (input_->device()) {
            case PlayDevice::KeyboardMouse:
                if (left) input_->MouseButton(SDL_BUTTON_LEFT, true);
                if (right) input_->MouseButton(SDL_BUTTON_RIGHT, true);
                input_->Wait(kHold);
                if (left) input_->MouseButton(SDL_BUTTON_LEFT, false);
                if (right) input_->MouseButton(SDL_BUTTON_RIGHT, false);
                break;
            case PlayDevice::Gamepad:
                if (left) input_->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.f);
                if (right) input_->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
                input_->Wait(kHold);
                if (left) input_->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.f);
                if (right) input_->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
                break;
            case PlayDevice::Touch: {
                std::vector<const engine::GameObject*> buttons;
                if (left)
                    if (const auto* b = Child(fight->controlsUI, "LeftPunchButton")) buttons.push_back(b);
                if (right)
                    if (const auto* b = Child(fight->controlsUI, "RightPunchButton")) buttons.push_back(b);
                input_->HoldTouch(buttons, kHold);
                break;
            }
        }
        ++inputTally_.fightMoves;
        return;
    }
}

// --- The dialogue -------------------------------------------------------------------------------

void ScriptedConductor::Proceed() {
    // Called once from the opening phrase and then again in step 4 until the handing stage starts,
    // so a press that the dialogue ignored is made good by the next one.
    Player::DialogueController* d = dialogue_.get();
    const engine::GameObject* button = d ? Child(d->dialogueUI, "ProceedButton") : nullptr;
    switch (input_->device()) {
        case PlayDevice::KeyboardMouse:
            // Space one time, the on-screen button the next.
            if (proceedByKey_ || !button) {
                input_->Tap(SDL_SCANCODE_SPACE);
                ++inputTally_.proceedKeys;
            } else {
                input_->Click(*button);
                ++inputTally_.proceedButtons;
            }
            // Flipped for keyboard and mouse only, since the other two devices have a single way
            // to proceed.
            proceedByKey_ = !proceedByKey_;
            break;
        case PlayDevice::Gamepad:
            input_->Tap(SDL_CONTROLLER_BUTTON_A);
            ++inputTally_.proceedKeys;
            break;
        case PlayDevice::Touch:
            if (button) input_->Click(*button);
            ++inputTally_.proceedButtons;
            break;
    }
}

// This only presses cancel. serving_ and inputStep_ are left as they are, because the regular
// state still needs them to settle the service. If the dialogue is still open after the wait, the
// step that gave up runs again and cancels once more.
void ScriptedConductor::LeaveDialogueByInput() {
    Player::DialogueController* d = dialogue_.get();
    switch (input_->device()) {
        case PlayDevice::KeyboardMouse: input_->Tap(SDL_SCANCODE_ESCAPE); break;
        case PlayDevice::Gamepad: input_->Tap(SDL_CONTROLLER_BUTTON_B); break;
        case PlayDevice::Touch:
            if (const auto* cancel = d ? Child(d->dialogueUI, "CancelButton") : nullptr) input_->Click(*cancel);
            break;
    }
    ++inputTally_.cancels;
    WaitReal(0.4);
}

// A dialogue is a row of numbered steps in inputStep_: 0 to 4 lead up to the handing stage, 10 to
// 13 take cash, 20 to 32 a card or no payment, 40 to 42 a pass. The caller has checked that
// dialogue_ is live and open with this rider.
void ScriptedConductor::TalkByInput(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    // A dialogue that goes nowhere is left, as a player would.
    if (Now() - inputSince_ > 30.0) {
        ++inputTally_.givenUp;
        served_.erase(&p.gameObject());
        notBefore_[&p.gameObject()] = Now() + 10.0;
        return LeaveDialogueByInput();
    }
    const Passengers::PassengerFight* f = p.fightController.get();
    // A rider counts as a fighter only while its fight is still open: ready for one, not yet won
    // or lost, and allowed to be fought. Once the fight is settled or skipped, this turns false
    // and the rider is served like the others.
    const bool fightable = f && f->ReadyToFight() && !p.HasWonFight() && !f->LostFight() && !p.CantBeFought();
    const auto pressFight = [&](const char* button, SDL_Scancode key, SDL_GameControllerButton pad) {
        switch (input_->device()) {
            case PlayDevice::KeyboardMouse: input_->Tap(key); break;
            case PlayDevice::Gamepad: input_->Tap(pad); break;
            case PlayDevice::Touch:
                if (const auto* b = Child(d.phraseObject, button)) input_->Click(*b);
                break;
        }
    };
    switch (inputStep_) {
        case 0:
            // The view glides beside the rider first.
            pendingKind_ = ServedBy::Nothing;
            inputStep_ = 1;
            WaitReal(0.4);
            return;
        case 1: {
            // Counts finished services of every payment kind, so one cash rider and one pass are
            // enough to reach the 2 asked for below. The fight then comes after some ordinary
            // serving.
            const int servedSoFar = inputTally_.cashServed + inputTally_.cardsByDrag + inputTally_.cardsByButtons +
                                    inputTally_.passesChecked;
            if (fightOnce && !fightDone_ && servedSoFar >= 2 && !p.CantBeFought() && !p.HasWonFight()) {
                // Fight marks the rider; a second fight starts the fight.
                fightDone_ = true;
                // fightDone_ is set before this press, so the fight is tried once, whatever comes
                // of it. A rider that was a fighter already needs no second press and goes to step
                // 3; the others get it in step 2.
                pressFight("FightButton", SDL_SCANCODE_F, SDL_CONTROLLER_BUTTON_X);
                inputStep_ = fightable ? 3 : 2;
                WaitReal(0.3);
                return;
            }
            if (fightable) {
                Player::IMoneyManager* money = engine::LiveInstance(d.moneyManagerSocket);
                // The step stays at 1 after paying. In the next call fightable is worked out
                // again: if the skip was taken the rider is served, if not the price is paid again
                // while the bag still holds it.
                if (payToSkipFights && !p.CantSkipFight() && money && money->TotalAmount() >= d.skipFightPrice) {
                    pressFight("SkipFightButton", SDL_SCANCODE_G, SDL_CONTROLLER_BUTTON_Y);
                    WaitReal(0.4);
                    return;
                }
                ++inputTally_.givenUp;
                return LeaveDialogueByInput();
            }
            // An empty set lets every payment through; otherwise a rider whose payment is not in
            // it is left before anything is handed over.
            if (!servePaymentsOnly.empty() && !servePaymentsOnly.count(static_cast<int>(p.PaymentType()))) {
                return LeaveDialogueByInput();
            }
            // The bag and the count of other money events are noted before Proceed, while nothing
            // of this service has changed hands.
            if (Player::IMoneyManager* money = engine::LiveInstance(d.moneyManagerSocket))
                bagAtStart_ = money->TotalAmount();
            otherAtStart_ = otherMoneyEvents_;
            Proceed();
            ++tally_.handed;
            inputStep_ = 4;
            WaitReal(0.5);
            return;
        }
        case 2:
            pressFight("FightButton", SDL_SCANCODE_F, SDL_CONTROLLER_BUTTON_X);
            inputStep_ = 3;
            WaitReal(0.4);
            return;
        // Reached only if the player is still in the dialogue: had the fight begun, ActByInput
        // would have gone to FightByInput. With fightDone_ set, step 1 does not press for a fight
        // again.
        case 3:
            // No fight came (the rider may not be fought): serve it.
            inputStep_ = 1;
            return;
        case 4:
            // inputSince_ still holds the time at which the dialogue opened, so the 8 seconds
            // cover the opening steps too.
            if (!d.IsHandingStage()) {
                if (Now() - inputSince_ > 8.0) return LeaveDialogueByInput();
                Proceed();
                WaitReal(0.5);
                return;
            }
            inputTries_ = 0;
            // The clock starts anew for the serving. The limits of 4 to 6 seconds in its first
            // steps, and the 30 seconds above, now count from here.
            inputSince_ = Now();
            // The starting step picks the way of serving. Payments that are neither cash, card nor
            // a pass begin at 30, which goes by the card buttons without trying to drag the
            // terminal.
            switch (p.PaymentType()) {
                case PaymentTypes::Cash: inputStep_ = 10; break;
                case PaymentTypes::TravelPassCorrect:
                case PaymentTypes::TravelPassIncorrect: inputStep_ = 40; break;
                case PaymentTypes::Card: inputStep_ = 20; break;
                default: inputStep_ = 30; break;
            }
            return;
        default:
            break;
    }
    // Tested from the highest down, so each range needs only its lower end: step 31 is not 40 or
    // more but is over 20 and goes to the card, and step 12 passes both tests and goes to the
    // cash.
    if (inputStep_ >= 40) return ServePassByInput(p);
    if (inputStep_ >= 20) return ServeCardByInput(p);
    return ServeCashByInput(p);
}

void ScriptedConductor::ServeCashByInput(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    Player::UIManager* hud = Player::UIManager::instance.get();
    if (!hud) return;
    switch (inputStep_) {
        case 10:
            // The button may take a moment to come up with the handing stage; after 4 seconds
            // without it the dialogue is left.
            if (!Pressable(hud->takeCashButton)) {
                if (Now() - inputSince_ > 4.0) LeaveDialogueByInput();
                return;
            }
            input_->Click(hud->takeCashButton->gameObject());
            inputStep_ = 11;
            // The bag comes into view.
            WaitReal(1.3);
            return;
        case 11: {
            // One bill for each round, with the sum still owed read afresh every time, so a bill
            // that missed the rider is simply given again. After 12 rounds the change is taken as
            // it stands, so bills that keep missing cannot hold the service up.
            const int owed = p.ExpectedChange();
            if (owed <= 0 || ++inputTries_ > 12) {
                inputStep_ = 12;
                inputSince_ = Now();
                return;
            }
            Player::BagUnit* bag = d.bag.get();
            if (!bag) return;
            // The largest bill that the change still holds, else the smallest that covers it.
            Player::BagPocket* pick = nullptr;
            for (auto& ref : bag->pockets)
                if (Player::BagPocket* pocket = ref.get(); pocket && pocket->Bill() && pocket->Amount() > 0) {
                    // Empty pockets are skipped. With 7 owed and bills of 1, 2, 5 and 10, the pick
                    // climbs from 1 to 2 to 5, and 10 does not replace it because 5 still fits.
                    // With 3 owed and only 5 and 10 left, 5 is taken, as the smaller of the two
                    // that cover it.
                    const int v = pocket->Bill()->Value();
                    if (v <= owed && (!pick || pick->Bill()->Value() > owed || v > pick->Bill()->Value())) pick = pocket;
                    else if (v > owed && (!pick || (pick->Bill()->Value() > owed && v < pick->Bill()->Value()))) pick = pocket;
                }
            // No pocket holds a bill, so the cash is handed over with the change given so far.
            if (!pick) {
                inputStep_ = 12;
                return;
            }
            // The pocket has to be pressable to be dragged from; if it is not, its button is used.
            // A rider off the screen does not stop the drag, which then ends 200 along y from the
            // pocket.
            const auto pocketAt = PressPoint(pick->gameObject(), pick->col.get());
            const auto riderAt = InputPlayer::OnScreen(Chest(p));
            if (dragNext_ && pocketAt) {
                // Taken out of the pocket with the hand and let go over the rider.
                input_->HandTo(*pocketAt);
                input_->HandPress();
                input_->HandTo(riderAt ? *riderAt : *pocketAt + Vector2(0.f, 200.f));
                input_->HandRelease();
                ++inputTally_.billsDragged;
            } else if (Pressable(pick->billButton)) {
                input_->Click(pick->billButton->gameObject());
                ++inputTally_.billButtons;
            }
            tally_.changeGiven += pick->Bill()->Value();
            // Dragging and the pocket's button take turns, so both ways of giving change are used
            // within one run.
            dragNext_ = !dragNext_;
            WaitReal(0.35);
            return;
        }
        case 12:
            // The kind is noted with the press, and the regular state counts it once the ticket is
            // seen. Step 13 has nothing left to do but wait for the dialogue to close.
            if (Pressable(hud->giveCashButton)) {
                farePaid_ = true;
                input_->Click(hud->giveCashButton->gameObject());
                pendingKind_ = ServedBy::Cash;
                inputStep_ = 13;
                WaitReal(0.5);
            } else if (Now() - inputSince_ > 3.0) {
                ++inputTally_.givenUp;
                LeaveDialogueByInput();
            }
            return;
        default:
            return;
    }
}

void ScriptedConductor::ServeCardByInput(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    Player::UIManager* hud = Player::UIManager::instance.get();
    Player::TicketRoll* roll = d.ticketRoll.get();
    Player::POS* terminal = d.pos.get();
    if (!hud) return;
    const auto riderAt = InputPlayer::OnScreen(Chest(p));
    // Shared by the terminal and the ticket roll. False means that no event was queued, for want
    // of a point to press. True means only that the drag is on its way; whether the rider took the
    // thing is read from its state in a later step.
    const auto dragTo = [&](const engine::GameObject& thing, const engine::Collider* col) {
        const auto at = PressPoint(thing, col);
        if (!at) return false;
        input_->HandTo(*at);
        input_->HandPress();
        input_->HandTo(riderAt ? *riderAt : *at + Vector2(0.f, 200.f));
        input_->HandRelease();
        return true;
    };
    // The terminal can be taken only while it is shown and its collider is on. This is tested
    // before each drag, which also keeps dragTo from being handed a null terminal.
    const auto terminalUsable = [&] {
        const engine::Collider* col = terminal ? terminal->col.get() : nullptr;
        return terminal && terminal->gameObject().activeInHierarchy() && col && col->enabled();
    };
    switch (inputStep_) {
        case 20: {
            // The terminal taken into the hand and held out to the rider, one card payer; the
            // card buttons the next (a pad, with no pointer for the buttons, always by hand).
            const bool byHand = cardByHand_ || input_->device() == PlayDevice::Gamepad;
            cardByHand_ = !cardByHand_;
            if (byHand && terminalUsable() && dragTo(terminal->gameObject(), terminal->col.get())) {
                inputStep_ = 22;
                WaitReal(0.5);
                return;
            }
            // Either it is the buttons' turn or the terminal could not be dragged yet. The same
            // button serves both: step 21 then drags the terminal it brought up, step 31 goes on
            // to the swipe button.
            if (!Pressable(hud->takeCardButton)) {
                if (Now() - inputSince_ > 4.0) LeaveDialogueByInput();
                return;
            }
            // The take-card button brings the terminal up.
            input_->Click(hud->takeCardButton->gameObject());
            inputStep_ = byHand ? 21 : 31;
            WaitReal(0.8);
            return;
        }
        case 21:
            // The second chance for the drag. If the terminal still cannot be grabbed, the card is
            // read by the swipe button instead.
            if (terminalUsable() && dragTo(terminal->gameObject(), terminal->col.get())) {
                inputStep_ = 22;
                WaitReal(0.5);
            } else {
                inputStep_ = 31;
            }
            return;
        case 22:
            // The drag did not bring the payment about, so the buttons take over. A ticket is
            // dragged out only after the rider has paid.
            if (!p.HasPaid()) {
                inputStep_ = 31;
                return;
            }
            farePaid_ = true;
            if (roll && dragTo(roll->gameObject(), roll->gameObject().GetComponent<engine::Collider>())) {
                pendingKind_ = ServedBy::CardDrag;
                inputStep_ = 23;
                WaitReal(0.6);
            } else {
                ++inputTally_.givenUp;
                LeaveDialogueByInput();
            }
            return;
        case 23:
            // A ticket that missed is dragged again. inputTries_ starts at 0, so the rounds with 1
            // and 2 go back to step 22 and the third stays here, which makes three drags at most.
            // With the ticket taken, the step just waits for the dialogue to close.
            if (++inputTries_ <= 2 && roll && !p.GotTicket()) inputStep_ = 22;
            return;
        case 30:
            if (!Pressable(hud->takeCardButton)) {
                if (Now() - inputSince_ > 4.0) LeaveDialogueByInput();
                return;
            }
            input_->Click(hud->takeCardButton->gameObject());
            inputStep_ = 31;
            WaitReal(0.6);
            return;
        case 31:
            if (!Pressable(hud->SwipeCardButton)) {
                if (Now() - inputSince_ > 6.0) LeaveDialogueByInput();
                return;
            }
            input_->Click(hud->SwipeCardButton->gameObject());
            // The swipe button is pressed for riders without payment as well, so the fare is put
            // down as paid only if the rider pays by card.
            farePaid_ = p.PaymentType() == PaymentTypes::Card;
            pendingKind_ = ServedBy::CardButtons;
            inputStep_ = 32;
            // The terminal turns and reads the card.
            WaitReal(2.6);
            return;
        case 32:
            // Served or not (no payment, a refused card), the rider is left.
            return LeaveDialogueByInput();
        default:
            return;
    }
}

// Waits until the hand holds the pass, reads it as drawn in its layout, and answers with one
// press. farePaid_ and step 42 carry that answer over to the regular state.
void ScriptedConductor::ServePassByInput(Passengers::Passenger& p) {
    Player::DialogueController& d = *dialogue_.get();
    Player::UIManager* hud = Player::UIManager::instance.get();
    Player::HandController* hand = d.handController.get();
    if (!hud || !hand) return;
    switch (inputStep_) {
        case 40:
            if (!hand->HoldingTravelPass()) {
                if (Now() - inputSince_ > 4.0) LeaveDialogueByInput();
                return;
            }
            inputStep_ = 41;
            // The accept and deny buttons take presses a moment after they show.
            WaitReal(1.2);
            return;
        case 41: {
            // Today's date beside the pass, the holder's photo, and every label filled.
            const auto layout = d.PassLayout();
            using L = Passengers::TravelPassLayout;
            auto text = [](const engine::Ref<engine::Label>& l) { return l ? l->text() : std::string(); };
            // Each layout has its own date label and photo, so both must be picked by the same
            // layout; the others may not show this rider's pass.
            const auto& exp = layout == L::Regular    ? hand->travelPassExpTMP
                              : layout == L::Extended ? hand->travelPassExtendedExpTMP
                                                      : hand->travelPassSpaceExpTMP;
            const auto& photo = layout == L::Regular    ? hand->travelPassPhotoImage
                                : layout == L::Extended ? hand->travelPassExtendedPhotoImage
                                                        : hand->travelPassSpacePhotoImage;
            // A pass that runs out today is still good. An unreadable expiry is -1 and falls below
            // today's date. If today's date cannot be read either, -1 >= -1 would let the pass
            // through, and the second test stops that.
            bool good = Date(text(exp)) >= Date(text(d.currentDateTMP)) && Date(text(d.currentDateTMP)) > 0;
            // The photo has to be the very sprite of the rider's own avatar; a pass with no photo
            // fails too.
            if (!photo || photo->sprite != p.AvatarPhoto()) good = false;
            const engine::Ref<engine::Button>& choice = good ? hud->AcceptTravelPass : hud->deniedTravelPass;
            if (!Pressable(choice)) {
                if (Now() - inputSince_ > 6.0) LeaveDialogueByInput();
                return;
            }
            farePaid_ = good;
            input_->Click(choice->gameObject());
            ++inputTally_.passesChecked;
            inputStep_ = 42;
            WaitReal(0.5);
            return;
        }
        default:
            return;
    }
}

// --- Walking about ------------------------------------------------------------------------------

bool ScriptedConductor::KickAndGrabByInput() {
    // True means that the step used this frame; false lets RegularByInput go on to the pause and
    // the riders. The steps pick a target, aim, kick, aim at the fallen body, grab it, and let it
    // go.
    Player::UIManager* hud = Player::UIManager::instance.get();
    Player::InteractableRaycast* ray = ray_.get();
    Player::GrabManager* grab = grab_.get();
    Passengers::Passenger* target = kickTarget_.get();
    if (!hud || !ray || !grab) return false;
    // Ends the whole exercise for the shift, while retryLater only clears the target so that step
    // 0 can look for another one in a later call.
    const auto giveUp = [&] {
        kickDone_ = true;
        kickTarget_.reset();
        return false;
    };
    // Missed, or nobody near: another time.
    const auto retryLater = [&] {
        kickStep_ = 0;
        kickTarget_.reset();
        return false;
    };
    // The later steps use the target without checking it again, so one that is gone or has left
    // the bus has to be caught here.
    if (kickStep_ > 0 && (!target || !target->IsInBus())) return retryLater();
    switch (kickStep_) {
        case 0: {
            // A standing rider within the foot's reach and in sight, as one is beside the
            // conductor after a talk.
            auto* crowd = harness_.crowd();
            engine::Camera* camera = ray->mainCamera.get();
            // At a stop: a body knocked over can be grabbed only while the doors are open.
            Bus::BusUnit* bus = harness_.bus();
            if (!crowd || !camera || !bus || !bus->AnyDoorOpen()) return false;
            const Vector3 eye = camera->transform().position();
            float best = 1e9f;
            for (engine::GameObject* go : crowd->PassengersInBus()) {
                auto* p = go ? go->GetComponent<Passengers::Passenger>() : nullptr;
                if (!p || (p->aiController && p->aiController->IsSitting()) || p->InInteraction() || Ragdolled(*p))
                    continue;
                // Height is left out of the distance: the eye is well above the rider's position,
                // and the 1.2 below is meant along the floor.
                Vector3 flat = p->transform().position() - eye;
                flat.y = 0.f;
                const float dist = glm::length(flat);
                engine::RaycastHit hit;
                const Vector3 to = Chest(*p) - eye;
                // The ray ends 0.3 behind the chest, and its first hit has to belong to this same
                // rider; a seat or another rider in between rules it out.
                const bool inSight = engine::Physics::Raycast(eye, glm::normalize(to), hit, glm::length(to) + 0.3f,
                                                              ray->interactableLayer) &&
                                     hit.collider && hit.collider->GetComponentInParent<Passengers::Passenger>() == p;
                if (dist < 1.2f && inSight && dist < best) best = dist, kickTarget_ = p;
            }
            if (!kickTarget_) return false;
            kickStep_ = 2;
            inputSince_ = Now();
            return true;
        }
        case 1:
        case 2:
            input_->Aim(Chest(*target));
            kickStep_ = 3;
            return true;
        case 3:
            // The kick is clicked only with the crosshair on the chosen rider, since riders shift
            // about while the view turns. Otherwise the aim is taken again, for up to 4 seconds
            // from the choice.
            if (!Shown(hud->kickButton) || ray->InteractableObject() != static_cast<Frame::IInteractable*>(target)) {
                if (Now() - inputSince_ > 4.0) return retryLater();
                kickStep_ = 2;
                return true;
            }
            input_->Click(hud->kickButton->gameObject());
            kickStep_ = 4;
            WaitReal(1.0);
            return true;
        case 4:
            // Still on its feet a second after the click: the kick missed and is not counted.
            if (!Ragdolled(*target)) return retryLater();
            ++inputTally_.kicks;
            kickStep_ = 5;
            inputSince_ = Now();
            return true;
        case 5: {
            // The grab button comes up with the crosshair on the fallen body.
            if (Shown(hud->grabButton)) {
                input_->Click(hud->grabButton->gameObject());
                kickStep_ = 6;
                WaitReal(0.6);
                return true;
            }
            // The kick has been counted by now, so a body that gets up again or cannot be grabbed
            // within 6 seconds ends the exercise instead of starting another kick.
            if (Now() - inputSince_ > 6.0 || !Ragdolled(*target)) return giveUp();
            // The fallen body where it lies: its bones, the hips and the spine first.
            Vector3 body = target->transform().position() + Vector3(0.f, 0.3f, 0.f);
            // The first enabled collider on the ragdoll layer is aimed at. The point just above
            // the rider's own position is used only when there is none, as the body may lie away
            // from it.
            for (engine::Collider* bone : target->gameObject().GetComponentsInChildren<engine::Collider>())
                if (bone->enabled() && bone->gameObject().layer() == Layers::kRagdollBones) {
                    body = bone->bounds().center;
                    break;
                }
            input_->Aim(body, 1.5f, 1.f);
            input_->Wait(0.1f);
            return true;
        }
        case 6:
            if (!grab->isGrabbing) return giveUp();
            ++inputTally_.grabs;
            // The body is held for half a second, then the same button is pressed again to let go.
            // The next step counts the release only if the grab has ended.
            input_->Wait(0.5f);
            input_->Click(hud->grabButton->gameObject());
            kickStep_ = 7;
            WaitReal(0.6);
            return true;
        default:
            if (!grab->isGrabbing) ++inputTally_.letGo;
            return giveUp();
    }
}

// In order: the kick, the pause, talking to the rider under the crosshair, turning to one in
// sight, and walking towards the nearest. Each takes the frame for itself, and the later calls
// lead from walking to aiming to pressing.
void ScriptedConductor::RegularByInput() {
    Player::InteractableRaycast* ray = ray_.get();
    auto* crowd = harness_.crowd();
    Bus::BusUnit* bus = harness_.bus();
    engine::Camera* camera = ray ? ray->mainCamera.get() : nullptr;
    if (!ray || !crowd || !bus || !camera) return;
    const bool servedOne = inputTally_.cashServed + inputTally_.cardsByDrag + inputTally_.cardsByButtons +
                               inputTally_.passesChecked > 0;
    // KickAndGrabByInput stands last in the condition because it acts when called; the tests
    // before it keep it from running when it is switched off or done.
    if (kickAndGrabOnce && !kickDone_ && servedOne && input_->device() != PlayDevice::Gamepad && KickAndGrabByInput())
        return;
    if (pauseOnce && !pausedDone_ && !paused_ && !pauseAsked_ && servedOne) {
        switch (input_->device()) {
            case PlayDevice::KeyboardMouse: input_->Tap(SDL_SCANCODE_ESCAPE); break;
            case PlayDevice::Gamepad: input_->Tap(SDL_CONTROLLER_BUTTON_START); break;
            case PlayDevice::Touch:
                if (auto* hud = Player::UIManager::instance.get(); hud && hud->optionButton)
                    input_->Click(hud->optionButton->gameObject());
                break;
        }
        // Keeps the pause from being pressed a second time before the panel has come up;
        // PauseOrResumeByInput takes the flag down when it sees the panel.
        pauseAsked_ = true;
        WaitReal(0.3);
        return;
    }
    if (!servePassengers) return;

    const Vector3 eye = camera->transform().position();
    // A little short of the ray's own range, so that a rider found here is still within reach once
    // the view has turned to it.
    const float reach = static_cast<float>(ray->maxDistance) - 0.3f;
    const auto pressInteract = [&] {
        switch (input_->device()) {
            case PlayDevice::KeyboardMouse:
                input_->HandPress();
                input_->HandRelease();
                break;
            case PlayDevice::Gamepad:
                input_->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
                input_->PadTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
                break;
            case PlayDevice::Touch:
                if (auto* hud = Player::UIManager::instance.get(); hud && Shown(hud->interactButton))
                    input_->Click(hud->interactButton->gameObject());
                break;
        }
        WaitReal(0.4);
    };
    // Whoever not yet served the crosshair is on is talked to.
    if (auto* under = dynamic_cast<Passengers::Passenger*>(ray->InteractableObject());
        under && !served_.count(&under->gameObject()) && under->IsInBus()) {
        // Noted before the press, because ActByInput compares it with the rider whose dialogue
        // then opens.
        approach_ = under;
        pressInteract();
        return;
    }
    // The riders not yet served, and where each shows in sight within reach (a point of it that
    // a line from the eye meets first).
    struct Seen {
        Passengers::Passenger* rider;
        Vector3 point;
        float turn;
    };
    std::vector<Seen> seen;
    Passengers::Passenger* nearest = nullptr;
    float nearestDistance = 1e9f;
    for (engine::GameObject* go : crowd->PassengersInBus()) {
        auto* q = go ? go->GetComponent<Passengers::Passenger>() : nullptr;
        if (!q || served_.count(go) || Ragdolled(*q)) continue;
        if (auto later = notBefore_.find(go); later != notBefore_.end() && Now() < later->second) continue;
        const float d = glm::length(q->transform().position() - eye);
        // The nearest rider is noted before any test of sight, so that there is someone to walk to
        // when nobody can be seen.
        if (d < nearestDistance) nearestDistance = d, nearest = q;
        // The first height in sight is enough; a rider enters the list once at most.
        for (int v = 0; v < 3; ++v) {
            const Vector3 point = Chest(*q, v);
            const Vector3 to = point - eye;
            // Points closer than 0.5 to the eye are passed over, along with those out of reach.
            if (glm::length(to) > reach || glm::length(to) < 0.5f) continue;
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(eye, glm::normalize(to), hit, reach, ray->interactableLayer) || !hit.collider)
                continue;
            // The ray met something else first, such as another rider standing in front, so this
            // point is hidden.
            if (hit.collider->GetComponentInParent<Passengers::Passenger>() != q) continue;
            seen.push_back({q, point, InputPlayer::AimError(point)});
            break;
        }
    }
    if (!seen.empty()) {
        // The rider that needs the smallest turn is taken, not the nearest one. Right after an aim
        // that is usually the same rider again, which is why the tries are counted below.
        const Seen& best = *std::min_element(seen.begin(), seen.end(),
                                             [](const Seen& a, const Seen& b) { return a.turn < b.turn; });
        if (approach_.get() != best.rider) {
            approach_ = best.rider;
            inputTries_ = 0;
        }
        // Aimed a few times with no luck: the rider is let be for a while.
        if (++inputTries_ > 4) {
            // A success shows in the next call as this rider under the crosshair, and the press
            // above is made before this is reached. So four aims have failed here, and the fifth
            // round sets the rider aside for 4 seconds and leaves the turn to others.
            notBefore_[&best.rider->gameObject()] = Now() + 4.0;
            approach_.reset();
            return;
        }
        input_->Aim(best.point, 0.6f, 1.5f);
        input_->Wait(0.05f);
        return;
    }
    if (!nearest) return;
    // Nobody in sight: along the aisle towards the nearest, out into it first.
    const engine::Transform& busT = bus->transform();
    // Worked out in the bus's own space, where the aisle stays put while the bus drives and turns.
    const Vector3 at = busT.InverseTransformPoint(eye);
    const Vector3 rider = busT.InverseTransformPoint(nearest->transform().position());
    // With the aisle at 0.25, anything from -0.10 to 0.60 counts as being in it. From outside, the
    // first walk goes straight across at the same z, so that the walk along the bus does not run
    // into the seats.
    if (std::fabs(at.x - kAisleX) > 0.35f) {
        input_->WalkTo(busT.TransformPoint(Vector3(kAisleX, 0.f, at.z)), 0.2f, 2.f);
        return;
    }
    // The spot is one unit short of the rider, on the conductor's side: from z 0 towards a rider
    // at 2 it is 1. The clamp keeps it inside the bus, so for a rider at 6 the spot is 4.5 instead
    // of 5.
    const float side = rider.z < at.z ? 1.f : -1.f;
    const float spotZ = std::clamp(rider.z + side, -5.f, 4.5f);
    if (std::fabs(spotZ - at.z) < 0.4f) {
        // Beside it already and still nothing in sight: let it be for a while.
        notBefore_[&nearest->gameObject()] = Now() + 4.0;
        return;
    }
    // The spot is turned into a world point only now; after this walk the next call works it out
    // again from where the bus and the rider are then.
    input_->WalkTo(busT.TransformPoint(Vector3(kAisleX, 0.f, spotZ)), 0.35f, 4.f);
}

}  // namespace testing_support
