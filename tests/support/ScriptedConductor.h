#pragma once
// A conductor for whole-scene tests: serves the passengers aboard through the operations the
// HUD's buttons and the input call. It turns the player's view to the next passenger aboard it
// has not served yet and, the frame after, presses interact as the interact button does. In the
// dialogue it presses proceed and serves the payment as a player would: cash by the take-cash
// button with the change taken bill by bill from the bag's pockets and dropped on the passenger,
// a card by dragging the terminal and then a ticket from the roll with the mouse, no payment or a
// refused card by the card buttons, a travel pass checked against today's date, the photo and
// its labels. What a passenger then does is the game's own business.
//
// In the input mode (made with an InputPlayer) every action the conductor takes is a platform
// event played by that player, aimed at where things are drawn: it walks and looks with the
// device, talks to a rider by aiming at it and pressing interact, proceeds and cancels, serves
// cash with the HUD's buttons and bills dragged from the bag's pockets (or the pockets' buttons),
// a card with the terminal and a ticket dragged from the roll (or the card buttons), a pass with
// the HUD's accept and deny, closes every new rule with its button, and once a shift pauses and
// resumes, kicks and grabs a rider with the HUD's buttons and fights one rider. It only reads the
// game's state to decide, as a player reads the screen; it calls no panel's or controller's
// operation, and the harness closes no announcement for it. The window repairs and the seller's
// tickets are left out of that mode.

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace Passengers {
class Passenger;
}
namespace Handing::Shop {
class ShopController;
namespace SellableItems {
class SellableItem;
}
}  // namespace Handing::Shop
namespace Bus::Windows {
class BreakableWindow;
}
namespace Player {
class DialogueController;
class FightController;
class GrabManager;
class LegAttack;
class InteractableRaycast;
}  // namespace Player
namespace Passengers {
class Passenger;
}

namespace testing_support {

class InputPlayer;
class RouteHarness;

class ScriptedConductor {
public:
    explicit ScriptedConductor(RouteHarness& harness);
    /// The input mode: `input` plays every action (the harness is told to play it too).
    ScriptedConductor(RouteHarness& harness, InputPlayer& input);
    ~ScriptedConductor();
    ScriptedConductor(const ScriptedConductor&) = delete;
    ScriptedConductor& operator=(const ScriptedConductor&) = delete;

    /// Acts once; the harness calls it before each frame.
    void Act();

    /// Passengers the conductor has pressed interact on.
    int served() const { return static_cast<int>(served_.size()); }
    /// Presses of interact that found something under the view.
    int interactions() const { return interactions_; }
    /// Aims the view at `pickup` and, the frame after, presses interact on what the ray sees,
    /// before any serving.
    void PickUp(engine::GameObject* pickup);
    /// Whether it serves the passengers aboard.
    bool servePassengers = true;
    /// With fewer tickets left than this on the roll, it buys the seller's tickets while the
    /// seller is aboard, between passengers, and with none left it leaves a passenger unserved
    /// rather than press the ticket button on an empty roll (0: neither).
    int restockTicketsBelow = 0;
    /// Ticket packs bought from the seller.
    int ticketPacksBought() const { return ticketPacksBought_; }
    /// Whether it mends the bus's broken windows between services: it sweeps its aim over the
    /// nearest broken pane until the ray sees it past the riders, walks the aisle to other spots
    /// beside the pane when it does not, and holds interact (or presses it with the tape).
    bool repairWindows = true;
    /// Windows it has mended.
    int windowsRepaired() const { return windowsRepaired_; }

    /// What the input mode did, by kind.
    struct InputTally {
        /// Dialogues opened by aiming and pressing interact.
        int talks = 0;
        /// Proceeds by the key (Space, the pad's A) and by the on-screen button.
        int proceedKeys = 0, proceedButtons = 0;
        /// Riders served to the end, by payment: cash, card (terminal and ticket dragged, or the
        /// card buttons), a pass accepted or denied.
        int cashServed = 0, cardsByDrag = 0, cardsByButtons = 0, passesChecked = 0;
        /// Change given: bills dragged from the pockets, and the pockets' buttons.
        int billsDragged = 0, billButtons = 0;
        /// Tickets dragged from the roll to the rider.
        int ticketsDragged = 0;
        /// New-rule announcements closed with their button.
        int rulesClosed = 0;
        int pauses = 0, resumes = 0;
        int kicks = 0, grabs = 0, letGo = 0;
        /// Fights started, and how they ended.
        int fights = 0, fightsWon = 0, fightsLost = 0;
        /// Punches and blocks the fight took from the device.
        int fightMoves = 0;
        /// Dialogues left by the cancel input or button.
        int cancels = 0;
        /// Riders given up on (out of reach or sight, or serving went nowhere).
        int givenUp = 0;
    };
    const InputTally& inputTally() const { return inputTally_; }
    /// The input mode's once-a-shift extras.
    bool pauseOnce = true;
    bool kickAndGrabOnce = true;
    bool fightOnce = true;
    /// A rider ready to fight is let go for the skip price while the bag holds it; without, the
    /// conductor leaves that rider be.
    bool payToSkipFights = true;
    /// Riders of other payments are let be (a gamepad reaches neither the take-cash nor the
    /// pass buttons); empty: all.
    std::set<int> servePaymentsOnly;

