#pragma once
// The dialogue state's component: the talk with a passenger and the handing of payments (cash
// with change counted out of the bag, a card on the terminal, a travel pass checked against
// today's date and the photo, the ticket). The state machine enables it in the dialogue mode
// and disables it in every other mode. Every payment can be served by the HUD's buttons or by
// dragging things with the hand cursor. The talk lives in DialogueController.cpp; each payment
// has its file (DialogueCash, DialogueCard, DialogueTravelPass, DialogueTicket).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "engine/core/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/IPassengersManager.h"
#include "game/frame/IStatsManager.h"
#include "game/passengers/TravelPassEventArgs.h"
#include "game/passengers/TravelPassFactory.h"
#include "game/player/HandingState.h"

namespace engine {
class Animator;
class CameraBrain;
class GameObject;
class Image;
class Label;
class Transform;
}  // namespace engine
namespace Menus {
class PauseMenu;
}
namespace Bus {
class BusUnit;
}
namespace Passengers {
class CashEventArgs;
class Passenger;
}  // namespace Passengers
namespace Frame {
class TakeableItem;
struct EventArgs;
}  // namespace Frame

namespace Player {

class CameraDragZone;
class DialogeManager;
class KuliokUnit;
class POS;
class TicketRoll;

/// Which of the three travel-pass layouts the route uses.
using TravelPassLayout = Passengers::TravelPassLayout;

class DialogueController : public HandingState {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("passengersManagerSocket", passengersManagerSocket);
        r.Need("moneyManagerSocket", moneyManagerSocket);
        r.Need("bag", bag);
        r.Need("handController", handController);
        r.Need("ticketRoll", ticketRoll);
        r.Need("pos", pos);
        r.Need("dialogueUI", dialogueUI);
    }

    std::shared_ptr<Passengers::PassengersManagerSocket> passengersManagerSocket;
    std::shared_ptr<MoneyManagerSocket> moneyManagerSocket;
    std::shared_ptr<Stats::StatsManagerSocket> statsManagerSocket;

    // The talk.
    engine::Ref<engine::GameObject> phraseObject;
    engine::Ref<engine::Image> phrasePanel;
    /// The passenger's phrase line; the tutorial writes its hints here.
    engine::Ref<engine::Label> phraseText;
    std::string defaultPhraseSprite;
    /// The greeting line.
    engine::Ref<engine::Label> dialogueText;
    engine::Ref<engine::Label> skipFightPriceTMP;
    int skipFightPrice = 50;
    /// The greeting lines.
    std::shared_ptr<const DialogeManager> dialogeManager;
    engine::Ref<Menus::PauseMenu> pauseMenu;

    // The payments.
    engine::Ref<engine::Label> currentDateTMP;
    engine::Ref<engine::GameObject> currentDateIndicator;
    engine::Ref<engine::GameObject> expectedChangeObject;
    engine::Ref<engine::Label> expectedChangeTMP;
    engine::Ref<engine::Label> receivedChangeTMP;
    engine::Ref<engine::Label> totalChangeTMP;
    engine::Ref<engine::Label> givingChangeTMP;
    engine::Ref<TicketRoll> ticketRoll;
    engine::Ref<POS> pos;
    engine::Ref<KuliokUnit> kuliok;
    /// The hand cursor's object, parent of a travel pass taken back into the hand.
    engine::Ref<engine::Transform> handObj;
    /// The three pass layouts' rectangles.
    engine::Ref<engine::Transform> travelPassRectTransform;
    engine::Ref<engine::Transform> travelPassExtendedRectTransform;
    engine::Ref<engine::Transform> travelPasSpaceRectTransform;
    /// Where a pass taken back sits in the hand.
    engine::Ref<engine::Transform> travelPassHandLocation;
    /// Where a released pass lies at the side of the screen.
    engine::Ref<engine::Transform> travelPassSideLocation;
    /// The main camera's driver (may be absent) and the main camera the bag view tilts.
    engine::Ref<engine::CameraBrain> cameraDriver;
    engine::Ref<engine::Transform> mainCamera;
    /// The look zone whose turning the payment steps stop and allow.
    engine::Ref<CameraDragZone> lookZone;
    /// Shown for the whole dialogue: the cancel and proceed controls.
    engine::Ref<engine::GameObject> dialogueUI;
    /// The bus, which speeds up once nobody aboard is left to serve.
    engine::Ref<Bus::BusUnit> busUnit;

