#pragma once
// Plays the "Highlighted" animation of a big menu button when the pointer comes over it.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Utils {

class BigButtonEventTrigger : public engine::Component, public engine::IPointerEnterHandler {
public:
    /// The button's animator, taken when the scene starts.
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
};

}  // namespace Utils
