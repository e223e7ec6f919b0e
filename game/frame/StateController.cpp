/*
 * Switches the player between modes by turning components, views and objects on or off.
 * ChangeState records the mode and passes control to one Enter method, and each of these sets
 * every mode component and view explicitly instead of undoing the previous mode. That is why any
 * mode can follow any other, and why a new mode component has to be added to all the Enter
 * methods. Where a mode has an event, it is raised last, so subscribers find the switch complete.
 */
#include "game/frame/StateController.h"

#include <cassert>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/IHubObjectController.h"
#include "game/frame/IHubObjectInteractionView.h"
#include "game/frame/IInteractableRaycast.h"
#include "game/frame/INPCInteractionView.h"
#include "game/frame/InteractableHubObject.h"
#include "game/frame/InteractableNPC.h"

namespace Frame {

namespace {

// The mode components are held by what the switch asks of them; each is a component.
template <class T>
void Enable(const engine::Ref<T>& r, bool on) {
    // The references are typed by interface, so the cast finds the component part of the same
    // object at run time. Casting null gives null, which makes an absent component a no-op.
    if (auto* c = dynamic_cast<engine::Component*>(r.get())) c->SetEnabled(on);
}

void Show(const engine::Ref<engine::GameObject>& r, bool on) {
    if (auto* go = r.get()) go->SetActive(on);
}

// The callers always pass the right kind; a wrong one is a programming error that stops a
// debug build and, in a release build, leaves the view without a target.
template <class T>
T* Expect(IInteractable* interactable, const char* mode, const char* kind) {
    // A null interactable also casts to null, so leaving out the argument takes the same error
    // path as passing the wrong kind.
    T* t = dynamic_cast<T*>(interactable);
    if (!t) {
        engine::Debug::LogError(std::string("StateController: ") + mode + " needs an " + kind);
        // A string literal is never null, so its negation is false and the assertion always fails
        // here while showing the text.
        assert(!"StateController: wrong kind of interactable for the mode");
    }
    return t;
}

}  // namespace

void StateController::SetRay(bool on) { Enable(interactableRaycast, on); }

void StateController::SetBars(bool on) {
    Show(routebar, on);
    Show(shortRoutebar, on);
    Show(discontentBar, on);
}

void StateController::SetKickAndHands(bool on) {
    if (auto* leg = legAttack.get()) {
        // Both the component and its whole object are switched, so the object has to be active
        // again for the component to work.
        leg->SetEnabled(on);
        leg->gameObject().SetActive(on);
    }
    Show(hands, on);
}

void StateController::ChangeState(States newState, IInteractable* activeInteractable) {
    // Recorded before the switch, so CurrentState() already gives the new mode to event
    // subscribers. There is no early return for the current mode: asking for it again repeats the
    // whole entry and its event.
    _currentState = newState;
    switch (newState) {
        case States::RegularState:
            EnterRegular();
            break;
        case States::DialogueState:
        case States::FightState:
        case States::ShopState:
            EnterNpcMode(newState, activeInteractable);
            break;
        case States::HubObjectState:
            EnterHubObject(activeInteractable);
            break;
        case States::DecoratingState:
            EnterDecorating();
            break;
        case States::StunnedState:
            EnterStunned();
            break;
        default:
            break;
    }
}

void StateController::EnterRegular() {
    Enable(npcInteractionView, false);
    Enable(hubObjectInteractionView, false);
    Enable(dialogueStateScript, false);
    Enable(regularStateScript, true);
    Enable(hubObjectStateScript, false);
    Enable(decoratingStateScript, false);
    SetRay(true);
    SetBars(true);
    SetKickAndHands(true);
    if (OnRegularState.HasSubscribers()) OnRegularState.Raise();
}

// Three modes share this path; they differ in the dialogue component, the name in the error
// message and the event raised.
void StateController::EnterNpcMode(States mode, IInteractable* interactable) {
    Enable(hubObjectInteractionView, false);
    Enable(regularStateScript, false);
    Enable(dialogueStateScript, mode == States::DialogueState);
    Enable(hubObjectStateScript, false);
    Enable(decoratingStateScript, false);
    const char* name = mode == States::DialogueState ? "the dialogue mode"
                       : mode == States::FightState  ? "the fight mode"
                                                     : "the shop mode";
    InteractableNPC* npc = Expect<InteractableNPC>(interactable, name, "InteractableNPC");
    // Off and on again, so the view starts turning toward the new NPC afresh.
    Enable(npcInteractionView, false);
    // The view is switched on before it gets its NPC, the reverse of the order in the hub-object
    // mode. With a wrong interactable it stays on and SetActiveNpc is not called.
    Enable(npcInteractionView, true);
    if (npc)
        if (auto* view = npcInteractionView.get()) view->SetActiveNpc(npc);
    SetRay(false);
    SetBars(false);
    SetKickAndHands(false);
    switch (mode) {
        case States::DialogueState:
            if (OnDialogueState.HasSubscribers()) OnDialogueState.Raise();
            break;
        case States::FightState:
            if (OnFightState.HasSubscribers()) OnFightState.Raise();
            break;
        // Only the shop mode gets here, as ChangeState calls this method for three modes and two
        // have cases above.
        default:
            if (OnShopState.HasSubscribers()) OnShopState.Raise();
            break;
    }
}

void StateController::EnterHubObject(IInteractable* interactable) {
    Enable(npcInteractionView, false);
    Enable(regularStateScript, false);
    Enable(dialogueStateScript, false);
    Enable(hubObjectStateScript, true);
    Enable(decoratingStateScript, false);
    auto* hubObject = Expect<Hub::InteractableHubObject>(interactable, "the hub-object mode", "InteractableHubObject");
    // The handing flag belongs to the object, so the controller is told on every entry and does
    // not keep the value of the previous object.
    if (hubObject)
        if (auto* controller = hubObjectStateScript.get()) controller->SetWithHanding(hubObject->withHanding);
    // The object first, then the view off and on; every other mode leaves this view off, so
    // switching it off here does not forget the object.
    if (hubObject)
        if (auto* view = hubObjectInteractionView.get()) view->SetActiveHubObject(hubObject);
    Enable(hubObjectInteractionView, false);
    Enable(hubObjectInteractionView, true);
    SetRay(false);
    SetBars(false);
    SetKickAndHands(false);
}

void StateController::EnterDecorating() {
    Enable(npcInteractionView, false);
    Enable(hubObjectInteractionView, false);
    Enable(regularStateScript, false);
    Enable(dialogueStateScript, false);
    Enable(hubObjectStateScript, false);
    Enable(decoratingStateScript, true);
    SetRay(false);
    SetBars(false);
    // Unlike the NPC, hub-object and stunned modes, this one leaves the kick and the hands
    // available. It raises no event.
    SetKickAndHands(true);
}

void StateController::EnterStunned() {
    Enable(npcInteractionView, false);
    Enable(hubObjectInteractionView, false);
    Enable(regularStateScript, false);
    Enable(dialogueStateScript, false);
    Enable(hubObjectStateScript, false);
    Enable(decoratingStateScript, false);
    SetRay(false);
    // The bars stay visible while stunned, although all mode components, the ray, the kick and the
    // hands are off.
    SetBars(true);
    SetKickAndHands(false);
    if (OnStunnedState.HasSubscribers()) OnStunnedState.Raise();
}

}  // namespace Frame
