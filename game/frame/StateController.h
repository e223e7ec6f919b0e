#pragma once
// The player's mode switch. The player is always in one mode: walking about, talking to a
// passenger, fighting one, shopping from the seller, using a hub object, decorating the bus or
// stunned. Other services ask for a switch; each switch turns the per-mode components and views
// on or off, shows or hides the bars, the ray, the kick and the hands, and raises the new
// mode's event.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/RequiredReferences.h"
#include "game/frame/FrameTypes.h"

namespace engine {
class GameObject;
}
namespace Hub {
class IHubObjectController;
}
namespace Player {
class IHubObjectInteractionView;
class IInteractableRaycast;
class INPCInteractionView;
}  // namespace Player

namespace Frame {

class IInteractable;

class StateController : public engine::Component {
public:
    void DeclareRequiredReferences(engine::RequiredReferences& r) const override {
        r.Need("regularStateScript", regularStateScript);
        r.Need("dialogueStateScript", dialogueStateScript);
        r.Need("hubObjectStateScript", hubObjectStateScript);
        r.Need("decoratingStateScript", decoratingStateScript);
        r.Need("npcInteractionView", npcInteractionView);
        r.Need("hubObjectInteractionView", hubObjectInteractionView);
        r.Need("interactableRaycast", interactableRaycast);
        r.Need("legAttack", legAttack);
        r.Need("hands", hands);
    }

    // The per-mode components, switched on and off by the mode; each is a component of the
    // player's, reached here through what the switch needs of it.
    /// Walking about (the player controller), talking (the dialogue), using a hub object and
    /// decorating the bus.
    engine::Ref<engine::Component> regularStateScript;
    engine::Ref<engine::Component> dialogueStateScript;
    engine::Ref<Hub::IHubObjectController> hubObjectStateScript;
    engine::Ref<engine::Component> decoratingStateScript;
    engine::Ref<Player::INPCInteractionView> npcInteractionView;
    engine::Ref<Player::IHubObjectInteractionView> hubObjectInteractionView;
    engine::Ref<Player::IInteractableRaycast> interactableRaycast;
    /// The objects of the route bar, the short route bar and the discontent bar (each may be absent).
    engine::Ref<engine::GameObject> routebar;
    engine::Ref<engine::GameObject> shortRoutebar;
    engine::Ref<engine::GameObject> discontentBar;
    /// The kick.
    engine::Ref<engine::Component> legAttack;
    /// The player's hands.
    engine::Ref<engine::GameObject> hands;

private:
    States _currentState = States::RegularState;

public:
    /// Raised on entering the mode of that name.
    engine::Event<> OnRegularState;
    engine::Event<> OnDialogueState;
    engine::Event<> OnFightState;
    engine::Event<> OnShopState;
    engine::Event<> OnStunnedState;

    /// The current mode.
    States CurrentState() const { return _currentState; }

    /// Switches to `newState`. The dialogue, fight and shop modes take an InteractableNPC, the
    /// hub-object mode an InteractableHubObject, the others none. Any mode may follow any other.
    void ChangeState(States newState, IInteractable* activeInteractable = nullptr);

private:
    void SetRay(bool on);
    void SetBars(bool on);
    void SetKickAndHands(bool on);
    void EnterRegular();
    void EnterNpcMode(States mode, IInteractable* interactable);
    void EnterHubObject(IInteractable* interactable);
    void EnterDecorating();
    void EnterStunned();
};

}  // namespace Frame