    /// What the serving came to.
    struct Tally {
        /// Dialogues in which the handing stage started.
        int handed = 0;
        /// Tickets handed over (a passenger's ticket flag going on in a dialogue).
        int tickets = 0;
        /// Passengers that paid a fare in full (cash, card or a good pass).
        int fares = 0;
        /// Passes refused, and passengers left unserved (no payment, refused card).
        int refused = 0;
        /// Bills the conductor dropped on passengers as change, by sum.
        int changeGiven = 0;
        /// Times a passenger was served a second ticket (should stay 0).
        int servedTwice = 0;
        /// Services in which the bag's total moved by other than the fare.
        int wrongBagDeltas = 0;
        /// Services checked for their bag delta (no stop reward fell inside them).
        int bagDeltasChecked = 0;
        /// The route earnings the services should come to: cash taken less change given, the
        /// fares of cards and good passes, less skip prices paid, with the rewards and fines
        /// of passengers thrown out.
        int expectedEarnings = 0;
        /// Passengers thrown out of the bus meanwhile (their rewards and fines move the earnings,
        /// which never go below 0).
        int thrownOut = 0;
    };
    const Tally& tally() const { return tally_; }

    /// Turns the view to a point (the ray sees it in the next frame).
    void LookAt(const engine::Vector3& point);
    /// Starts the dialogue with a passenger, as the interact button on it does.
    void Talk(Passengers::Passenger& passenger);
    /// The kick, as the HUD's kick button does; false when there is no kick in the scene.
    bool Kick();
    /// The grab button's operation on a passenger (grab, or let go of the one held).
    bool Grab(Passengers::Passenger* passenger);
    /// Holds or lets go of the fight's on-screen punch buttons (both held block).
    void HoldPunches(bool left, bool right);
    /// Taps the fight's on-screen cancel (call again a frame later with false to let go).
    void HoldFightCancel(bool held);
    /// Buys goods at the open counter with the mouse, as a player does: the hand cursor onto the
    /// goods, a press takes them, the cursor onto the bag and the press let go there. It steps the
    /// scene itself. False when the goods are not on screen under the cursor's reach or the take
    /// did not put them into the hand; whether the sale went through is the shop's business.
    /// `beforeDrop` runs with the goods over the bag, just before the press is let go.
    bool BuyAtCounter(Handing::Shop::SellableItems::SellableItem& item, const std::function<void()>& beforeDrop = {});
    /// One frame of fighting: with `hit` it presses what the marker in the zone asks for and
    /// lets go once the fists took the action; without, it presses nothing. Call every frame.
    void FightStep(bool hit);

private:
    // --- The input mode (ScriptedConductorInput.cpp) -------------------------------------
    void ActByInput();
    bool CloseRuleByInput();
    bool PauseOrResumeByInput();
    void FightByInput();
    void TalkByInput(Passengers::Passenger& p);
    void ServeCashByInput(Passengers::Passenger& p);
    void ServeCardByInput(Passengers::Passenger& p);
    void ServePassByInput(Passengers::Passenger& p);
    void RegularByInput();
    bool KickAndGrabByInput();
    void LeaveDialogueByInput();
    void Proceed();
    /// Waits `seconds` of unscaled time (the game may be paused meanwhile).
    void WaitReal(double seconds);
    /// The state the player is in.
    int PlayerState() const;
    InputPlayer* input_ = nullptr;
    InputTally inputTally_;
    double realWaitUntil_ = 0.0;
    int inputStep_ = 0;
    int inputTries_ = 0;
    double inputSince_ = 0.0;
    bool paused_ = false, pauseAsked_ = false, pausedDone_ = false, kickDone_ = false, fightDone_ = false;
    bool inFight_ = false, closingRule_ = false;
    int kickStep_ = 0;
    engine::Ref<Passengers::Passenger> kickTarget_;
    engine::Ref<Passengers::Passenger> approach_;
    /// Riders let be for a while (not in sight, or the aim at them went wrong), until when.
    std::map<engine::GameObject*, double> notBefore_;
    bool dragNext_ = true;
    bool cardByHand_ = true;
    bool proceedByKey_ = true;
    /// How the rider being served was last served by the input mode.
    enum class ServedBy { Nothing, Cash, CardDrag, CardButtons };
    ServedBy pendingKind_ = ServedBy::Nothing;

