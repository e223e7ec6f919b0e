/*
 * Takes the animator from its own object in Start and fires its trigger on pointer entry, or does
 * nothing without one.
 */
#include "game/hub/BigButtonEventTrigger.h"

#include "engine/core/GameObject.h"

namespace Utils {

void BigButtonEventTrigger::Start() { animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void BigButtonEventTrigger::OnPointerEnter(engine::PointerEventData&) {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Highlighted");
}

}  // namespace Utils