    // Input actions (each acts when performed).
    engine::InputActionReference fightAction;
    engine::InputActionReference skipFightAction;
    engine::InputActionReference stopAnnoyanceAction;
    engine::InputActionReference takeTravelPassAction;
    engine::InputActionReference proceedAction;
    /// Leaves the dialogue (refused while the passenger may not be left).
    engine::InputActionReference cancelInteractionAction;

private:
    bool controlsUIOff = false;
    engine::Ref<Passengers::Passenger> activePassenger;
    int moneyAtDialogueStart = 0;
    bool isTravelPassIdle = false;
    std::optional<Passengers::TravelPassEventArgs> travelPassEventArgs;
    bool gaveChange = false;
    int moneyReceived = 0;
    int moneyGiving = 0;

public:
    Passengers::Passenger* ActivePassenger() const { return activePassenger.get(); }
    bool GaveChange() const { return gaveChange; }
    bool IsTravelPassIdle() const { return isTravelPassIdle; }
    int MoneyReceived() const { return moneyReceived; }
    int MoneyGiving() const { return moneyGiving; }
    bool ControlsUIOff() const { return controlsUIOff; }
    /// The pass layout of the route (space first, then extended, else regular).
    TravelPassLayout PassLayout() const;
    /// The pass layout's rectangle and its animator.
    engine::Transform* PassLayoutRect() const;

    // The talk.
    void CancelInteractionFromUIButton();
    void TryCancelInteraction() {}
    void ProceedFromUIButton();
    void Fight();
    void SkipFight();
    void StopAnnoyance();
    void PassengerTryStopDialogue();
    void TurnOffControlsUI() { controlsUIOff = true; }
    void StopHandingStage1();
    void Disable();
    /// Whether a fight can start with the passenger now.
    static bool IsFightable(const Passengers::Passenger& passenger);

    // The handing stage.
    void StartHandingStage() override;
    void StopHandingStage() override;
    void ManageCamerasTransition() override;
    void ResetCamPosAfterBag();

    // Cash.
    void TakeCashViaButton();
    void PaidChange(int index);
    void GiveChange();
    void HandleCashTake(engine::Object* sender, const Passengers::CashEventArgs* e);
    void HandleCashRelease(const BillList& bills);
    /// Writes the change display.
    void RenderChange();

    // Card.
    /// The take-card button's step: terminal shown and straight, swipe button, bag view later.
    void ShowSwipeCard();
    void SwipeCard();
    void ActionAfterSwipeCard();
    void HandlePOSTake(Frame::TakeableItem* sender, const Frame::EventArgs* e);
    void HandlePOSRelease();

    // Travel pass.
    void HandleTravelPassTake(engine::Object* sender, const Passengers::TravelPassEventArgs* e);
    void HandleTravelPassRelease();
    void TakeIdleTravelPass();
    void AcceptTravellPass();
    void DeniedTravellPass();
    /// The current-date text shows today's date of the passengers service.
    void ShowCurrentDate();

    // Ticket.
    /// The hand-over; `fromButtons` for the button paths and the start of a paid passenger's
    /// handing stage, false for a ticket released from the hand.
    void HandleTicketRelease(bool fromButtons = true);
    void HandleTicketTake(Frame::TakeableItem* sender, const Frame::EventArgs* e);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Passengers::IPassengersManager* Crowd() const;
    IMoneyManager* Money() const;
    Stats::IStatsManager* Stats() const;
    /// Runs `step` `delay` s of real time later, only if this dialogue with the same passenger
    /// is still on by then.
    void Later(float delay, std::function<void()> step);
    void SetCanRotate(bool value);
    void SwitchOffCameraDriver();
    /// The bills in the hand go into the bag's pockets and leave the hand.
    void MoveHandBillsToPockets();
    void CheckPocketButtons();
    void StartFight(Passengers::Passenger& passenger);
    void OnAction(const engine::InputAction::CallbackContext& context, void (DialogueController::*step)());
    void HandleFightAction(const engine::InputAction::CallbackContext& c) { OnAction(c, &DialogueController::Fight); }
    void HandleSkipFightAction(const engine::InputAction::CallbackContext& c) { OnAction(c, &DialogueController::SkipFight); }
    void HandleStopAnnoyanceAction(const engine::InputAction::CallbackContext& c) {
        OnAction(c, &DialogueController::StopAnnoyance);
    }
    void HandleTakeTravelPassAction(const engine::InputAction::CallbackContext& c) {
        OnAction(c, &DialogueController::TakeIdleTravelPass);
    }
    void HandleProceedAction(const engine::InputAction::CallbackContext& c) {
        OnAction(c, &DialogueController::ProceedFromUIButton);
    }
    void HandleCancelAction(const engine::InputAction::CallbackContext& c);
    /// A cancel from a key or a touch leaves once the pause menu has seen the same press, so a
    /// key bound to both does not also open the pause menu.
    engine::Routine LeaveAfterPauseProcessing(engine::Ref<Passengers::Passenger> who);
    bool leaving_ = false;
    bool PointerInside(const engine::Transform* rect) const;
    engine::Animator* PassLayoutAnimator() const;
    void Subscribe();
    bool subscribed_ = false;
    /// The main camera's local rotation when the bag view opened.
    engine::Quaternion bagViewReturn_{1.f, 0.f, 0.f, 0.f};
    bool bagViewTilted_ = false;
};

}  // namespace Player