    enum class Phase { Regular, Talk, Serve, Leave };
    void ActRegular();
    void ActTalk(Passengers::Passenger& p);
    void ActServe(Passengers::Passenger& p);
    void ServeCash(Passengers::Passenger& p);
    void ServeCard(Passengers::Passenger& p);
    void ServePass(Passengers::Passenger& p);
    void Finish(Passengers::Passenger* p);
    /// One frame of mending a broken window; false when none is broken.
    bool ActRepairWindow();
    void LetGoOfRepair();
    /// Walks towards the next spot in the aisle beside the pane; true once there or stuck.
    bool WalkToRepairSpot(Bus::Windows::BreakableWindow& window);
    /// Waits `seconds` of game time before acting again.
    void Wait(double seconds);
    /// One step of buying tickets at the seller's counter; false when there is nothing to do.
    bool ActRestock();

    RouteHarness& harness_;
    engine::Ref<Player::FightController> fight_;
    engine::Ref<Player::LegAttack> leg_;
    engine::Ref<Player::GrabManager> grab_;
    engine::Ref<Handing::Shop::ShopController> shop_;
    int fightHeldFrames_ = 0;
    engine::Ref<Player::InteractableRaycast> ray_;
    engine::Ref<Player::DialogueController> dialogue_;
    engine::Ref<engine::GameObject> aimedAt_;
    engine::Ref<Passengers::Passenger> serving_;
    std::set<engine::GameObject*> served_;
    engine::Ref<engine::GameObject> pickUp_;
    engine::Ref<Bus::Windows::BreakableWindow> repairing_;
    /// The window last given up on, tried again only when no other is broken.
    engine::Ref<Bus::Windows::BreakableWindow> gaveUp_;
    double repairStarted_ = 0.0;
    /// The point of the pane aimed at last frame (-1: none yet); the sweep's next one follows.
    int repairAim_ = -1;
    /// The aisle spot walked to, and whether the walk is on.
    int repairSpot_ = 0;
    bool toSpot_ = false;
    /// Where the walk last made headway (bus-local) and when.
    engine::Vector3 walkFrom_{0.f};
    double walkProgressAt_ = 0.0;
    bool walking_ = false;
    bool holding_ = false;
    /// The hold's progress ring as last seen on the pane.
    float repairFill_ = 0.f;
    int windowsRepaired_ = 0;
    bool pickUpAimed_ = false;
    std::map<const Passengers::Passenger*, int> ticketsOf_;
    int interactions_ = 0;
    Phase phase_ = Phase::Regular;
    int step_ = 0;
    double waitUntil_ = 0.0;
    double phaseStarted_ = 0.0;
    int bagAtStart_ = 0;
    int stopsAtStart_ = 0;
    bool hadTicket_ = false;
    bool started_ = false;
    /// Things besides the service that move the bag: stops, passengers thrown out.
    int otherMoneyEvents_ = 0;
    int otherAtStart_ = 0;
    engine::Ref<engine::Object> crowdObject_;
    void HandleStop() { ++otherMoneyEvents_; }
    /// The earnings change as the money service changes them: never below 0.
    void Earn(int amount) { tally_.expectedEarnings = std::max(0, tally_.expectedEarnings + amount); }
    void HandleScammerOut(Passengers::Passenger*) {
        ++otherMoneyEvents_;
        ++tally_.thrownOut;
        Earn(10);
    }
    void HandleNonScammerOut(Passengers::Passenger*) {
        ++otherMoneyEvents_;
        ++tally_.thrownOut;
        Earn(-6);
    }
    bool farePaid_ = false;
    /// The change of this service was overpaid (the bag lacked the small bills).
    bool overpaid_ = false;
    Tally tally_;
    int restockStep_ = 0;
    double restockSince_ = 0.0;
    int ticketPacksBought_ = 0;
};

}  // namespace testing_support
