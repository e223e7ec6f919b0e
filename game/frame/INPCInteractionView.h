#pragma once
// The player's view that turns toward the NPC of a dialogue, a fight or the shop, as the state
// machine reaches it.

namespace Frame {
class InteractableNPC;
}

namespace Player {

class INPCInteractionView {
public:
    virtual ~INPCInteractionView() = default;
    /// Stores the NPC and tells it that it is now the active NPC.
    virtual void SetActiveNpc(Frame::InteractableNPC* npc) = 0;
};

}  // namespace Player
