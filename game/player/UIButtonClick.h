#pragma once
// A HUD area that remembers a press while it is armed; the tutorial arms it, waits for the
// press and clears both flags.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Player {

class UIButtonClick : public engine::Component, public engine::IPointerDownHandler {
public:
    bool canClick = false;
    bool isClick = false;

    void OnPointerDown(engine::PointerEventData&) override {
        if (canClick) isClick = true;
    }
};

}  // namespace Player
