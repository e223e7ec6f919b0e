#include "game/player/NPCInteractionView.h"

#include "engine/core/GameObject.h"
#include "game/frame/InteractableNPC.h"

namespace Player {

void NPCInteractionView::SetActiveNpc(Frame::InteractableNPC* npc) {
    activeNPC = npc;
    if (npc) npc->ActivateInteraction(&gameObject());
}

void NPCInteractionView::OnEnable() { playerDirectionFound = false; }

void NPCInteractionView::OnDisable() {
    activeNPC.reset();
    playerDirectionFound = false;
    targetPos = engine::Vector3(0.f);
}

}  // namespace Player
