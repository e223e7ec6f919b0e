#pragma once
// Drives a small menu button's animator from the pointer: "Highlighted" on enter, "Pressed"
// on press, "Normal" on leaving.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Utils {

class SmallButtonEventTrigger : public engine::Component,
                                public engine::IPointerEnterHandler,
                                public engine::IPointerDownHandler,
                                public engine::IPointerExitHandler {
public:
    /// The button's animator, taken when the scene starts.
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
};

}  // namespace Utils
