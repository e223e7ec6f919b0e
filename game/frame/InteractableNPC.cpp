/*
 * Fixed answers a subclass inherits unless it overrides them: usable, free, no hold.
 */
#include "game/frame/InteractableNPC.h"

namespace Frame {

bool InteractableNPC::IsInteractable() const { return true; }
int InteractableNPC::InteractCost() const { return 0; }
bool InteractableNPC::IsHold() const { return false; }
float InteractableNPC::HoldTime() const { return 0.f; }

}  // namespace Frame
