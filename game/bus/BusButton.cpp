/*
 * Raises OnPressed first, then triggers the press animation if an animator is set.
 */
#include "game/bus/BusButton.h"

#include "engine/anim/Animator.h"

namespace Bus {

void BusButton::Interact(engine::GameObject*) {
    OnPressed.Raise();
    if (auto* a = animator.get()) a->SetTrigger("Press");
}

}  // namespace Bus
