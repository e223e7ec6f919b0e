/*
 * Forwards pointer events as animator triggers, using the animator found on the same object at
 * start. Without one the handlers do nothing. The trigger names must match the parameters of the
 * animator's controller.
 */
#include "game/hub/SmallButtonEventTrigger.h"

#include "engine/core/GameObject.h"

namespace Utils {

void SmallButtonEventTrigger::Start() { animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void SmallButtonEventTrigger::OnPointerEnter(engine::PointerEventData&) {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Highlighted");
}

void SmallButtonEventTrigger::OnPointerDown(engine::PointerEventData&) {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Pressed");
}

void SmallButtonEventTrigger::OnPointerExit(engine::PointerEventData&) {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Normal");
}

}  // namespace Utils
